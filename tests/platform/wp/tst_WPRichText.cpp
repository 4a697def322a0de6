/*
 * Checks the rich text editor from the outside: its defaults, zoom and layout modes, keyboard,
 * mouse and drop input, loading and saving, and the pages it draws on screen and into PDF. A test
 * builds its own editor, fills it through a cursor, a generated text or RTF, sets a mode and then
 * compares the document, the page model or grabbed pixels. Tests that send input or grab the
 * viewport first show the window and wait until it is exposed, since geometry and focus are not
 * settled before that. Points for clicks come from the caret rectangle at a known position, after
 * which the caret is moved away again.
 */
#include "Screenshot.h"
#include "WPRichText.h"
#include "WPTestDocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QVBoxLayout>

#include <memory>

// Loads RTF into an editor and shows it in page layout.
static bool loadInPageLayout(TWPRichText &edit, QByteArray rtf)
{
    // The buffer reads the function's own copy of the bytes, so it must not outlive this call. On
    // a failed load the editor stays in its former zoom mode and the caller gets false.
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    edit.resize(800, 600);
    if (!edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true))
        return false;
    edit.SetZoomMode(WPZoom::PageLayout);
    return true;
}

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot named without that ending. The class has no data members, so
// nothing carries over from one test to the next.
class tst_WPRichText : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void pageLayoutModeRoundTrip();
    void zoomModes_data();
    void zoomModes();
    void wordWrapFollowsTheView();
    void longWordBreaksAtTheWidth_data();
    void longWordBreaksAtTheWidth();
    void shownWithoutScrollBarFlash_data();
    void shownWithoutScrollBarFlash();
    void caretStaysInView();
    void tabKey_data();
    void tabKey();
    void hideSelection_data();
    void hideSelection();
    void loadAndSave();
    void failedSaveKeepsTheFile();
    void hyperlinkEvent_data();
    void hyperlinkEvent();
    void contextMenus();
    void editingOnSheets_data();
    void editingOnSheets();
    void dropOnSheet();
    void pageKeys_data();
    void pageKeys();
    void gridlines_data();
    void gridlines();
    void rtfPagesInPdf();
    void bodyPageFieldsShowTheirPage();
    void screenshots();
};

void tst_WPRichText::defaults()
{
    TWPRichText edit;
    // Page measures are twips, 1440 to the inch, so 11906 by 16838 is an A4 sheet, 210 by 297 mm.
    QCOMPARE(edit.Header().PageWidth, 11906);
    QCOMPARE(edit.Header().PageHeight, 16838);
    QVERIFY(edit.WantTabs());
    QVERIFY(edit.WordWrap());
    QVERIFY(!edit.ReadOnly());
    QVERIFY(!edit.Modified());
    QCOMPARE(edit.PaperColor(), QColor(Qt::white));
    QCOMPARE(edit.LayoutMode(), TWPLayoutMode::wplayNormal);
    QVERIFY(edit.AvailableDialogs() & wpdiaSaveAsPDF);
    // The published properties are reachable by name.
    QVERIFY(edit.setProperty("ReadOnly", true));
    // QObject::setProperty returns true only for a property declared in the class; an undeclared
    // name would become a dynamic property and give false. The getter then shows that the value
    // reached the editor itself.
    QVERIFY(edit.ReadOnly());
    QCOMPARE(edit.property("WantTabs").toBool(), true);
}

// What the editor window does to switch page layout on and off.
void tst_WPRichText::pageLayoutModeRoundTrip()
{
    TWPRichText edit;
    edit.SetHeader(WPTestDocuments::editorPage());
    edit.resize(600, 400);
    WPTestDocuments::fill(edit.document(), 30);
    // Header() is taken into a local value, so changes to h reach the editor only through
    // SetHeader. The same h serves again below, with its margins set to zero.
    TWPPageHeader h = edit.Header();
    h.LeftMargin = h.DefaultLeftMargin;
    h.TopMargin = h.DefaultTopMargin;
    h.RightMargin = h.DefaultRightMargin;
    h.BottomMargin = h.DefaultBottomMargin;
    edit.SetHeader(h);
    edit.SetWordWrap(false);
    edit.SetZoomMode(WPZoom::PageLayout);
    // Read from the page model rather than from Header(), to show that the margins arrived where
    // the pages are laid out.
    QCOMPARE(edit.pageModel()->header().LeftMargin, 1882);
    QCOMPARE(edit.pageModel()->header().TopMargin, 1440);
    QVERIFY(edit.PageCount() > 1);
    h.LeftMargin = h.TopMargin = h.RightMargin = h.BottomMargin = 0;
    edit.SetHeader(h);
    edit.SetWordWrap(true);
    edit.SetZoomMode(WPZoom::NormalManualPageBreaks);
    QCOMPARE(edit.pageModel()->header().LeftMargin, 0);
    QCOMPARE(edit.pageModel()->header().BottomMargin, 0);
    QVERIFY(edit.WordWrap());
    // The thirty paragraphs that needed several sheets in page layout count as one page here,
    // because in this view the height of the paper no longer divides the text.
    QCOMPARE(edit.PageCount(), 1);
}

void tst_WPRichText::zoomModes_data()
{
    // A negative mode picks a kind of view, a positive one is a percentage in the normal view, as
    // in the last row, where 75 must give a zoom of 75. The rows use plain numbers, so the test
    // also notices when a mode's number changes its meaning.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("autoZoom");
    QTest::addColumn<int>("zoom");
    QTest::newRow("normal") << -10 << int(TWPLayoutMode::wplayNormal) << true << int(TWPAutoZoom::wpAutoZoomOff) << 100;
    QTest::newRow("page layout") << -12 << int(TWPLayoutMode::wplayPageGap) << false << int(TWPAutoZoom::wpAutoZoomOff)
                                 << 100;
    QTest::newRow("page width") << -13 << int(TWPLayoutMode::wplayPageGap) << false << int(TWPAutoZoom::wpAutoZoomWidth)
                                << 100;
    QTest::newRow("full page") << -14 << int(TWPLayoutMode::wplayPageGap) << false
                               << int(TWPAutoZoom::wpAutoZoomFullPage) << 100;
    QTest::newRow("double page") << -15 << int(TWPLayoutMode::wplayFullLayout) << false
                                 << int(TWPAutoZoom::wpAutoZoomFullPage) << 100;
    QTest::newRow("manual breaks") << -18 << int(TWPLayoutMode::wplayShowManualPageBreaks) << true
                                   << int(TWPAutoZoom::wpAutoZoomOff) << 100;
    QTest::newRow("thumbnails") << -19 << int(TWPLayoutMode::wplayThumbnails) << false
                                << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << 10;
    QTest::newRow("75 percent") << 75 << int(TWPLayoutMode::wplayNormal) << true << int(TWPAutoZoom::wpAutoZoomOff)
                                << 75;
}

