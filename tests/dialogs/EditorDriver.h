// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dialogs {
class TEditFileForm;
} // namespace dialogs

// Drives the editor's modal windows from inside their own event loops.
namespace editordriver {

// EditFile with whileShown run once the window is up; returns EditFile's result. A window still open
// after ten seconds is closed with -1, so a test fails instead of hanging.
int editWith(dialogs::TEditFileForm &form, const QString &path, bool createIfMissing,
             const std::function<void()> &whileShown);

// Answers the next question window with a click on Yes (6), No (7) or Cancel (2), or with Escape (0).
void answerNextQuestion(int answer);
// The questions asked since the last call, cleared by the call.
QStringList takeQuestionsAsked();

// Answers the next Search dialog: OK with entry, or Cancel when there is none.
void answerNextSearch(const std::optional<QString> &entry);

// Types text at the editor's caret, as the user would.
void type(dialogs::TEditFileForm &form, const QString &text);

} // namespace editordriver
