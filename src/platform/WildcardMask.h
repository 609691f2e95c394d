// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The whole name against the whole mask: "*" any run, "?" one character, "[a-c]" and "[!x]" sets;
// letters match without regard to case. A malformed mask (an unclosed "[") raises MaskError.
bool matchesMask(const QString &name, const QString &mask);

} // namespace platform
