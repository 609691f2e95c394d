// SPDX-License-Identifier: MIT
#include "Ync_frm_e.h"

#include "DialogLook.h"

#include "platform/widgets/WindowOwner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace dialogs {

// Builds a fixed-size modal question window with a drawn question-mark icon, a one-line text label
// and three buttons whose clicks end the dialog with AnswerYes, AnswerNo or AnswerCancel. Ask puts
// the question into the label, sizes the label to the text and returns exec's result. Ask works
// only through the single instance held here, so that instance must be created before the first
// Ask, which asserts it. Each showing hands the window to platform::belongToOpeningWindow, centres
// it and gives Yes the focus.
TYNCForm *YNCForm = nullptr;

namespace {

// A black question mark on a green disc with a black rim, on a transparent background.
QPixmap questionIcon()
{
    // The disc is inset by one pixel so that the two-pixel rim, drawn centred on the ellipse's
    // edge, stays inside the 32 by 32 pixmap.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0, 192, 0));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

QPushButton *makeButton(QWidget *parent, const QString &caption, QStyle::StandardPixmap picture, int left)
{
    auto *button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
    // All buttons sit at y 64 and are 105 wide; the lefts 8, 128 and 248 leave 15 pixels between
    // buttons, and 248 + 105 = 353 fits in the 366-wide window.
    button->setGeometry(left, 64, 105, 25);
    button->setFont(dialogs::pixelFont(QStringLiteral("Times New Roman"), 13));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

} // namespace

TYNCForm::TYNCForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Question"));
    setFont(dialogs::windowTextFont());
    setFixedSize(366, 93);
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 16, 33, 33);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(questionIcon());

    Mededeling = new QLabel(this);
    // Width 4 is only a start; Ask resizes the label to each question's text.
    Mededeling->setGeometry(60, 16, 4, 16);

    BitBtn1 = makeButton(this, QStringLiteral("&Yes"), QStyle::SP_DialogYesButton, 8);
    BitBtn2 = makeButton(this, QStringLiteral("&No"), QStyle::SP_DialogNoButton, 128);
    BitBtn3 = makeButton(this, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton, 248);
    // As the default button, Yes is what Enter answers.
    BitBtn1->setDefault(true);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    // done ends exec with the given number, which Ask then returns.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(AnswerYes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(AnswerNo); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { done(AnswerCancel); });
}

void TYNCForm::FormShow()
{
    BitBtn1->setFocus();
}

void TYNCForm::reject()
{
    done(AnswerCancel);
}

void TYNCForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handling and on every showing, so the window is placed again each time,
    // not only the first.
    platform::belongToOpeningWindow(*this);
    dialogs::centreOnScreen(*this);
    FormShow();
}

void TYNCForm::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // Handled before QDialog, whose own Escape handling would call reject and so answer
        // Cancel.
        done(AnswerNo);
        return;
    }
    QDialog::keyPressEvent(event);
}

quint16 Ask(const QString &Question)
{
    Q_ASSERT(YNCForm);
    // One line, as wide as the text; a long question runs past the window's edge and is cut off there.
    YNCForm->Mededeling->setText(Question);
    YNCForm->Mededeling->resize(YNCForm->Mededeling->sizeHint().width(), 16);
    // exec blocks until a button, Escape or the close box calls done; each of those passes one of
    // the three answer numbers, all of which fit in quint16.
    return static_cast<quint16>(YNCForm->exec());
}

} // namespace dialogs
