// SPDX-License-Identifier: MIT
#include "EditfileEnglish.h"

#include "DialogLook.h"
#include "EditorText.h"
#include "PrintLines.h"
#include "Ync_frm_e.h"

#include "fileutils/FileUtils.h"
#include "platform/Errors.h"
#include "platform/WinPath.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowOwner.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

namespace dialogs {

TEditFileForm *EditFileForm = nullptr;

namespace {

// The width the button positions in createControls are laid out for; resizeEvent shifts the
// buttons by the window's width minus this.
constexpr int designedWidth = 611;

// The character of the file a stand-in shows, on the stand-in's character format.
constexpr int standsForProperty = QTextFormat::UserProperty + 1;

// Blanks and control characters go from both ends.
QString trimmed(const QString &text)
{
    // CleanLines works on a list, so the single string is wrapped in a one-item list and taken
    // back out.
    QStringList one{text};
    fileutils::CleanLines(one, fileutils::lcTrim);
    return one.first();
}

QPushButton *makeButton(QWidget *panel, const QString &caption, int left, int width, bool black)
{
    auto *button = new QPushButton(caption, panel);
    // Each button sits 8 pixels down in the 41-pixel panel and is 25 pixels high; black changes
    // only the caption colour.
    button->setGeometry(left, 8, width, 25);
    button->setFont(dialogs::pixelFont(QStringLiteral("Times New Roman"), 13));
    if (black) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
    }
    return button;
}

// The Search dialog: OK takes the entry as typed; Cancel leaves text as it was.
void askSearchText(QWidget *parent, QString &text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Search"));
    dialog.setLabelText(QString());
    dialog.setInputMode(QInputDialog::TextInput);
    // The dialog's own line field is looked up to cap the entry at 255 characters. It is filled
    // with the last search so that Find reopens with it.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        edit->setMaxLength(255);
        platform::useTextFieldKeys(*edit);
    }
    dialog.setTextValue(text);
    if (dialog.exec() == QDialog::Accepted)
        text = dialog.textValue();
}

// Codes controlCode gives for the editor's shortcut keys.
constexpr char16_t CtrlF = 6;
// controlCode counts the letters from A as 1, so F arrives as 6, N as 14, P as 16 and S as 19.
constexpr char16_t CtrlN = 14;
constexpr char16_t CtrlP = 16;
constexpr char16_t CtrlS = 19;

// The code of the character a key press types, for the Ctrl+letter codes 1 to 26; 0 for any other.
char16_t controlCode(const QKeyEvent &event)
{
    // The keypad flag is masked off so that it cannot stop a match. Shift is not checked, so
    // Ctrl+Shift+S also gives 19, while any Alt or Meta gives 0. Ctrl+S gives Key_S − Key_A + 1 =
    // 19.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)) && event.key() >= Qt::Key_A
        && event.key() <= Qt::Key_Z)
        return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
    return 0;
}

} // namespace

TEditFileForm::TEditFileForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    createControls();
    connectHandlers();
    // FormCreate runs once, after the controls exist, so the search text starts empty.
    platform::runHandler([this] { FormCreate(); });
}

void TEditFileForm::createControls()
{
    setFont(dialogs::windowTextFont());
    // The starting width equals designedWidth, so the first resizeEvent shifts the buttons by 0.
    resize(designedWidth, 415);
    setModal(true);

    Title = new QLabel(this);
    Title->setFixedHeight(17);
    Title->setAlignment(Qt::AlignCenter);
    Title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Title->setFont(dialogs::pixelFont(QStringLiteral("Times New Roman"), 13));
    QPalette titlePalette = Title->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    Title->setPalette(titlePalette);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFont(dialogs::pixelFont(QStringLiteral("Courier New"), 11));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoPalette);
    // Lines wrap at the field's width, at a word boundary where there is one. displayedLines reads
    // these wrapped lines back for printing.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab types a tab into the text instead of moving the focus.
    Memo1->setTabChangesFocus(false);
    platform::useTextFieldKeys(*Memo1);
    // The filter sees the field's key presses first, so the Ctrl shortcuts reach Memo1KeyPress.
    Memo1->installEventFilter(this);

    Panel1 = new QFrame(this);
    Panel1->setFixedHeight(41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FindButton = makeButton(Panel1, QStringLiteral("&Find"), 24, 81, false);
    FindNextButton = makeButton(Panel1, QStringLiteral("Find &Next"), 112, 81, false);
    FindNextButton->setEnabled(false);
    PrintButton = makeButton(Panel1, QStringLiteral("&Print"), 272, 89, false);
    BewaarButton = makeButton(Panel1, QStringLiteral("&Save"), 408, 89, true);
    // Save stays hidden until the text is changed; UpdateButtons shows it then.
    BewaarButton->hide();
    SluitenButton = makeButton(Panel1, QStringLiteral("&Close"), 512, 89, true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);

    // Tab leaves the text for Close, then goes to Save, Print, Find and Find Next.
    setTabOrder(Memo1, SluitenButton);
    setTabOrder(SluitenButton, BewaarButton);
    setTabOrder(BewaarButton, PrintButton);
    setTabOrder(PrintButton, FindButton);
    setTabOrder(FindButton, FindNextButton);
}