void tst_WPRichText::zoomModes()
{
    QFETCH(int, mode);
    QFETCH(int, layout);
    QFETCH(bool, wordWrap);
    QFETCH(int, autoZoom);
    QFETCH(int, zoom);
    TWPRichText edit;
    edit.resize(700, 500);
    WPTestDocuments::fill(edit.document(), 40);
    edit.SetZoomMode(mode);
    QCOMPARE(int(edit.LayoutMode()), layout);
    QCOMPARE(edit.WordWrap(), wordWrap);
    QCOMPARE(int(edit.AutoZoom()), autoZoom);
    // Zooming() is the set percentage and stays at 100 in the automatic modes, while
    // CurrentZooming() below is the factor in use. For page width the two differ: the paper's
    // width times the factor has to fill between 80 and 100 percent of the viewport.
    QCOMPARE(edit.Zooming(), zoom);
    const qreal pageWidthOnScreen = edit.pageModel()->paperWidth() * edit.CurrentZooming();
    const qreal pageHeightOnScreen = edit.pageModel()->paperHeight() * edit.CurrentZooming();
    const int vw = edit.viewport()->width();
    const int vh = edit.viewport()->height();
    if (mode == -13)
        QVERIFY(pageWidthOnScreen < vw && pageWidthOnScreen > vw * 0.8);
    if (mode == -14)
        QVERIFY(pageHeightOnScreen < vh && pageHeightOnScreen > vh * 0.8);
    if (mode == -15)
        QVERIFY(2 * pageWidthOnScreen < vw && pageHeightOnScreen < vh);
    // The expectation compares enum numbers: layouts from wplayPageGap upwards must be paged and
    // lower ones not. A value inserted into TWPLayoutMode or a new order can therefore change what
    // this line asks for.
    QCOMPARE(edit.pageModel()->isPaged(), layout >= int(TWPLayoutMode::wplayPageGap));
}

void tst_WPRichText::wordWrapFollowsTheView()
{
    TWPRichText edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor(edit.document()).insertText(WPTestDocuments::paragraphText(1, 200));
    // Fetches the layout anew on each call, so the count belongs to the width in force at that
    // moment and not to a layout remembered from before a resize.
    auto lines = [&] { return edit.document()->begin().layout()->lineCount(); };
    edit.SetZoomMode(WPZoom::Normal);
    // The same paragraph is counted at a window width of 400 and again at 800; the wider window
    // must need fewer lines, which a fixed wrap width would not give.
    const int narrow = lines();
    edit.resize(800, 300);
    const int wide = lines();
    QVERIFY2(wide < narrow, qPrintable(QStringLiteral("%1 %2").arg(wide).arg(narrow)));
    // Each line fits into the window.
    const QTextLine line = edit.document()->begin().layout()->lineAt(0);
    QVERIFY(line.naturalTextWidth() <= edit.viewport()->width());
    // Page layout wraps at the page's text width, whatever the window's size.
    edit.SetZoomMode(WPZoom::PageLayout);
    const int paged = lines();
    // The window becomes narrower than in both earlier measurements. An equal line count shows
    // that the page, not the viewport, sets the wrap width.
    edit.resize(300, 300);
    QCOMPARE(lines(), paged);
    // The half unit added in the comparison below leaves room for rounding in the line widths.
    const qreal textWidth = edit.pageModel()->bodyRect(0).width();
    for (int i = 0; i < lines(); ++i)
        QVERIFY(edit.document()->begin().layout()->lineAt(i).naturalTextWidth() <= textWidth + 0.5);
}

void tst_WPRichText::longWordBreaksAtTheWidth_data()
{
    QTest::addColumn<int>("zoomMode");
    QTest::addColumn<int>("length");
    QTest::newRow("normal view") << WPZoom::Normal << 3000;
    QTest::newRow("page layout") << WPZoom::PageLayout << 3000;
    // Past the length where every line of the text breaks anywhere (a word of that length
    // would take seconds to break at word boundaries).
    QTest::newRow("page layout, word of 30,000") << WPZoom::PageLayout << 30000;
}

