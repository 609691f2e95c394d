// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace dialogs {

// The Yes / No / Cancel question window; its modal result is Ask's answer.
class TYNCForm : public QDialog {
    Q_OBJECT

public:
    explicit TYNCForm(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Mededeling;
    QPushButton *BitBtn1; // Yes
    QPushButton *BitBtn2; // No
    QPushButton *BitBtn3; // Cancel

    void FormShow();

    // The close box, Alt+F4 and Close in the system menu answer Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // Escape goes to No, the first of the two cancel buttons.
    void keyPressEvent(QKeyEvent *event) override;
};

// The program's single question window; the program entry creates it once at start-up.
extern TYNCForm *YNCForm;

// Ask's answers, as modal-result numbers.
constexpr quint16 AnswerYes = 6;
constexpr quint16 AnswerNo = 7;
constexpr quint16 AnswerCancel = 2;

// Shows Question in YNCForm modally and returns the answer: AnswerYes, AnswerNo or AnswerCancel.
quint16 Ask(const QString &Question);

} // namespace dialogs