void TEditFileForm::connectHandlers()
{
    using platform::guarded;
    connect(Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { Memo1Change(); }));
    connect(BewaarButton, &QPushButton::clicked, this, guarded([this] { BewaarButtonClick(); }));
    connect(PrintButton, &QPushButton::clicked, this, guarded([this] { PrintButtonClick(); }));
    connect(FindButton, &QPushButton::clicked, this, guarded([this] { FindButtonClick(); }));
    connect(FindNextButton, &QPushButton::clicked, this, guarded([this] { FindNextButtonClick(); }));
    // Close ends the dialog with m_sluitenModalResult: SavedResult after a save in this showing,
    // NotSavedResult otherwise.
    connect(SluitenButton, &QPushButton::clicked, this, guarded([this] {
                SluitenButtonClick();
                done(m_sluitenModalResult);
            }));
}

void TEditFileForm::OpenFile(const QString &WindowCaption, const QString &Header, const QString &FilePath,
                             bool CreateIfMissing)
{
    Memo1->clear();
    // With CreateIfMissing, a missing file is first written empty, so it is then read as empty
    // text.
    FileName = trimmed(FilePath);
    if (CreateIfMissing && !platform::fileExists(FileName))
        platform::writeFileBytes(FileName, QByteArray());
    setWindowTitle(trimmed(WindowCaption));
    const QString header = trimmed(Header);
    // The title strip is hidden when the header, after trimming, is empty.
    Title->setVisible(!header.isEmpty());
    Title->setText(header);
    if (platform::fileExists(FileName)) {
        // Unlike a list, the editor keeps what follows a NUL: a save writes the whole text back.
        const QByteArray bytes = platform::readFileBytes(FileName);
        // The encoding named by a byte order mark is kept so that a save writes the text back the
        // same way.
        m_encoding = platform::markedEncoding(bytes);
        // The mark is cut off before decoding, so it never shows as a character.
        const QByteArrayView content = QByteArrayView(bytes).sliced(platform::byteOrderMark(m_encoding).size());
        showFileText(dialogs::withLfBreaks(platform::decodeBytes(content, m_encoding)));
    }
}

int TEditFileForm::EditFile(const QString &WindowCaption, const QString &Header, const QString &FilePath,
                            bool CreateIfMissing)
{
    OpenFile(WindowCaption, Header, FilePath, CreateIfMissing);
    // Loading the text counts as a change to the document, so the flag is cleared; Save then
    // starts hidden for a freshly loaded file.
    Memo1->document()->setModified(false);
    UpdateButtons();
    // exec returns the result given to done: SavedResult or NotSavedResult.
    return exec();
}

void TEditFileForm::UpdateButtons()
{
    // Print shows only when there is a line to print, Find Next only once there is a search text.
    BewaarButton->setVisible(Memo1->document()->isModified());
    PrintButton->setVisible(!displayedLines().isEmpty());
    FindNextButton->setVisible(!SearchText.isEmpty());
}

void TEditFileForm::FormCreate()
{
    SearchText.clear();
}

void TEditFileForm::FormShow()
{
    // The result and the saved flag are reset on each showing, so a save in an earlier showing
    // does not count for this one.
    m_sluitenModalResult = NotSavedResult;
    m_fileSaved = false;
}

void TEditFileForm::Memo1Change()
{
    UpdateButtons();
}

void TEditFileForm::BewaarButtonClick()
{
    writeMemoToFile();
    Memo1->document()->setModified(false);
    UpdateButtons();
    // From here on, Close reports the file as saved.
    m_sluitenModalResult = SavedResult;
}

void TEditFileForm::PrintButtonClick()
{
    // A printer given through setPrinter is used first; otherwise the default printer is used, and
    // having none raises an error.
    if (m_printer) {
        dialogs::printLines(displayedLines(), *m_printer);
        return;
    }
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        throw platform::Error(QStringLiteral("No printer is available."));
    QPrinter printer(defaultPrinter);
    dialogs::printLines(displayedLines(), printer);
}

