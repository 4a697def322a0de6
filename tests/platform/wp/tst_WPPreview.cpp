/*
 * Qt Test cases that drive a print preview widget with generated multi-page documents and check
 * its page geometry, page number, zoom, scrolling and editing, as well as PDF export and printing.
 * Most cases build a Fixture, which fills an editor, attaches the preview to it and shows it at a
 * known size; the case then calls setters and reads the result back through the preview or the
 * editor's page model. The output cases run pdftotext on the written file and compare its text
 * with that same page model, so screen and paper are checked against one source. They are skipped
 * where that tool is not installed.
 */
#include "WPPreviewDocuments.h"

#include "WPPreview.h"
#include "WPPrinting.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots as test cases in the order they are declared. A slot with the
// suffix _data is not a case itself: it supplies the rows for the slot of the same name, which
// then runs once per row.
class tst_WPPreview : public QObject
{
    Q_OBJECT

private slots:
    void pagesOfTheDocument();
    void pageNumberStaysWithinTheDocument_data();
    void pageNumberStaysWithinTheDocument();
    void zoomModes_data();
    void zoomModes();
    void singlePageMode();
    void scrollingMovesThePageNumber();
    void editingInThePreview();
    void editorGoneLeavesAnEmptyDesk();
    void pdfMatchesThePreview();
    void printGoesToTheSharedPrinter();
};

namespace {

// An 800 x 600 preview of a document with the given number of pages.
struct Fixture
{
    // The editor is filled before it is attached, and the widget is resized before it is shown, so
    // the tests start from a complete document at a fixed size. Expected values such as 3 columns
    // at 25 % depend on the 800 px width.
    explicit Fixture(int pages)
    {
        WPPreviewDocuments::FillPages(&editor, pages);
        preview.resize(800, 600);
        preview.SetWPRichText(&editor);
        preview.show();
    }
    const TWPPageModel *Pages() const { return editor.pageModel(); }
    // Declared before the preview on purpose: members are destroyed in reverse order, so the
    // preview goes first and the editor it points to outlives it.
    TWPCustomRichText editor;
    TWPPreview preview;
};

} // namespace

void tst_WPPreview::pagesOfTheDocument()
{
    Fixture f(3);
    QCOMPARE(f.preview.PageCount(), 3);
    QCOMPARE(
        f.Pages()->pageText(1), QString("Page 2 line 1\nPage 2 line 2\nPage 2 line 3\nPage 2 line 4\nPage 2 line 5"));
    // Sheets stand one below the other at the zoom in force (100 %).
    const QRect first = f.preview.PageRect(0);
    const QRect second = f.preview.PageRect(1);
    // One pixel of tolerance absorbs the rounding of the paper size to whole pixels.
    QVERIFY(qAbs(first.width() - f.Pages()->paperWidth()) <= 1);
    QVERIFY(qAbs(first.height() - f.Pages()->paperHeight()) <= 1);
    QCOMPARE(second.x(), first.x());
    QVERIFY(second.top() > first.bottom());
    QCOMPARE(f.preview.PageAt(first.center()), 0);
    QCOMPARE(f.preview.PageAt(QPoint(1, 1)), -1); // the desk
}

// The rows assume the five pages built by the test, with indexes 0 to 4. Requests outside that
// range must end at the nearest valid index: -3 gives 0 and 9 gives 4. The largest int also
// catches arithmetic that would overflow before the limit is applied.
void tst_WPPreview::pageNumberStaysWithinTheDocument_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("middle") << 2 << 2;
    QTest::newRow("below 0") << -3 << 0;
    QTest::newRow("past the end") << 9 << 4;
    QTest::newRow("largest int") << 2147483647 << 4;
}

// The last page, index 4, is exempt from the final position check; the others must have their top
// edge no lower than 10 px in the view.
void tst_WPPreview::pageNumberStaysWithinTheDocument()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    Fixture f(5);
    // Created after the fixture, so signals sent while the preview was set up are not counted.
    QSignalSpy updated(&f.preview, &TWPPreview::UpdateExternScrollbar);
    f.preview.SetPageNumber(requested);
    QCOMPARE(f.preview.PageNumber(), expected);
    QVERIFY(updated.count() >= 1);
    // The page is brought into view at the top.
    QVERIFY(f.preview.PageRect(expected).top() <= 10 || expected == 4);
}

