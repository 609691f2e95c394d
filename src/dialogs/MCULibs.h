#pragma once

#include <QWidget>

class QPlainTextEdit;

// "Libraries of MCU": shows one MCU's libraries, one per line; the main window fills it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};

// The program's one viewer window, created at start.
extern TForm2 *Form2;