void TEditFileForm::FindButtonClick()
{
    askSearchText(this, SearchText);
    if (!SearchText.isEmpty()) {
        // The search runs over the text with CRLF line breaks, so each line break counts as two
        // characters, matching the offsets that selectionStart and selectionLength give.
        const qsizetype found = dialogs::findIgnoringAsciiCase(dialogs::withCrLf(memoText()), SearchText, 0);
        if (found >= 0)
            selectOffsets(found, SearchText.size());
        else
            collapseSelection();
        Memo1->setFocus();
    }
    FindNextButton->setEnabled(true);
    UpdateButtons();
}

void TEditFileForm::FindNextButtonClick()
{
    // The search goes on from the end of the current selection: a match selected at offset 10 with
    // length 3 continues at 13.
    const qsizetype from = selectionStart() + selectionLength();
    const qsizetype found = dialogs::findIgnoringAsciiCase(dialogs::withCrLf(memoText()), SearchText, from);
    if (found >= 0) {
        selectOffsets(found, SearchText.size());
    } else {
        collapseSelection();
        // Find Next stays disabled after a failed search until the next Find.
        FindNextButton->setEnabled(false);
    }
    Memo1->setFocus();
}

void TEditFileForm::SluitenButtonClick()
{
}

void TEditFileForm::Memo1KeyPress(char16_t Key)
{
    switch (Key) {
    case CtrlF:
        // Each shortcut acts only when its button would be visible within the dialog, so Ctrl+S
        // does nothing while the text is unchanged.
        if (FindButton->isVisibleTo(this))
            FindButtonClick();
        break;
    case CtrlN:
        if (FindNextButton->isVisibleTo(this))
            FindNextButtonClick();
        break;
    case CtrlP:
        if (PrintButton->isVisibleTo(this))
            PrintButtonClick();
        break;
    case CtrlS:
        if (BewaarButton->isVisibleTo(this))
            BewaarButtonClick();
        break;
    default: // Ctrl+C among them: the text field copies, the window stays open
        break;
    }
}

void TEditFileForm::FormCloseQuery(bool &CanClose)
{
    // Closing with the text unchanged goes ahead without a question.
    if (!Memo1->document()->isModified())
        return;
    // The window is restored and brought forward so the question appears over it.
    showNormal();
    raise();
    activateWindow();
    switch (Ask(QStringLiteral("File changed. Save?"))) {
    case AnswerYes:
        // Yes saves and overrides the result with SavedResult. Cancel keeps the window open. Any
        // other answer closes without saving.
        writeMemoToFile();
        setResult(SavedResult);
        break;
    case AnswerCancel:
        CanClose = false;
        break;
    default:
        break;
    }
}

qsizetype TEditFileForm::selectionStart() const
{
    const QTextCursor cursor = Memo1->textCursor();
    // The cursor position is turned into an offset in the CRLF form of the text, so it matches the
    // offsets the search gives.
    return dialogs::crLfOffset(memoText(), cursor.selectionStart());
}

qsizetype TEditFileForm::selectionLength() const
{
    const QTextCursor cursor = Memo1->textCursor();
    const QString text = memoText();
    return dialogs::crLfOffset(text, cursor.selectionEnd()) - dialogs::crLfOffset(text, cursor.selectionStart());
}

QStringList TEditFileForm::displayedLines() const
{
    QStringList lines;
    QTextDocument *document = Memo1->document();
    QAbstractTextDocumentLayout *documentLayout = document->documentLayout();
    const QTextBlock last = document->lastBlock();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        // The empty line after a final line break is no entry.
        if (block == last && block.length() == 1)
            break;
        // Without this layout pass, a block not yet drawn could report no lines.
        documentLayout->blockBoundingRect(block); // lays the block out if it is not yet
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString piece = text.mid(line.textStart(), line.textLength());
            // A line separator is dropped from the printed piece; it is not printed as a
            // character.
            piece.remove(QChar::LineSeparator);
            lines.append(piece);
        }
    }
    return lines;
}

void TEditFileForm::setPrinter(QPrinter *printer)
{
    m_printer = printer;
}

void TEditFileForm::done(int result)
{
    // The result is set before the question, so FormCloseQuery can replace it with SavedResult.
    setResult(result);
    bool canClose = false;
    platform::runHandler([&] {
        bool allowed = true;
        FormCloseQuery(allowed);
        // canClose becomes true only after FormCloseQuery has returned with CanClose still true.
        canClose = allowed;
    });
    if (canClose)
        QDialog::done(this->result());
    else
        setResult(0);
}

