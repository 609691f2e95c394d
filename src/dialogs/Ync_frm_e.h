#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The Yes / No / Cancel question window. Answers are modal-result numbers: 6 Yes, 7 No, 2 Cancel.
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

// Shows Question in YNCForm modally and returns the answer: 6, 7 or 2.
quint16 Ask(const QString &Question);
