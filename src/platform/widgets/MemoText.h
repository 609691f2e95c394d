// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QPlainTextEdit;

namespace platform {

// The text of a multi-line field as a Windows edit control holds it: its lines joined by CR LF and
// every other character as it stands. QPlainTextEdit::toPlainText() would turn a no-break space into
// a blank and a line separator (U+2028) into a line break.
QString memoText(const QPlainTextEdit &memo);

} // namespace platform
