// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QString>

namespace platform {

// A one-line label that never widens its window: a text longer than the room the layout gives it is
// shortened in the middle ("…"), and the whole text is its tool tip.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFitting();

    QString m_fullText;
};

} // namespace platform