void tst_WPRichText::longWordBreaksAtTheWidth()
{
    // A word wider than the text breaks at the width on screen; the text keeps it whole.
    QFETCH(int, zoomMode);
    QFETCH(int, length);
    TWPRichText edit;
    edit.resize(500, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.SetZoomMode(zoomMode);
    const QString word = QString(length, u'w');
    // "Vor " is four characters with its space. For the shorter word the first line must hold
    // exactly these four, which shows that the long word moved to a line of its own before it was
    // broken.
    QTextCursor(edit.document()).insertText(QStringLiteral("Vor ") + word + QStringLiteral(" nach"));
    const QTextLayout *layout = edit.document()->begin().layout();
    // The limit comes from a different place in each view: the body of the page in page layout,
    // the document's text width in the normal view.
    const qreal width =
        zoomMode == WPZoom::PageLayout ? edit.pageModel()->bodyRect(0).width() : edit.document()->textWidth();
    // Guards the loop below: had the text not been laid out or not been broken, there would be few
    // or no lines to measure and the loop could pass without proving anything.
    QVERIFY(layout->lineCount() > 3);
    for (int i = 0; i < layout->lineCount(); ++i)
        QVERIFY2(layout->lineAt(i).naturalTextWidth() <= width + 0.5, qPrintable(QString::number(i)));
    // Below that length the word starts on a line of its own and the words around it stay
    // whole.
    if (length < 10000)
        QCOMPARE(layout->lineAt(0).textLength(), 4);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Vor ") + word + QStringLiteral(" nach"));
    // Breaks made for the screen must not leak into the file, so the word has to be found in the
    // saved RTF in one piece. It consists of the letter w alone, so the conversion to Latin-1
    // loses nothing.
    QBuffer rtf;
    QVERIFY(rtf.open(QIODevice::ReadWrite));
    QVERIFY(edit.SaveToStream(&rtf, QStringLiteral("RTF")));
    QVERIFY(rtf.data().contains(word.toLatin1()));
}

void tst_WPRichText::shownWithoutScrollBarFlash_data()
{
    QTest::addColumn<int>("placing"); // 0: a window of its own, 1: a child without layout, 2: in a layout
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("own window, empty") << 0 << 0;
    QTest::newRow("child, empty") << 1 << 0;
    QTest::newRow("layout, empty") << 2 << 0;
    QTest::newRow("layout, long text") << 2 << 40;
}

// A new editor is laid out for the size it is shown at: an empty one shows no scroll bars, not
// even for a moment (which would also lay the text out a second time); a long text shows the
// vertical one.
void tst_WPRichText::shownWithoutScrollBarFlash()
{
    QFETCH(int, placing);
    QFETCH(int, paragraphs);
    QWidget window;
    auto *edit = new TWPRichText(placing == 0 ? nullptr : &window);
    // Owns the editor only when it is a window of its own. In the other placings it is a child of
    // window, which deletes it, and a second owner would delete it twice.
    std::unique_ptr<TWPRichText> own(placing == 0 ? edit : nullptr);
    if (placing == 2)
        (new QVBoxLayout(&window))->addWidget(edit);
    window.resize(600, 400);
    // The text goes in before the first show, so the first layout already has to decide about the
    // vertical bar with the whole text present.
    if (paragraphs > 0)
        WPTestDocuments::fill(edit->document(), paragraphs);
    // Counts the show and hide events of both scroll bars. It returns false so that the events
    // still reach the bars and their behaviour stays as it is without the filter.
    struct Counter : QObject
    {
        int shown = 0, hidden = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            shown += event->type() == QEvent::Show;
            hidden += event->type() == QEvent::Hide;
            return false;
        }
    } counter;
    // The filter has to be in place before the window is shown; a bar that appeared and vanished
    // during the first layout would otherwise leave no trace, since isVisible() sees only the end
    // state.
    QScrollBar *bars[] = {edit->horizontalScrollBar(), edit->verticalScrollBar()};
    for (QScrollBar *bar : bars)
        bar->installEventFilter(&counter);
    QWidget *shown = placing == 0 ? static_cast<QWidget *>(edit) : &window;
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Gives events posted during the first show time to run, so that a late second layout would
    // also be counted.
    QTest::qWait(20);
    if (paragraphs == 0) {
        QCOMPARE(counter.hidden, 0);
        QCOMPARE(counter.shown, 0);
    }
    QCOMPARE(edit->verticalScrollBar()->isVisible(), paragraphs > 0);
    QVERIFY(!edit->horizontalScrollBar()->isVisible());
    // A layout-less editor takes the size its scene asks for.
    if (placing != 2)
        QCOMPARE(edit->size(), edit->sizeHint());
    // The caret of the empty text shows where the text starts.
    if (paragraphs == 0)
        QVERIFY(edit->viewport()->rect().contains(edit->cursorRect().center()));
}

// Moving and typing at the end of a long text in page layout scrolls the caret into view;
// undo takes the typing back.
void tst_WPRichText::caretStaysInView()
{
    TWPRichText edit;
    edit.resize(700, 500);
    WPTestDocuments::fill(edit.document(), 60);
    // Filling the text changed the document; clearing the flag here makes the later Modified()
    // check speak for the typed letters.
    edit.SetModified(false);
    edit.SetZoomMode(WPZoom::PageLayout);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // Pages count from zero, so the last page is PageCount() - 1 in the comparison further down.
    QCOMPARE(edit.CurrentPage(), 0);
    const int top = edit.verticalScrollBar()->value();
    QTest::keyClick(edit.viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit.viewport(), QStringLiteral("xyz"));
    QVERIFY(edit.document()->toPlainText().endsWith(QLatin1String("xyz")));
    QVERIFY(edit.Modified());
    QVERIFY(edit.verticalScrollBar()->value() > top);
    QCOMPARE(edit.CurrentPage(), edit.PageCount() - 1);
    const QTextBlock last = edit.document()->lastBlock();
    const QRectF br = edit.document()->documentLayout()->blockBoundingRect(last);
    // The bottom left corner of the last paragraph is raised by two units so that the point lies
    // within the paragraph, then converted from scene to viewport coordinates. It falls into the
    // viewport only if the view has scrolled down to the caret.
    QVERIFY(edit.viewport()->rect().contains(edit.mapFromScene(br.bottomLeft() - QPointF(0, 2))));
    QTest::keyClick(edit.viewport(), Qt::Key_Z, Qt::ControlModifier);
    // Asks only that the text no longer ends in xyz, so it holds whether one undo step covers the
    // three letters or just the last one.
    QVERIFY(!edit.document()->toPlainText().endsWith(QLatin1String("xyz")));
}

void tst_WPRichText::tabKey_data()
{
    QTest::addColumn<bool>("wantTabs");
    QTest::newRow("tabs wanted") << true;
    QTest::newRow("tabs not wanted") << false;
}

void tst_WPRichText::tabKey()
{
    QFETCH(bool, wantTabs);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TWPRichText;
    auto *next = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->SetWantTabs(wantTabs);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("a"));
    // Sent to whichever widget holds the focus rather than to edit, as a real key press would be.
    // With tabs wanted the character lands in the text and the focus stays; otherwise the text
    // stays "a" and the focus moves on to the line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(edit->document()->toPlainText(), wantTabs ? QStringLiteral("a\t") : QStringLiteral("a"));
    QCOMPARE(QApplication::focusWidget() == next, !wantTabs);
}

// The rows follow one rule: the selection is hidden only when the option is set and the editor
// lacks the focus. So option without focus expects false, and each other combination listed
// expects true, in the normal view as on the sheets.
void tst_WPRichText::hideSelection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("shown");
    QTest::newRow("option, focused") << WPZoom::Normal << true << true << true;
    QTest::newRow("option, not focused") << WPZoom::Normal << true << false << false;
    QTest::newRow("no option, not focused") << WPZoom::Normal << false << false << true;
    QTest::newRow("double page, option, focused") << WPZoom::DoublePage << true << true << true;
    QTest::newRow("double page, option, not focused") << WPZoom::DoublePage << true << false << false;
    QTest::newRow("double page, no option, not focused") << WPZoom::DoublePage << false << false << true;
}

