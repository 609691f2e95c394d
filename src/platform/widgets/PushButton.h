// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPushButton>
#include <QRect>

namespace platform {

// A push button that shows its whole caption at its designed width. Some looks (Windows' themed look
// above all) keep margins inside a button so wide that they clip a caption the button holds with room
// to spare ("emove names beginning with"); there the caption takes the room up to the button's frame.
// A caption wider than even that, as Windows' whole-pixel letter widths can make it, has its letters
// set a little closer (and, were that not enough, a pixel or two smaller). Where the look's own margins leave the
// caption room, the button is drawn exactly as the look draws it.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString &text, QWidget *parent = nullptr);

    // Where and in which font the caption is drawn.
    QRect captionRect() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Caption {
        QRect rect;
        QFont font;
    };
    Caption caption(const QStyleOptionButton &option) const;
};

} // namespace platform
