// SPDX-License-Identifier: MIT
#include "PushButton.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace platform {

namespace {

// Letters are set at most this much closer, in tenths of a pixel, before the caption is set smaller;
// and never smaller than this share of the button's font, in percent.
constexpr int TightestSpacingTenths = 4;
constexpr int SmallestCaptionSize = 80;

int captionWidth(const QFont &font, const QStyleOptionButton &option)
{
    const int icon = option.icon.isNull() ? 0 : option.iconSize.width() + 4;
    return QFontMetrics(font).size(Qt::TextShowMnemonic, option.text).width() + icon;
}

} // namespace

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

QRect PushButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return caption(option).rect;
}

QFont PushButton::captionFont() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return caption(option).font;
}

PushButton::Caption PushButton::caption(const QStyleOptionButton &option) const
{
    const QRect styled = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QFont captionFont = font();
    int needed = captionWidth(captionFont, option);
    if (styled.width() >= needed)
        return {styled, captionFont};

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect room = option.rect.adjusted(frame, 0, -frame, 0);
    // Letters set a little closer first: Windows' whole-pixel letter widths make a caption a few
    // pixels wider than its design, and the letters keep their size and shape.
    for (int tenths = 1; needed > room.width() && tenths <= TightestSpacingTenths; ++tenths) {
        captionFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.1 * tenths);
        needed = captionWidth(captionFont, option);
    }
    const int designedPixels = QFontInfo(captionFont).pixelSize();
    for (int pixels = designedPixels - 1; needed > room.width() && pixels * 100 >= designedPixels * SmallestCaptionSize;
         --pixels) {
        captionFont.setPixelSize(pixels);
        needed = captionWidth(captionFont, option);
    }
    const int width = std::min(needed, room.width());
    const int left = std::clamp(styled.center().x() - width / 2, room.left(), room.right() + 1 - width);
    return {QRect(left, styled.top(), width, styled.height()), captionFont};
}

void PushButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const Caption shown = caption(option);
    if (shown.rect == style()->subElementRect(QStyle::SE_PushButtonContents, &option, this)) {
        QPushButton::paintEvent(event);
        return;
    }
    // The look's own steps for a push button, with the caption's place widened.
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton label = option;
    label.rect = shown.rect;
    label.fontMetrics = QFontMetrics(shown.font);
    painter.setFont(shown.font);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    painter.setFont(font());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace platform
