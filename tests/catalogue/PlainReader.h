// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringList>

// The definition reader's rules applied literally: the whole file decoded and split into lines,
// then the lines examined one by one. The reference the library's own reader must agree with.
QStringList plainLibraryBlockNames(const QByteArray &fileBytes);
