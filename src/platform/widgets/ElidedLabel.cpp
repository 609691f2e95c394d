// SPDX-License-Identifier: MIT
#include "ElidedLabel.h"

#include <QResizeEvent>

namespace platform {

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Whatever its text, the label takes the width the layout has to spare and asks for none.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    showFitting();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void ElidedLabel::showFitting()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, contentsRect().width());
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

} // namespace platform