void tst_WPRichText::hideSelection()
{
    QFETCH(int, mode);
    QFETCH(bool, option);
    QFETCH(bool, focused);
    QFETCH(bool, shown);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TWPRichText;
    auto *other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.resize(500, 300);
    edit->SetZoomMode(mode);
    // The double page view gets a longer paragraph, 400 instead of 40 in the length argument, so
    // that the selection covers enough pixels for the count at the end.
    QTextCursor(edit->document()).insertText(WPTestDocuments::paragraphText(3, mode == WPZoom::Normal ? 40 : 400));
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    edit->setTextCursor(all);
    if (option)
        edit->SetViewOptions(wpHideSelection);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    (focused ? static_cast<QWidget *>(edit) : other)->setFocus();
    // A focus change arrives through the event loop, so the check repeats until it holds or times
    // out. Grabbing before that could catch the selection in the colours of the other state.
    QTRY_COMPARE(edit->hasFocus(), focused);
    const QImage img = edit->viewport()->grab().toImage();
    // The palette has separate highlight colours for active and inactive widgets. Looking for the
    // wrong one would count no pixels and make a visible selection seem hidden.
    const QColor highlight =
        edit->palette().color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    int marked = 0;
    // Samples every second pixel in both directions, a quarter of the picture. More than 50 hits
    // therefore means a filled area of around 200 pixels, and a few stray pixels of the same
    // colour do not count as a selection.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixelColor(x, y) == highlight)
                ++marked;
    QCOMPARE(marked > 50, shown);
}

void tst_WPRichText::loadAndSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.rtf"));
    TWPRichText edit;
    int loads = 0;
    QObject *lastSender = nullptr;
    // Captures loads and lastSender by reference, so the handler is valid only while this function
    // runs.
    edit.AfterLoadText = [&](QObject *sender) {
        lastSender = sender;
        ++loads;
    };
    QTextCursor(edit.document()).insertText(QStringLiteral("Hello world"));
    QVERIFY(edit.Modified());
    QVERIFY(edit.SaveToFile(path, false, QStringLiteral("RTF")));
    QVERIFY(!edit.Modified());
    QCOMPARE(edit.LastFileName(), path);

    TWPRichText other;
    // The copied handler still refers to the same two variables, so loads adds up the loads of
    // both editors, and lastSender tells which of them reported.
    other.AfterLoadText = edit.AfterLoadText;
    QVERIFY(other.LoadFromFile(path, true, QString()));
    QCOMPARE(loads, 1);
    QCOMPARE(lastSender, &other);
    QCOMPARE(other.document()->toPlainText(), QStringLiteral("Hello world"));
    QVERIFY(!other.Modified());
    // A freshly loaded document must offer no undo; otherwise one undo step could take the user
    // back to an empty text.
    QVERIFY(!other.document()->isUndoAvailable());
    // Save writes back under the loaded name in the loaded format.
    QTextCursor c(other.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("!"));
    QVERIFY(other.Save());
    QVERIFY(!other.Modified());
    // This editor still holds its first text. The exact comparison that follows shows that loading
    // replaces the text and does not append to it.
    QVERIFY(edit.LoadFromFile(path));
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello world!"));
    // A missing file and an unknown format are failures, not exceptions.
    QVERIFY(!edit.LoadFromFile(dir.filePath(QStringLiteral("missing.rtf"))));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!edit.SaveToStream(&buffer, QStringLiteral("NO-SUCH-FORMAT")));
    // One load by other and one by edit make two. The attempt on the missing file must not call
    // the handler.
    QCOMPARE(loads, 2);
}

void tst_WPRichText::failedSaveKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    {
        // The inner block closes the file before the editor works on the path, so the old content
        // is on disk by then.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    TWPRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("new"));
    // Shows the order a save has to keep: if the target were opened for writing before the format
    // is known to exist, the file would be empty after this failure.
    QVERIFY(!edit.SaveToFile(path, false, QStringLiteral("NO-SUCH-FORMAT")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    // The text is still not on disk, so the flag must stay set; clearing it would let the change
    // be lost without a question on closing.
    QVERIFY(edit.Modified());
}

void tst_WPRichText::hyperlinkEvent_data()
{
    QTest::addColumn<bool>("fromRtf");
    QTest::addColumn<int>("mode");
    QTest::newRow("anchor") << false << WPZoom::Normal;
    QTest::newRow("hyperlink field from RTF") << true << WPZoom::Normal;
    QTest::newRow("anchor, double page") << false << WPZoom::DoublePage;
    QTest::newRow("hyperlink field, thumbnails") << true << WPZoom::Thumbnails;
}

void tst_WPRichText::hyperlinkEvent()
{
    QFETCH(bool, fromRtf);
    QFETCH(int, mode);
    TWPRichText edit;
    edit.resize(600, 300);
    edit.SetZoomMode(mode);
    if (fromRtf) {
        // A link read from RTF is a field with the address in its instruction and the visible
        // words in its result, whereas the other branch sets an anchor in the character format.
        // Both must raise the same event with the same two arguments.
        QByteArray rtf("{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"https://www.example.com/\"}"
                       "{\\fldrslt example link}} and more\\par}");
        QBuffer buffer(&rtf);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true));
    } else {
        QTextCursor c(edit.document());
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://www.example.com/"));
        c.insertText(QStringLiteral("example link"), link);
    }
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy spy(&edit, &TWPCustomRtfEdit::HyperLinkEvent);
    // Position 3 lies within the twelve characters of "example link". The caret goes there only to
    // find the point on screen and then back to 0, so that the later CPPosition() of 3 can come
    // only from the click.
    edit.SetCPPosition(3);
    const QPoint at = edit.cursorRect().center();
    edit.SetCPPosition(0);
    // Without a modifier a click on the link just places the caret. The event needs Ctrl, until
    // SetOneClickHyperlink makes the plain click enough as well.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(edit.CPPosition(), 3);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), QStringLiteral("example link"));
    QCOMPARE(spy[0][1].toString(), QStringLiteral("https://www.example.com/"));
    edit.SetOneClickHyperlink(true);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.size(), 2);
}