void TEditFileForm::reject()
{
    // Escape and the title bar's close button both reach reject, so they also pass through done
    // and the save question.
    done(NotSavedResult);
}

void TEditFileForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placement and FormShow run only when the program shows the dialog, not when the window
    // system restores it.
    if (!event->spontaneous()) {
        platform::belongToOpeningWindow(*this);
        dialogs::centreOnScreen(*this);
        platform::runHandler([this] { FormShow(); });
    }
}

void TEditFileForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The buttons keep their distance from the right edge.
    const int shift = width() - designedWidth;
    const std::pair<QPushButton *, int> designedLefts[] = {
            {FindButton, 24}, {FindNextButton, 112}, {PrintButton, 272}, {BewaarButton, 408}, {SluitenButton, 512}};
    for (const auto &[button, left] : designedLefts)
        button->move(left + shift, button->y());
}

bool TEditFileForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const char16_t code = controlCode(*static_cast<QKeyEvent *>(event));
        if (code != 0)
            platform::runHandler([this, code] { Memo1KeyPress(code); });
    }
    // The key press is not consumed, so the field still gets it; Ctrl+C still copies.
    return QDialog::eventFilter(watched, event);
}

QString TEditFileForm::memoText() const
{
    // The document ends each of its lines but the last with a paragraph separator; a line separator
    // (U+2028) is a character of its line.
    QString text = Memo1->document()->toRawText();
    // toRawText ends each block with U+2029; only that separator becomes a line break.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TEditFileForm::showFileText(const QString &text)
{
    QString shown = text;
    // Characters that shownCharacter replaces appear as their shown forms in the field.
    for (QChar &c : shown)
        c = dialogs::shownCharacter(c);
    Memo1->setPlainText(shown);
    // Each run of stand-ins remembers the character it stands for; outside the undo history, where
    // an undo would turn the stand-ins into characters of their own.
    QTextDocument *document = Memo1->document();
    // Undo is off while the formats are set, and on again afterwards.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start + 1;
        if (shown.at(start) != text.at(start)) {
            // A run grows while the file's character stays the same, so one format merge covers a
            // whole run of equal characters.
            while (end < text.size() && text.at(end) == text.at(start))
                ++end;
            cursor.setPosition(int(start));
            cursor.setPosition(int(end), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            // The property records the file's character, so fileText can put it back when saving.
            format.setProperty(standsForProperty, int(text.at(start).unicode()));
            cursor.mergeCharFormat(format);
        }
        start = end;
    }
    document->setUndoRedoEnabled(true);
}

QString TEditFileForm::fileText() const
{
    QString text;
    const QTextDocument *document = Memo1->document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        // Blocks are joined with LF; writeMemoToFile turns the breaks into CRLF.
        if (block != document->firstBlock())
            text += u'\n';
        for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
            const QTextFragment fragment = fragments.fragment();
            QString piece = fragment.text();
            // Text typed after a stand-in takes over its format: only the stand-in itself goes back.
            const QVariant standsFor = fragment.charFormat().property(standsForProperty);
            if (standsFor.isValid()) {
                const QChar original(char16_t(standsFor.toInt()));
                // In a fragment that carries the property, only its shown form is put back as the
                // original. Other characters typed into the same fragment stay as typed.
                piece.replace(dialogs::shownCharacter(original), original);
            }
            text += piece;
        }
    }
    return text;
}

void TEditFileForm::writeMemoToFile()
{
    // The text is written with CRLF line breaks in the encoding that OpenFile found.
    platform::writeFileBytes(FileName, platform::encodeText(dialogs::withCrLf(fileText()), m_encoding));
    m_fileSaved = true;
}

void TEditFileForm::selectOffsets(qsizetype start, qsizetype length)
{
    const QString text = memoText();
    QTextCursor cursor = Memo1->textCursor();
    // The CRLF offsets from the search are turned back into document positions before the
    // selection is set.
    cursor.setPosition(static_cast<int>(dialogs::textPosition(text, start)));
    cursor.setPosition(static_cast<int>(dialogs::textPosition(text, start + length)), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

void TEditFileForm::collapseSelection()
{
    QTextCursor cursor = Memo1->textCursor();
    // The cursor moves to the selection's start and drops the selection.
    cursor.setPosition(cursor.selectionStart());
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

} // namespace dialogs