// The enums are passed as int, which Qt Test can store without a metatype declaration, and
// zoomModes() casts them back. Where the zoom follows from the window size the expected value is
// -1 and the geometry is checked instead. The thumbnails row requests 100 % and one column but
// expects 10 % and 8, since that layout overrides both settings.
void tst_WPPreview::zoomModes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("autoZoom");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("zooming");
    QTest::addColumn<int>("expectedZoom"); // -1: not checked
    QTest::addColumn<int>("expectedColumns");

    // Page width: (800 - 2 * 9.6) / 794 ≈ 98 %, less the vertical scroll bar.
    QTest::newRow("fixed 75") << int(TWPLayoutMode::wplayFullLayout) << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 75 << 75
                              << 1;
    QTest::newRow("fixed, two columns") << int(TWPLayoutMode::wplayFullLayout) << int(TWPAutoZoom::wpAutoZoomOff) << 2
                                        << 30 << 30 << 2;
    QTest::newRow("page width") << int(TWPLayoutMode::wplayFullLayout) << int(TWPAutoZoom::wpAutoZoomWidth) << 1 << 100
                                << -1 << 1;
    QTest::newRow("full page") << int(TWPLayoutMode::wplayFullLayout) << int(TWPAutoZoom::wpAutoZoomFullPage) << 1
                               << 100 << -1 << 1;
    QTest::newRow("two pages") << int(TWPLayoutMode::wplayFullLayout) << int(TWPAutoZoom::wpAutoZoomFullPage) << 2
                               << 100 << -1 << 2;
    // 794 px at 25 % is 198.5 px; (800 - 19.2 + 9.6) / 208.1 → 3 columns.
    QTest::newRow("adjusted columns 25") << int(TWPLayoutMode::wplayFullLayout)
                                         << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << 1 << 25 << 25 << 3;
    // 794 px at 50 % is 397 px; (800 - 19.2 + 9.6) / 406.6 is about 1.9, rounded down to 1 column.
    QTest::newRow("adjusted columns 50") << int(TWPLayoutMode::wplayFullLayout)
                                         << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << 1 << 50 << 50 << 1;
    // Thumbnails at 10 %: 79.4 px sheets in a viewport narrowed by the scroll bar → 8.
    QTest::newRow("thumbnails") << int(TWPLayoutMode::wplayThumbnails) << int(TWPAutoZoom::wpAutoZoomFullPage) << 1
                                << 100 << 10 << 8;
}

void tst_WPPreview::zoomModes()
{
    QFETCH(int, layout);
    QFETCH(int, autoZoom);
    QFETCH(int, columns);
    QFETCH(int, zooming);
    QFETCH(int, expectedZoom);
    QFETCH(int, expectedColumns);

    // Twelve pages are enough to fill the widest expected row, the 8 thumbnails, and start
    // another.
    Fixture f(12);
    f.preview.SetLayoutMode(TWPLayoutMode(layout));
    f.preview.SetAutoZoom(TWPAutoZoom(autoZoom));
    f.preview.SetColumns(columns);
    f.preview.SetZooming(zooming);
    // Runs the event loop briefly so that pending resize and layout events are handled before
    // anything is measured.
    QTest::qWait(10);

    if (expectedZoom >= 0)
        QCOMPARE(f.preview.CurrentZooming(), expectedZoom);
    QCOMPARE(f.preview.PageColumns(), expectedColumns);

    const QSize view = f.preview.viewport()->size();
    const QRect first = f.preview.PageRect(0);
    switch (TWPAutoZoom(autoZoom)) {
    case TWPAutoZoom::wpAutoZoomWidth: // the sheet fills the width but for the offsets
        // 19 is the two offsets of 9.6 px, 19.2 in all, as a whole number. The viewport width is
        // used, so a visible scroll bar is already deducted.
        QVERIFY(qAbs(first.width() - (view.width() - 19)) <= 2);
        break;
    case TWPAutoZoom::wpAutoZoomFullPage:
        // The thumbnails row also carries the full page mode, but its sheets are not sized to the
        // window, so it is left out here.
        if (layout == int(TWPLayoutMode::wplayFullLayout)) { // whole sheets fit into the window
            QVERIFY(first.bottom() < view.height());
            // Index columns - 1 is the last sheet of the first row: sheet 0 for one column, sheet
            // 1 for two.
            QVERIFY(f.preview.PageRect(columns - 1).right() < view.width());
        }
        break;
    default: break;
    }
    // Each row's sheets stand side by side.
    if (expectedColumns > 1)
        QCOMPARE(f.preview.PageRect(1).top(), first.top());
    else
        QVERIFY(f.preview.PageRect(1).top() > first.bottom());
}