void tst_WPRichText::contextMenus()
{
    TWPRichText edit;
    edit.resize(600, 300);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    edit.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture);
    QTextCursor c(edit.document());
    c.insertText(QStringLiteral("words before "));
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    c.insertImage(image);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    qn::PopupMenu text;
    qn::PopupMenu graphic;
    auto *textItem = new qn::MenuItem(&text);
    textItem->setCaption(QStringLiteral("text"));
    text.Items()->add(textItem);
    auto *graphicItem = new qn::MenuItem(&graphic);
    graphicItem->setCaption(QStringLiteral("graphic"));
    graphic.Items()->add(graphicItem);
    edit.SetPopupMenu(&text);
    edit.SetGraphicPopupMenu(&graphic);
    QTextLine line = edit.document()->begin().layout()->lineAt(0);
    const QRectF br = edit.document()->documentLayout()->blockBoundingRect(edit.document()->begin());
    QPoint lastAt;
    auto menuAt = [&](qreal x) {
        // The picture makes the line about 40 pixels high while the words stand on the baseline at
        // its bottom. Measuring the point from the bottom, 10 above the line's end, hits the words
        // as well as the picture.
        const QPoint at = edit.mapFromScene(br.topLeft() + QPointF(x, line.height() - 10));
        lastAt = edit.viewport()->mapToGlobal(at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, lastAt);
        QApplication::sendEvent(edit.viewport(), &event);
    };
    // shownMenu() is tested first because a popup menu that has not been opened may have no menu
    // to ask.
    auto shown = [](const qn::PopupMenu &menu) { return menu.shownMenu() && menu.shownMenu()->isVisible(); };
    menuAt(10);
    QVERIFY(shown(text));
    QVERIFY(!shown(graphic));
    // The popup point is in screen coordinates, so it is compared with the mapped point and not
    // with the one in the viewport.
    QCOMPARE(text.PopupPoint(), lastAt);
    text.shownMenu()->hide();
    // "words before " has 13 characters, so the picture stands at position 13. Adding 30 to its
    // left edge hits the middle of its 60 pixels.
    menuAt(line.cursorToX(13) + 30);
    QVERIFY(shown(graphic));
    QVERIFY(!shown(text));
    graphic.shownMenu()->hide();
}

void tst_WPRichText::editingOnSheets_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("double page") << WPZoom::DoublePage;
    QTest::newRow("thumbnails") << WPZoom::Thumbnails;
}

// In the views with several pages side by side the sheets take clicks, the keyboard edits the
// one document at the place clicked, and undo takes it back.
void tst_WPRichText::editingOnSheets()
{
    QFETCH(int, mode);
    TWPRichText edit;
    edit.resize(900, 600);
    edit.SetHeader(WPTestDocuments::editorPage());
    WPTestDocuments::fill(edit.document(), 40);
    // Undo must end at the filled text and not at an empty document, so the steps that filled it
    // are dropped before the text is kept for comparison.
    edit.document()->clearUndoRedoStacks();
    edit.SetModified(false);
    const QString original = edit.document()->toPlainText();
    edit.SetZoomMode(mode);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTRY_VERIFY(edit.hasFocus());
    TWPPageModel *model = edit.pageModel();
    QVERIFY(model->pageCount() >= 3);

    // The first paragraph that starts on the second page, and the second paragraph of the first.
    QTextBlock second = edit.document()->begin();
    // Stops at the first paragraph whose start lies on page index 1 or later; the page index
    // counts from zero. The check for validity ends the loop if the text never leaves the first
    // page.
    while (second.isValid() && model->pageOfPosition(second.position()) < 1)
        second = second.next();
    QVERIFY(second.isValid());
    const int p1 = second.position();
    const int p0 = edit.document()->begin().next().position();
    // Copied now, because the block's text changes with the typing below and the comparisons need
    // the untouched words.
    const QString paragraph = second.text();
    // Where the paragraphs start on screen: just left of the caret, in the page margin.
    auto pointOf = [&](int position) {
        // Finding the point moves the caret as a side effect. It is put back to 0 after both
        // points are known, so a click has to move it for the position check to hold.
        edit.SetCPPosition(position);
        const QRect caret = edit.cursorRect();
        return QPoint(caret.left() - 2, caret.center().y());
    };
    const QPoint at1 = pointOf(p1);
    const QPoint at0 = pointOf(p0);
    QVERIFY(edit.viewport()->rect().contains(at1));
    QVERIFY(edit.viewport()->rect().contains(at0));
    // The second page stands to the right of the first.
    const qreal halfText = model->bodyRect(0).width() / 2 * edit.transform().m11();
    QVERIFY2(at1.x() > at0.x() + halfText, qPrintable(QStringLiteral("%1 %2").arg(at0.x()).arg(at1.x())));
    edit.SetCPPosition(0);

    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at1);
    QCOMPARE(edit.CPPosition(), p1);
    QTest::keyClicks(edit.viewport(), QStringLiteral("XY"));
    QCOMPARE(edit.document()->findBlock(p1).text(), QStringLiteral("XY") + paragraph);
    // After typing, the caret stands behind "XY". Backspace takes the Y and Delete the first
    // letter of the paragraph, which leaves "X" followed by the paragraph from its second letter
    // on.
    QTest::keyClick(edit.viewport(), Qt::Key_Backspace);
    QTest::keyClick(edit.viewport(), Qt::Key_Delete);
    QCOMPARE(edit.document()->findBlock(p1).text(), QStringLiteral("X") + paragraph.mid(1));
    // From p1 + 1, Left goes to p1 and two times Right to p1 + 2. Home then returns to the start
    // of the line, which is p1 again.
    QTest::keyClick(edit.viewport(), Qt::Key_Left);
    QTest::keyClick(edit.viewport(), Qt::Key_Right);
    QTest::keyClick(edit.viewport(), Qt::Key_Right);
    QCOMPARE(edit.CPPosition(), p1 + 2);
    QTest::keyClick(edit.viewport(), Qt::Key_Home);
    QCOMPARE(edit.CPPosition(), p1);
    QVERIFY(edit.Modified());
    // How many undo steps the keys above made depends on how the document merges them, so the loop
    // runs until nothing is left to undo. The limit of ten keeps an undo that has no effect from
    // looping forever.
    for (int i = 0; i < 10 && edit.document()->isUndoAvailable(); ++i)
        QTest::keyClick(edit.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.document()->toPlainText(), original);
    QVERIFY(!edit.Modified());
    // One redo brings back a part of the edits, which is enough to differ from the original, and
    // one undo must remove exactly that part again.
    QTest::keyClick(edit.viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(edit.document()->toPlainText() != original);
    QTest::keyClick(edit.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.document()->toPlainText(), original);

    // Shift-click selects from the caret across the sheets; copy and paste act on the text.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at1);
    // The selection runs backwards: the anchor stays at p1 and the caret moves to p0, the smaller
    // position. Start and end are still ordered, so they give p0 and p1.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, at0);
    QCOMPARE(edit.textCursor().selectionStart(), p0);
    QCOMPARE(edit.textCursor().selectionEnd(), p1);
    const QString selected = edit.textCursor().selectedText();
    QTest::keyClick(edit.viewport(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit.viewport(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!edit.textCursor().hasSelection());
    QVERIFY(edit.viewport()->rect().intersects(edit.cursorRect()));
    QTest::keyClick(edit.viewport(), Qt::Key_V, Qt::ControlModifier);
    // selectedText() separates paragraphs with the Unicode paragraph separator, toPlainText() with
    // a line feed. Without the replacement the two would differ even after a correct paste.
    QVERIFY(edit.document()->toPlainText().endsWith(
        QString(selected).replace(QChar::ParagraphSeparator, QLatin1Char('\n'))));
    QTest::keyClick(edit.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.document()->toPlainText(), original);

    // A double click selects the word under the pointer; the menu of the text shows.
    edit.SetCPPosition(p1 + 1);
    const QPoint inWord = edit.cursorRect().center();
    // A double click follows a click on the same place.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    // The word ends before the first blank, so the double click must not take the following blank
    // along.
    QCOMPARE(edit.textCursor().selectedText(), paragraph.section(QLatin1Char(' '), 0, 0));
    qn::PopupMenu menu;
    auto *menuItem = new qn::MenuItem(&menu);
    menuItem->setCaption(QStringLiteral("text"));
    menu.Items()->add(menuItem);
    edit.SetPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inWord, edit.viewport()->mapToGlobal(inWord));
    QApplication::sendEvent(edit.viewport(), &event);
    QVERIFY(menu.shownMenu() && menu.shownMenu()->isVisible());
    menu.shownMenu()->hide();

    if (mode == WPZoom::DoublePage) {
        // A selection from the first page into the second shows on both sheets; the caret
        // shows on the second sheet only while the control has the focus.
        edit.SetCPPosition(p1 + 20);
        // Twenty characters into the paragraph on the second page, so the selection leaves the
        // first sheet and covers a little of the second.
        const QPoint into = edit.cursorRect().center();
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at0);
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, into);
        QVERIFY(edit.textCursor().hasSelection());
        const QImage img = edit.viewport()->grab().toImage();
        const QColor highlight = edit.palette().color(QPalette::Active, QPalette::Highlight);
        int left = 0;
        int right = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == highlight)
                    ++(x < img.width() / 2 ? left : right);
        // The halves of the viewport stand for the two sheets. The first has the selection from
        // its second paragraph on, the second only about twenty characters, hence the much lower
        // limit on the right.
        QVERIFY2(left > 100 && right > 10, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        screenshot(&edit, QStringLiteral("wp-double-page-editing"));

        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at1);
        // Widened by one pixel on either side so that the thin caret is surely in the picture. The
        // same rectangle is grabbed again without the focus, and a difference means that the caret
        // is gone.
        const QRect caret = edit.cursorRect().adjusted(-1, 0, 1, 0);
        const QImage withCaret = edit.viewport()->grab(caret).toImage();
        edit.clearFocus();
        QTRY_VERIFY(!edit.hasFocus());
        QVERIFY(edit.viewport()->grab(caret).toImage() != withCaret);
    }
}

