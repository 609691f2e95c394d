// SPDX-License-Identifier: MIT
#include "MCULibs.h"

#include "DialogLook.h"

#include "platform/widgets/EscapeCloses.h"
#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowPlacement.h"

#include "catalogue/LibraryMatch.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dialogs {

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Memo1(new QPlainTextEdit(this))
    , Label1(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Libraries of MCU"));
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::closeOnEscape(*this);
    setFont(formFont());
    resize(296, 463);

    Memo1->setReadOnly(true);
    Memo1->document()->setUndoRedoEnabled(false); // the marks are no edits to undo
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::useTextFieldKeys(*Memo1);
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1->setContentsMargins(4, 2, 4, 2);
    Label1->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1);
    layout->addWidget(Label1);
}

void TForm2::MarkTicked(const catalogue::TickedLibraryMarks &marks, int tickedCount)
{
    // Set in the text's own format: the field lays its lines out with it, so bold is drawn bold (a
    // highlight over the text could only colour it).
    QTextCursor whole(Memo1->document());
    whole.select(QTextCursor::Document);
    whole.setCharFormat(QTextCharFormat());
    if (tickedCount > 0) {
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setBackground(QColor(0xD8, 0xF0, 0xD8));
        QTextBlock block = Memo1->document()->firstBlock();
        for (qsizetype line = 0; line < marks.ticked.size() && block.isValid(); ++line, block = block.next()) {
            if (!marks.ticked.at(line))
                continue;
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }

    const qsizetype has = tickedCount - marks.lacking.size();
    if (tickedCount == 0)
        Label1->clear();
    else if (marks.lacking.isEmpty())
        Label1->setText(QStringLiteral("Has all %1 ticked libraries (in bold).").arg(tickedCount));
    else
        Label1->setText(QStringLiteral("Has %1 of the %2 ticked libraries (in bold). Lacks: %3")
                                .arg(has)
                                .arg(tickedCount)
                                .arg(marks.lacking.join(QStringLiteral(", "))));
    Label1->setVisible(tickedCount > 0);
}

void TForm2::ShowLibraries(bool takeFocus)
{
    // A window shown without being activated leaves the keyboard with the window the user works in;
    // that window is asked back too, for a window system that activates a new window all the same.
    QWidget *const working = QApplication::activeWindow();
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    show();
    raise();
    if (takeFocus)
        activateWindow();
    else if (working && working != this)
        working->activateWindow();
}

void TForm2::showEvent(QShowEvent *event)
{
    // Centred on the main window the first time; afterwards the window stays where the user left it.
    if (!m_placed) {
        m_placed = true;
        if (QWidget *mainWindow = QApplication::activeWindow())
            platform::placeCentred(*this, mainWindow->frameGeometry().center(),
                                   mainWindow->screen()->virtualGeometry().topLeft());
    }
    QWidget::showEvent(event);
}

} // namespace dialogs