// In this mode the scroll bar counts pages instead of pixels, so four pages give a maximum of 3,
// and a page that is not current has an empty rectangle. Leaving the mode must bring back both the
// other sheets and the larger range.
void tst_WPPreview::singlePageMode()
{
    Fixture f(4);
    f.preview.SetAutoZoom(TWPAutoZoom::wpAutoZoomFullPage);
    f.preview.SetSinglePageMode(true);
    QCOMPARE(f.preview.verticalScrollBar()->maximum(), 3); // one step per page
    f.preview.SetPageNumber(2);
    QVERIFY(f.preview.PageRect(1).isEmpty());
    QVERIFY(!f.preview.PageRect(2).isEmpty());
    QVERIFY(f.preview.PageRect(3).isEmpty());
    // The scroll bar pages through the document.
    f.preview.verticalScrollBar()->setValue(3);
    QCOMPARE(f.preview.PageNumber(), 3);
    f.preview.SetSinglePageMode(false);
    QVERIFY(!f.preview.PageRect(2).isEmpty());
    QVERIFY(f.preview.verticalScrollBar()->maximum() > 3);
}

void tst_WPPreview::scrollingMovesThePageNumber()
{
    Fixture f(6);
    QSignalSpy updated(&f.preview, &TWPPreview::UpdateExternScrollbar);
    // The pitch is one sheet plus the gap below it, so scrolling by three pitches puts page 3
    // where page 0 stood.
    const int pitch = f.preview.PageRect(1).top() - f.preview.PageRect(0).top();
    f.preview.verticalScrollBar()->setValue(pitch * 3);
    QCOMPARE(f.preview.PageNumber(), 3);
    QVERIFY(updated.count() >= 1);
}

void tst_WPPreview::editingInThePreview()
{
    Fixture f(2);
    QVERIFY(QTest::qWaitForWindowExposed(&f.preview));
    const QString before = f.editor.document()->toPlainText();

    // Read-only: clicks and keys change nothing.
    f.preview.SetReadonly(true);
    const QRect sheet = f.preview.PageRect(0);
    // The offset points at the start of the first line of text; the editable part below clicks the
    // same spot and expects caret position 0.
    QTest::mouseClick(f.preview.viewport(), Qt::LeftButton, {}, sheet.topLeft() + QPoint(97, 100));
    QTest::keyClicks(&f.preview, "xyz");
    QCOMPARE(f.editor.document()->toPlainText(), before);

    // Editable: a click places the caret into the text under it, keys edit there.
    f.preview.SetReadonly(false);
    f.preview.SetCaretDisabled(false);
    QTest::mouseClick(f.preview.viewport(), Qt::LeftButton, {}, sheet.topLeft() + QPoint(97, 100));
    QCOMPARE(f.preview.TextCursor().position(), 0);
    QTest::keyClicks(&f.preview, "New ");
    QVERIFY(f.editor.document()->toPlainText().startsWith("New Page 1 line 1"));
    // Removes the blank just typed after "New", which shows that the caret moved along with the
    // typed text.
    QTest::keyClick(&f.preview, Qt::Key_Backspace);
    QVERIFY(f.editor.document()->toPlainText().startsWith("NewPage 1 line 1"));

    // A click on the second sheet lands in the second page's text.
    const QRect second = f.preview.PageRect(1);
    // The click is sent only when its target lies within the visible part of the viewport.
    if (second.top() + 100 < f.preview.viewport()->height()) {
        QTest::mouseClick(f.preview.viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(97, 100));
        QCOMPARE(f.Pages()->pageOfPosition(f.preview.TextCursor().position()), 1);
    }
}