// Text dragged from elsewhere lands where it is dropped on a sheet.
void tst_WPRichText::dropOnSheet()
{
    TWPRichText edit;
    edit.resize(900, 600);
    WPTestDocuments::fill(edit.document(), 40);
    edit.SetZoomMode(WPZoom::DoublePage);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextBlock block = edit.document()->begin();
    while (block.isValid() && edit.pageModel()->pageOfPosition(block.position()) < 1)
        block = block.next();
    QVERIFY(block.isValid());
    edit.SetCPPosition(block.position());
    const QPoint at = edit.cursorRect().center();
    // Drop point and caret are now in different places. Text inserted at the caret instead of
    // under the pointer would land on the first page and fail the last check.
    edit.SetCPPosition(0);
    QMimeData data;
    data.setText(QStringLiteral("dropped "));
    // Sends enter, move and drop in the order in which Qt delivers them during a real drag. The
    // same mime data serves the three events and has to live until the drop is handled.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    // The block handle still denotes the same paragraph, since the dropped text brings no
    // paragraph end. The P after the blank is the old first letter, so nothing was overwritten and
    // nothing stands between.
    QVERIFY(block.text().startsWith(QLatin1String("dropped P")));
}

void tst_WPRichText::pageKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("page layout") << WPZoom::PageLayout;
    QTest::newRow("double page") << WPZoom::DoublePage;
}

// PageDown and PageUp move the caret a window's height and keep it in view; with Shift they
// select.
void tst_WPRichText::pageKeys()
{
    QFETCH(int, mode);
    TWPRichText edit;
    edit.resize(700, 500);
    WPTestDocuments::fill(edit.document(), 60);
    edit.SetZoomMode(mode);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.SetCPPosition(0);
    int last = edit.CPPosition();
    // Three presses in a row must each get further, and the caret must be visible after each one.
    // Scrolling without moving the caret, or the reverse, fails here.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(edit.viewport(), Qt::Key_PageDown);
        QVERIFY2(edit.CPPosition() > last, qPrintable(QString::number(i)));
        QVERIFY(edit.viewport()->rect().intersects(edit.cursorRect()));
        last = edit.CPPosition();
    }
    QTest::keyClick(edit.viewport(), Qt::Key_PageUp, Qt::ShiftModifier);
    QVERIFY(edit.CPPosition() < last);
    // With Shift the anchor stays where the last PageDown left the caret, while the caret itself
    // moves up.
    QCOMPARE(edit.textCursor().anchor(), last);
    QVERIFY(edit.viewport()->rect().intersects(edit.cursorRect()));
    // Ends as soon as the caret reaches the start; the limit of 20 turns a PageUp that gets stuck
    // into a failed comparison instead of an endless loop.
    for (int i = 0; i < 20 && edit.CPPosition() > 0; ++i)
        QTest::keyClick(edit.viewport(), Qt::Key_PageUp);
    QCOMPARE(edit.CPPosition(), 0);
}

void tst_WPRichText::gridlines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("bordered");
    QTest::newRow("normal") << WPZoom::Normal << false;
    QTest::newRow("page layout") << WPZoom::PageLayout << false;
    QTest::newRow("double page") << WPZoom::DoublePage << false;
    QTest::newRow("cells with borders") << WPZoom::PageLayout << true;
}

