// SPDX-License-Identifier: MIT
#include "MCULibs.h"

#include "DialogLook.h"

#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowPlacement.h"

#include "catalogue/LibraryMatch.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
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
    setFont(formFont());
    resize(296, 463);

    Memo1->setReadOnly(true);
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
    QList<QTextEdit::ExtraSelection> bold;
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
            bold.append({cursor, format});
        }
    }
    Memo1->setExtraSelections(bold);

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
