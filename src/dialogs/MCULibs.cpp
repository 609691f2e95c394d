#include "MCULibs.h"

#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Memo1(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Libraries of MCU"));
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(296, 463);

    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::useTextFieldKeys(*Memo1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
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