// Table cells without borders show dotted grid lines on screen when asked for, never in print.
void tst_WPRichText::gridlines()
{
    QFETCH(int, mode);
    QFETCH(bool, bordered);
    // Two rows of empty cells: whatever the grid lines draw is all there is.
    TWPRichText edit;
    edit.resize(700, 500);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    // Three fixed columns of 120 give the table a known width of 360, on which the expected number
    // of dots below is based.
    format.setColumnWidthConstraints(QList<QTextLength>(3, QTextLength(QTextLength::FixedLength, 120)));
    QTextTable *table = QTextCursor(edit.document()).insertTable(2, 3, format);
    if (bordered) {
        // Borders of the cells' own, as RTF gives them.
        QTextTableCellFormat cell;
        cell.setBorder(1);
        cell.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cell.setBorderBrush(Qt::black);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                table->cellAt(r, c).setFormat(cell);
    }
    edit.SetZoomMode(mode);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Only pixels of exactly this grey are counted, so the colour must match the one the editor
    // draws its grid lines with.
    const QColor grid(0xa0, 0xa0, 0xa0);
    auto gridPixels = [&](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == grid;
        return n;
    };
    // Taken before the option is set: a count of zero shows that nothing else on screen has this
    // grey, so later hits belong to the grid lines.
    QCOMPARE(gridPixels(edit.viewport()->grab().toImage()), 0);
    edit.SetViewOptions(wpShowGridlines);
    const QImage shown = edit.viewport()->grab().toImage();
    // Three lines across the table's 360 pixels, a dot every third pixel, some lost when small.
    const qreal zoom = edit.CurrentZooming();
    if (mode == WPZoom::PageLayout && !bordered)
        screenshot(&edit, QStringLiteral("wp-gridlines"));
    // The limit works out as 3 * 360 / 3 / 2 = 180 dots, half of what three lines with a dot every
    // third pixel give, scaled by the zoom. Cells with borders of their own must show no grid dots
    // at all.
    if (bordered)
        QCOMPARE(gridPixels(shown), 0);
    else
        QVERIFY2(gridPixels(shown) > 3 * 360 / 3 / 2 * zoom, qPrintable(QString::number(gridPixels(shown))));

    // Real borders are printed, so the blank page expected below holds only for the rows without
    // them.
    if (bordered)
        return;
    // The printed page is blank.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // A missing tool fails the test instead of skipping it, so the check of the print cannot drop
    // out unnoticed.
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed");
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
    QVERIFY(edit.pageModel()->print(&printer));
    QProcess p;
    // With -singlefile the tool adds no page number to the name, so the output prefix grid becomes
    // grid.png, the file read next.
    p.start(
        pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      dir.filePath(QStringLiteral("grid.pdf")), dir.filePath(QStringLiteral("grid"))});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    const QImage printed(dir.filePath(QStringLiteral("grid.png")));
    QVERIFY(!printed.isNull());
    int marks = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            marks += printed.pixelColor(x, y) != QColor(Qt::white);
    QCOMPARE(marks, 0);
}

// Headers, footers, page fields, a manual page break and a section with a header of its own,
// read from RTF: the PDF shows the pages the page model has.
void tst_WPRichText::rtfPagesInPdf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
                     "\\paperw11906\\paperh16838\\margl1882\\margr1882\\margt1440\\margb1440\\headery720\\footery720"
                     "{\\header \\pard Report page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
                     "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
                     "{\\footer \\pard Footer {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n";
    // Paragraph 12 follows a manual page break and paragraph 25 opens a new section. That section
    // brings a header but no footer, and the comparison at the end expects the first footer to
    // carry on there.
    for (int i = 0; i < 40; ++i) {
        if (i == 12)
            rtf += "\\page ";
        if (i == 25)
            rtf += "\\sect\\sectd{\\header \\pard Second section {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
        // The length argument varies from 20 to 69 in a fixed pattern, for example 20 + 52 % 50 =
        // 22 for i = 4, so the pages break at uneven places but the same way in each run.
        rtf += "\\pard\\fs22 " + WPTestDocuments::paragraphText(i, 20 + (i * 13) % 50).toLatin1() + "\\par\n";
    }
    rtf += "}";
    TWPRichText edit;
    QVERIFY(loadInPageLayout(edit, rtf));
    QCOMPARE(edit.Header().LeftMargin, 1882);
    TWPPageModel *model = edit.pageModel();
    const int pages = model->pageCount();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    // Stays at -1 when no page begins with the paragraph. The checks below therefore prove both
    // that a break took place and that the paragraph is the first thing on its page.
    int breakPage = -1;
    int sectionPage = -1;
    for (int p = 0; p < pages; ++p) {
        if (model->pageText(p).startsWith(QLatin1String("P12 ")))
            breakPage = p;
        if (model->pageText(p).startsWith(QLatin1String("P25 ")))
            sectionPage = p;
    }
    QVERIFY(breakPage > 0);
    QVERIFY(sectionPage > breakPage);

    QString error;
    const QStringList pdfPages = WPTestDocuments::pdfPageTexts(model, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pdfPages.size(), pages);
    for (int page = 0; page < pages; ++page) {
        // Page numbers run on through the second section, so its first page shows its place in the
        // whole document and not 1. The text from pageText() has no header or footer, which is why
        // both are added for the comparison.
        const QString header = page >= sectionPage ? QStringLiteral("Second section %1").arg(page + 1)
                                                   : QStringLiteral("Report page %1 of %2").arg(page + 1).arg(pages);
        QCOMPARE(WPTestDocuments::words(pdfPages[page]),
            WPTestDocuments::words(
                header + QLatin1Char('\n') + model->pageText(page) + QStringLiteral("\nFooter %1").arg(page + 1)));
    }
}

