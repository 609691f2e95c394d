// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// The editor's two ways of counting characters. The text control holds one "\n" per line break, but
// the editor's offsets (selection, search) count each line break as the two characters CR LF.
namespace dialogs {

// The text with every "\n" written as CR LF.
QString withCrLf(QStringView text);

// The CR LF offset of a position in text ("\n" breaks).
qsizetype crLfOffset(QStringView text, qsizetype position);
// The position in text of a CR LF offset; an offset between CR and LF gives the break's position.
qsizetype textPosition(QStringView text, qsizetype offset);

// The text of a file as the text control takes it: every line break (CR LF, a lone CR or a lone LF)
// as "\n", every other character as it stands.
QString withLfBreaks(QStringView text);

// The character the text control shows for a character of a file: the character itself, or a
// stand-in for one the control cannot show as itself: NUL would show as nothing (U+2400 "␀"), and
// the control would take U+2029 (shown as U+00B6 "¶"), U+FDD0 and U+FDD1 (shown as U+FFFD) for a
// line break.
QChar shownCharacter(QChar c);

// The first offset from `from` on at which pattern occurs in text, comparing with the ASCII letters
// a-z taken as A-Z and every other character exact; -1 when not found or pattern is empty.
qsizetype findIgnoringAsciiCase(QStringView text, QStringView pattern, qsizetype from);

} // namespace dialogs
