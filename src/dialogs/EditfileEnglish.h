// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TextFile.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace dialogs {

// The text file editor window: shows one text file for editing with Save, Print, Find, Find Next and
// Close, and asks whether to save when it is closed with unsaved changes.
class TEditFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditFileForm(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QFrame *Panel1;
    QPushButton *SluitenButton; // Close
    QPushButton *BewaarButton;  // Save
    QLabel *Title;
    QPushButton *PrintButton;
    QPushButton *FindButton;
    QPushButton *FindNextButton;

    // Prepares the window for one file without showing it. File errors pass to the caller.
    void OpenFile(const QString &WindowCaption, const QString &Header, const QString &FilePath, bool CreateIfMissing);
    // EditFile's results, as modal-result numbers.
    static constexpr int SavedResult = 1;
    static constexpr int NotSavedResult = 2;
    // Opens the file and shows the window modally: SavedResult when the file was written during this
    // showing and the window was left through the Close button or the save question's Yes, else
    // NotSavedResult.
    int EditFile(const QString &WindowCaption, const QString &Header, const QString &FilePath, bool CreateIfMissing);
    void UpdateButtons();
    // Whether the file was written during the last showing, whichever way the window was then left.
    bool fileSaved() const { return m_fileSaved; }

    void FormCreate();
    void FormShow();
    void Memo1Change();
    void BewaarButtonClick();
    void PrintButtonClick();
    void FindButtonClick();
    void FindNextButtonClick();
    void SluitenButtonClick();
    // Key is the code of the typed character (Ctrl+F is 6).
    void Memo1KeyPress(char16_t Key);
    void FormCloseQuery(bool &CanClose);

    // The selection in offsets of the text with CR LF line breaks.
    qsizetype selectionStart() const;
    qsizetype selectionLength() const;
    // The text as displayed: a line that wraps in Memo1 gives one entry per displayed line.
    QStringList displayedLines() const;

    // Print goes to this printer instead of the system's default one; nullptr restores the default.
    void setPrinter(QPrinter *printer);

    // Every way of closing (Escape among them) runs the save question first; Cancel there keeps the
    // window open.
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    // The text as the control holds it, "\n" between lines; the file's text with stand-ins in it.
    QString memoText() const;
    // Shows the text of a file ("\n" line breaks), with stand-ins for characters the control cannot show.
    void showFileText(const QString &text);
    // The text for the file: the control's text with the characters the stand-ins stand for.
    QString fileText() const;
    void writeMemoToFile();
    void selectOffsets(qsizetype start, qsizetype length);
    void collapseSelection();

    QString SearchText;
    QString FileName;
    platform::TextEncoding m_encoding = platform::TextEncoding::Ansi;
    int m_sluitenModalResult = NotSavedResult;
    bool m_fileSaved = false;
    QPrinter *m_printer = nullptr;
};

// The program's single editor window; the program entry creates it once at start-up.
extern TEditFileForm *EditFileForm;

} // namespace dialogs
