// SPDX-License-Identifier: MIT
#include "EditorDriver.h"
#include "TestPrefix.h"

#include "dialogs/EditfileEnglish.h"
#include "dialogs/Ync_frm_e.h"
#include "platform/widgets/ErrorBox.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using namespace dialogs;
using namespace editordriver;

namespace {

// Each test writes its input to this path through the prefix and then opens that path in the
// editor.
const QString filePath = QStringLiteral("C:\\print.txt");

// Returns the tool's standard output as UTF-8, or a "<program failed>" marker if it cannot finish
// within 60 seconds or exits non-zero; the marker then fails the comparisons that use it instead
// of aborting the test.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The printed text, page by page, without the empty lines pdftotext puts between blocks.
QList<QStringList> printedPages(const QString &pdf)
{
    QList<QStringList> pages;
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after the
    // last one.
    for (const QString &page : text.split(u'\f', Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString &line : page.split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        }
        // A page holding only blank lines is left out, so pages.size() counts pages that carry
        // text.
        if (!lines.isEmpty())
            pages.append(lines);
    }
    return pages;
}

// Trims and drops blank entries the same way printedPages does, so displayed lines can be compared
// with printed ones.
QStringList withoutBlankEntries(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    }
    return result;
}

} // namespace

class TestEditorPrint : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh prefix, question form, editor and a printer that writes a
    // high-resolution PDF into the prefix, which the tests read back with pdftotext.
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        m_question = std::make_unique<TYNCForm>();
        // The global YNCForm points at the form owned here until cleanup clears it, before that
        // form is destroyed.
        YNCForm = m_question.get();
        m_form = std::make_unique<TEditFileForm>();
        m_pdf = m_prefix->prefixPath() + QStringLiteral("/out.pdf");
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdf);
        m_form->setPrinter(m_printer.get());
        m_errors.clear();
        // The handler appends every error message to m_errors, which the tests compare against the
        // exact expected texts.
        platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
    }

    // Teardown runs in reverse: the handler capturing this is removed first, the editor goes
    // before YNCForm is cleared and its form destroyed, and the printer the editor held goes after
    // the editor.
    void cleanup()
    {
        platform::setErrorBoxHandler({});
        m_form.reset();
        YNCForm = nullptr;
        m_question.reset();
        m_printer.reset();
        m_prefix.reset();
    }

    void printsTheLinesAsDisplayedInCourier()
    {
        QString longLine;
        // Builds the 40 zero-padded words "word01" to "word40" separated by spaces, long enough to
        // wrap in the editor window.
        for (int i = 1; i <= 40; ++i)
            longLine += QStringLiteral("word%1 ").arg(i, 2, 10, QChar(u'0'));
        longLine = longLine.trimmed();
        // Lines end in CR LF, and the third line is empty.
        m_prefix->writeFile(filePath, "first line\r\nsecond\r\n\r\n" + longLine.toLatin1() + "\r\nlast\r\n");

        QStringList displayed;
        editWith(*m_form, filePath, false, [&] {
            // Captured before printing, so the printout is compared with what was displayed at the
            // moment of the print.
            displayed = m_form->displayedLines();
            QTest::mouseClick(m_form->PrintButton, Qt::LeftButton);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });

        QVERIFY(m_errors.isEmpty());
        // The long line wraps in the window, so it is displayed (and printed) as several lines.
        QCOMPARE(displayed.mid(0, 3), (QStringList{"first line", "second", ""}));
        QCOMPARE(displayed.last(), QStringLiteral("last"));
        // Everything between the three leading lines and the final "last" is the wrapped long
        // line; with, say, 3 pieces, displayed has 7 entries and mid(3, 3) takes the pieces.
        const QStringList wrapped = displayed.mid(3, displayed.size() - 4);
        QVERIFY2(wrapped.size() > 1, qPrintable(wrapped.join(u'|')));
        // Joined without separators and trimmed, the pieces must give back the original line, so
        // no character may be lost or added at a wrap point.
        QCOMPARE(wrapped.join(QString()).trimmed(), longLine);

        const QList<QStringList> pages = printedPages(m_pdf);
        QCOMPARE(pages.size(), 1);
        // pdftotext leaves out the empty display line, hence the comparison with the
        // blank-stripped list.
        QCOMPARE(pages.first(), withoutBlankEntries(displayed));

        const QString fonts = run(QStringLiteral("pdffonts"), {m_pdf});
        // Either font name in the pdffonts listing passes; on failure the listing is printed.
        QVERIFY2(fonts.contains(QStringLiteral("LiberationMono")) || fonts.contains(QStringLiteral("Courier")),
                 qPrintable(fonts));
    }

    void aLongTextGoesOnSeveralPages()
    {
        QByteArray text;
        QStringList expected;
        for (int i = 1; i <= 150; ++i) {
            expected.append(QStringLiteral("line %1").arg(i, 3, 10, QChar(u'0')));
            text += expected.last().toLatin1() + "\r\n";
        }
        m_prefix->writeFile(filePath, text);
        editWith(*m_form, filePath, false, [&] {
            // Ctrl+P in the text control prints just as the Print button does.
            QTest::keyClick(m_form->Memo1, Qt::Key_P, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });

        QVERIFY(m_errors.isEmpty());
        const QList<QStringList> pages = printedPages(m_pdf);
        QVERIFY(pages.size() >= 2);
        QStringList printed;
        for (const QStringList &page : pages)
            printed += page;
        // Joined across pages, every line appears once and in order, so a page break neither drops
        // nor repeats a line.
        QCOMPARE(printed, expected);
    }

    void ctrlPOnAnEmptyTextPrintsNothing()
    {
        m_prefix->writeFile(filePath, QByteArray());
        editWith(*m_form, filePath, false, [&] {
            QTest::keyClick(m_form->Memo1, Qt::Key_P, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QVERIFY(m_errors.isEmpty());
        // The PDF file does not exist at all, so no print job was started for the empty text.
        QVERIFY(!QFileInfo::exists(m_pdf));
    }

    void aJobThatCannotStartIsReported()
    {
        // The test never creates the "missing" directory, so the PDF writer cannot open its output
        // file.
        m_pdf = m_prefix->prefixPath() + QStringLiteral("/missing/out.pdf");
        m_printer->setOutputFileName(m_pdf);
        m_prefix->writeFile(filePath, "text\r\n");
        editWith(*m_form, filePath, false, [&] {
            QTest::mouseClick(m_form->PrintButton, Qt::LeftButton);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(m_errors, QStringList{QStringLiteral("The print job could not be started.")});
        QVERIFY(!QFileInfo::exists(m_pdf));
    }

    void withoutAPrinterNothingIsPrinted()
    {
        // The expected message depends on there being no default printer, so the test is skipped
        // on a machine that has one.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        // Removes the test's PDF printer from the form.
        m_form->setPrinter(nullptr);
        m_prefix->writeFile(filePath, "text\r\n");
        editWith(*m_form, filePath, false, [&] {
            QTest::mouseClick(m_form->PrintButton, Qt::LeftButton);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(m_errors, QStringList{QStringLiteral("No printer is available.")});
    }

private:
    // Optional, so init can build a fresh prefix and cleanup can destroy it for every test.
    std::optional<TestPrefix> m_prefix;
    std::unique_ptr<TYNCForm> m_question;
    std::unique_ptr<TEditFileForm> m_form;
    std::unique_ptr<QPrinter> m_printer;
    QString m_pdf;
    QStringList m_errors;
};

QTEST_MAIN(TestEditorPrint)
#include "tst_editorprint.moc"