void tst_WPPreview::editorGoneLeavesAnEmptyDesk()
{
    TWPPreview preview;
    preview.resize(400, 300);
    {
        // The inner scope destroys the editor while the preview still exists. The preview must
        // then drop its pointer and report no pages.
        TWPCustomRichText editor;
        WPPreviewDocuments::FillPages(&editor, 2);
        preview.SetWPRichText(&editor);
        QCOMPARE(preview.PageCount(), 2);
    }
    QVERIFY(preview.WPRichText() == nullptr);
    QCOMPARE(preview.PageCount(), 0);
    preview.show();
    preview.Repaint(); // paints the desk without a document
    // With no pages, limiting the number to count - 1 would give -1; the expected result is 0.
    preview.SetPageNumber(3);
    QCOMPARE(preview.PageNumber(), 0);
}

namespace {

// The text of each page of a PDF file, its lines trimmed, empty lines dropped.
QStringList PdfPages(const QString &fileName)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", fileName, "-"});
    // On a timeout or an error the single entry returned makes the callers' page count comparison
    // fail, and its text names the cause.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {"pdftotext failed"};
    // pdftotext ends every page with a form feed.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    // The closing form feed leaves an empty last part: "a\fb\f" splits into "a", "b" and "". Left
    // in, it would count as an extra page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages) {
        QStringList lines = page.split('\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        // Lines holding only blanks become empty through the trimming above, so they have to be
        // removed after it; SkipEmptyParts does not catch them.
        lines.removeAll(QString());
        page = lines.join('\n');
    }
    return pages;
}

} // namespace

void tst_WPPreview::pdfMatchesThePreview()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    Fixture f(4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    QVERIFY(WPPrint::ExportPdf(&f.editor, pdf));

    const QStringList pages = PdfPages(pdf);
    // A failed QCOMPARE leaves the test, so the loop below only runs when both sides have the same
    // number of pages.
    QCOMPARE(pages.size(), f.preview.PageCount());
    for (int page = 0; page < pages.size(); ++page)
        QCOMPARE(pages.at(page), f.Pages()->pageText(page));

    // Without a name or an editor nothing is written.
    QVERIFY(!WPPrint::ExportPdf(&f.editor, QString()));
    QVERIFY(!WPPrint::ExportPdf(nullptr, dir.filePath("none.pdf")));
    QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
    // A dialog the editor does not offer does not open.
    f.editor.SetAvailableDialogs(TWPCustomRtfEditDialogs(wpdiaSaveAs));
    QVERIFY(!WPPrint::OpenDialog(&f.editor, wpdiaPrint));
    QVERIFY(!WPPrint::OpenDialog(nullptr, wpdiaPrint));
}

void tst_WPPreview::printGoesToTheSharedPrinter()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    // Printing goes to the shared printer; here it writes a PDF file.
    TWPCustomRichText editor;
    WPPreviewDocuments::FillPages(&editor, 3);
    QTemporaryDir dir;
    QPrinter *printer = WPPrint::SharedPrinter();
    // A second call must return the same object, otherwise the output settings made below would
    // not reach Print().
    QCOMPARE(WPPrint::SharedPrinter(), printer);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("printed.pdf"));
    QVERIFY(WPPrint::Print(&editor, WPPrint::DefaultPrinterName));
    const QStringList pages = PdfPages(dir.filePath("printed.pdf"));
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(2), editor.pageModel()->pageText(2));
    // The shared printer outlives this test, so the file name and format are set back for later
    // users.
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::NativeFormat);
}

// QTEST_MAIN creates the application object that widgets need before it runs the tests. The moc
// file is included because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_WPPreview)
#include "tst_WPPreview.moc"
