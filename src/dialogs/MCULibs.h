// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace catalogue {
struct TickedLibraryMarks;
} // namespace catalogue

namespace dialogs {

// "Libraries of MCU": shows one MCU's libraries, one per line; the main window fills it. When
// libraries are ticked, those the MCU has are set in bold and a line below the list names the
// ticked ones it lacks; the list's text itself is the same either way. Escape closes it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QLabel *Label1; // the ticked libraries the MCU lacks; hidden while none is ticked

    // Marks the lines of Memo1 by marks (one per line); tickedCount 0 takes every mark away.
    void MarkTicked(const catalogue::TickedLibraryMarks &marks, int tickedCount);

    // Shows the window in front; with takeFocus false the keyboard stays where it is.
    void ShowLibraries(bool takeFocus);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};

// The program's one viewer window, created at start.
extern TForm2 *Form2;

} // namespace dialogs