// "Page {PAGE} of {NUMPAGES}" in the body of several pages, read from RTF with results that
// are wrong on every page: each page shows its own number in the page text, in the PDF and on
// screen, while the document and what is saved keep the stored results.
void tst_WPRichText::bodyPageFieldsShowTheirPage()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
                     "\\paperw11906\\paperh16838\\margl1882\\margr1882\\margt1440\\margb1440\n";
    QList<int> fieldParagraphs;
    for (int i = 0; i < 60; ++i) {
        rtf += "\\pard\\fs22 ";
        // Picks the paragraphs 4, 13, 22, 31, 40, 49 and 58, seven in all, far enough apart to
        // fall on several pages.
        if (i % 9 == 4) {
            rtf += "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 77}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 99}} ";
            fieldParagraphs.append(i);
        }
        rtf += WPTestDocuments::paragraphText(i, 20 + (i * 13) % 50).toLatin1() + "\\par\n";
    }
    rtf += "}";
    TWPRichText edit;
    QVERIFY(loadInPageLayout(edit, rtf));
    TWPPageModel *model = edit.pageModel();
    QTextDocument *doc = edit.document();
    const int pages = model->pageCount();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

    // The page text shows the value of the page each field stands on.
    QSet<int> fieldPages;
    for (int i : std::as_const(fieldParagraphs)) {
        // The blank after the number matters: a search for "P4 " does not stop at P40 or P49.
        const QTextCursor found = doc->find(QStringLiteral("P%1 ").arg(i));
        QVERIFY(!found.isNull());
        const int page = model->pageOfPosition(found.block().position());
        fieldPages.insert(page);
        // On the second of six pages, paragraph 13 would have to read "Page 2 of 6 P13 ", with
        // both stored numbers replaced.
        const QString expected = QStringLiteral("Page %1 of %2 P%3 ").arg(page + 1).arg(pages).arg(i);
        QVERIFY2(model->pageText(page).contains(expected), qPrintable(model->pageText(page)));
    }
    // With the fields on at least three pages, a single value shown everywhere could not have
    // passed the loop above.
    QVERIFY(fieldPages.size() >= 3);

    // The PDF has the same words as the page text on every page, and the stored results nowhere.
    QString error;
    const QStringList pdfPages = WPTestDocuments::pdfPageTexts(model, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pdfPages.size(), pages);
    for (int page = 0; page < pages; ++page) {
        QCOMPARE(WPTestDocuments::words(pdfPages[page]), WPTestDocuments::words(model->pageText(page)));
        // This works only while no other number contains 77: the paragraphs end at 59, and the
        // page count has to stay below it too.
        QVERIFY(!pdfPages[page].contains(QLatin1String("77")));
    }

    // The page view draws each field page's body as the printer does.
    QCoreApplication::processEvents(); // the scene takes the body's new size
    for (int page : std::as_const(fieldPages)) {
        const QRectF sheet = model->paperRect(page);
        // The two outermost units on the left and right are left out of the comparison.
        const QRectF body = model->bodyRect(page).adjusted(2, 0, -2, 0);
        QImage screen(sheet.size().toSize(), QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter sp(&screen);
        // Source and target have the same size, so the sheet is drawn unscaled and moved to the
        // corner of the image. Only then can its pixels be compared with those of drawPage.
        edit.scene()->render(&sp, QRectF(QPointF(), sheet.size()), sheet);
        sp.end();
        QImage printed(screen.size(), QImage::Format_RGB32);
        printed.fill(Qt::white);
        QPainter pp(&printed);
        model->drawPage(&pp, page, TWPPageModel::DrawBody);
        pp.end();
        // The body is given in the coordinates of the scene, the images start at the corner of the
        // sheet, so the sheet's offset is taken off.
        const QRect area = body.translated(-sheet.topLeft()).toAlignedRect();
        QCOMPARE(screen.copy(area), printed.copy(area));
    }

    // The document is untouched: its text, its flags and what is saved keep the stored results.
    QVERIFY(doc->toPlainText().contains(QLatin1String("Page 77 of 99 P4 ")));
    QVERIFY(!edit.Modified());
    QVERIFY(!doc->isUndoAvailable());
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    QVERIFY(edit.SaveToStream(&saved, QStringLiteral("RTF")));
    // The search text contains the exact grouping and font size the RTF writer puts around a field
    // result. A change in how the writer formats runs breaks this count even if the stored values
    // are still right.
    QCOMPARE(saved.data().count("{\\fldrslt {\\fs22 77}}"), fieldParagraphs.size());
    QCOMPARE(saved.data().count("{\\fldrslt {\\fs22 99}}"), fieldParagraphs.size());
}

// A formatted two-page document in page layout at 100 % and at full page, and in the normal
// view; the pictures go to the temporary folder for a look.
void tst_WPRichText::screenshots()
{
    TWPRichText edit;
    edit.resize(900, 700);
    edit.SetHeader(WPTestDocuments::editorPage());
    auto *model = edit.pageModel();
    model->addHeaderFooter({TWPPagePropertyKind::wpIsHeader, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&edit, true)});
    model->addHeaderFooter({TWPPagePropertyKind::wpIsFooter, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&edit, false)});
    WPTestDocuments::fill(edit.document(), 7);
    {
        // Adds one paragraph with a page break before it. Together with the seven filled
        // paragraphs, which fit on one sheet, this gives the two pages checked below.
        QTextCursor c(edit.document());
        c.movePosition(QTextCursor::End);
        QTextBlockFormat bf;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        bf.setAlignment(Qt::AlignCenter);
        QTextCharFormat cf;
        cf.setFontPointSize(20);
        cf.setForeground(QColor(0x1f, 0x4e, 0x9a));
        cf.setFontItalic(true);
        c.insertBlock(bf, cf);
        c.insertText(QStringLiteral("Second page, centred and blue"), cf);
    }
    edit.SetZoomMode(WPZoom::PageLayout);
    QCOMPARE(edit.PageCount(), 2);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    struct Shot
    {
        int mode;
        const char *name;
    };
    for (const Shot &s : {Shot{WPZoom::PageLayout, "wp-page-layout-100"}, Shot{WPZoom::FullPage, "wp-full-page"},
             Shot{WPZoom::Normal, "wp-normal"}, Shot{WPZoom::DoublePage, "wp-double-page"},
             Shot{WPZoom::Thumbnails, "wp-thumbnails"}}) {
        // The normal view as the editor window shows it: no page margins.
        TWPPageHeader h = edit.Header();
        // The header set in one round stays in the editor for the next, so the margins are
        // assigned in both cases. Without that, the double page after the normal view would be
        // drawn without margins.
        const bool normal = s.mode == WPZoom::Normal;
        h.LeftMargin = normal ? 0 : h.DefaultLeftMargin;
        h.TopMargin = normal ? 0 : h.DefaultTopMargin;
        h.RightMargin = normal ? 0 : h.DefaultRightMargin;
        h.BottomMargin = normal ? 0 : h.DefaultBottomMargin;
        edit.SetHeader(h);
        edit.SetZoomMode(s.mode);
        QCoreApplication::processEvents();
        const QImage img = edit.grab().toImage();
        screenshot(img, QLatin1String(s.name));
        // The picture includes the frame of the widget, so the point is counted from the
        // viewport's own corner. In the normal view the paper reaches into the corner and is white
        // there; the page views show the background around the sheets.
        const QColor corner = img.pixelColor(edit.viewport()->geometry().topLeft() + QPoint(2, 2));
        if (s.mode == WPZoom::Normal)
            QCOMPARE(corner, QColor(Qt::white));
        else
            QVERIFY2(corner != QColor(Qt::white), s.name);
    }
}

QTEST_MAIN(tst_WPRichText)
#include "tst_WPRichText.moc"
