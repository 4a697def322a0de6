#include "WPRichText.h"
#include "WPTestDocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

class tst_WPRichText : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void zoomModes_data();
    void zoomModes();
    void wordWrapFollowsTheView();
    void tabKey_data();
    void tabKey();
    void loadAndSave();
    void failedSaveKeepsTheFile();
    void hyperlinkEvent();
    void contextMenus();
    void screenshots();
};

void tst_WPRichText::defaults()
{
    TWPRichText edit;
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
    QVERIFY(edit.ReadOnly());
    QCOMPARE(edit.property("WantTabs").toBool(), true);
}

void tst_WPRichText::zoomModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("autoZoom");
    QTest::addColumn<int>("zoom");
    QTest::newRow("normal") << -10 << int(TWPLayoutMode::wplayNormal) << true << int(TWPAutoZoom::wpAutoZoomOff) << 100;
    QTest::newRow("page layout") << -12 << int(TWPLayoutMode::wplayPageGap) << false << int(TWPAutoZoom::wpAutoZoomOff) << 100;
    QTest::newRow("page width") << -13 << int(TWPLayoutMode::wplayPageGap) << false << int(TWPAutoZoom::wpAutoZoomWidth) << 100;
    QTest::newRow("full page") << -14 << int(TWPLayoutMode::wplayPageGap) << false << int(TWPAutoZoom::wpAutoZoomFullPage) << 100;
    QTest::newRow("double page") << -15 << int(TWPLayoutMode::wplayFullLayout) << false << int(TWPAutoZoom::wpAutoZoomFullPage) << 100;
    QTest::newRow("manual breaks") << -18 << int(TWPLayoutMode::wplayShowManualPageBreaks) << true << int(TWPAutoZoom::wpAutoZoomOff) << 100;
    QTest::newRow("thumbnails") << -19 << int(TWPLayoutMode::wplayThumbnails) << false << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << 10;
    QTest::newRow("75 percent") << 75 << int(TWPLayoutMode::wplayNormal) << true << int(TWPAutoZoom::wpAutoZoomOff) << 75;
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
    QCOMPARE(edit.pageModel()->isPaged(), layout >= int(TWPLayoutMode::wplayPageGap));
}

void tst_WPRichText::wordWrapFollowsTheView()
{
    TWPRichText edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor(edit.document()).insertText(WPTestDocuments::paragraphText(1, 200));
    auto lines = [&] { return edit.document()->begin().layout()->lineCount(); };
    edit.SetZoomMode(WPZoom::Normal);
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
    edit.resize(300, 300);
    QCOMPARE(lines(), paged);
    const qreal textWidth = edit.pageModel()->bodyRect(0).width();
    for (int i = 0; i < lines(); ++i)
        QVERIFY(edit.document()->begin().layout()->lineAt(i).naturalTextWidth() <= textWidth + 0.5);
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(edit->document()->toPlainText(), wantTabs ? QStringLiteral("a\t") : QStringLiteral("a"));
    QCOMPARE(QApplication::focusWidget() == next, !wantTabs);
}

void tst_WPRichText::loadAndSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.htm"));
    TWPRichText edit;
    int loads = 0;
    QObject *lastSender = nullptr;
    edit.AfterLoadText = [&](QObject *sender) {
        lastSender = sender;
        ++loads;
    };
    QTextCursor(edit.document()).insertText(QStringLiteral("Hello world"));
    QVERIFY(edit.Modified());
    QVERIFY(edit.SaveToFile(path, false, QStringLiteral("HTML")));
    QVERIFY(!edit.Modified());
    QCOMPARE(edit.LastFileName(), path);

    TWPRichText other;
    other.AfterLoadText = edit.AfterLoadText;
    QVERIFY(other.LoadFromFile(path, true, QString()));
    QCOMPARE(loads, 1);
    QCOMPARE(lastSender, &other);
    QCOMPARE(other.document()->toPlainText(), QStringLiteral("Hello world"));
    QVERIFY(!other.Modified());
    QVERIFY(!other.document()->isUndoAvailable());
    // Save writes back under the loaded name in the loaded format.
    QTextCursor c(other.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("!"));
    QVERIFY(other.Save());
    QVERIFY(!other.Modified());
    QVERIFY(edit.LoadFromFile(path));
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello world!"));
    // A missing file and an unknown format are failures, not exceptions.
    QVERIFY(!edit.LoadFromFile(dir.filePath(QStringLiteral("missing.rtf"))));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!edit.SaveToStream(&buffer, QStringLiteral("NO-SUCH-FORMAT")));
    QCOMPARE(loads, 2);
}

void tst_WPRichText::failedSaveKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    TWPRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("new"));
    QVERIFY(!edit.SaveToFile(path, false, QStringLiteral("NO-SUCH-FORMAT")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    QVERIFY(edit.Modified());
}

void tst_WPRichText::hyperlinkEvent()
{
    TWPRichText edit;
    edit.resize(600, 300);
    edit.SetZoomMode(WPZoom::Normal);
    QTextCursor c(edit.document());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://www.example.com/"));
    c.insertText(QStringLiteral("example link"), link);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy spy(&edit, &TWPCustomRtfEdit::HyperLinkEvent);
    const QRectF br = edit.document()->documentLayout()->blockBoundingRect(edit.document()->begin());
    const QPoint at = edit.mapFromScene(br.topLeft() + QPointF(20, br.height() / 2));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.size(), 0);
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
    QMenu text;
    QMenu graphic;
    text.addAction(QStringLiteral("text"));
    graphic.addAction(QStringLiteral("graphic"));
    edit.SetPopupMenu(&text);
    edit.SetGraphicPopupMenu(&graphic);
    QTextLine line = edit.document()->begin().layout()->lineAt(0);
    const QRectF br = edit.document()->documentLayout()->blockBoundingRect(edit.document()->begin());
    auto menuAt = [&](qreal x) {
        const QPoint at = edit.mapFromScene(br.topLeft() + QPointF(x, line.height() - 10));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
        QApplication::sendEvent(edit.viewport(), &event);
    };
    menuAt(10);
    QVERIFY(text.isVisible());
    QVERIFY(!graphic.isVisible());
    text.hide();
    menuAt(line.cursorToX(13) + 30);
    QVERIFY(graphic.isVisible());
    QVERIFY(!text.isVisible());
    graphic.hide();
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
    const QString dir = QDir::tempPath();
    struct Shot { int mode; const char *name; };
    for (const Shot &s : {Shot{WPZoom::PageLayout, "wp-page-layout-100.png"}, Shot{WPZoom::FullPage, "wp-full-page.png"},
                          Shot{WPZoom::Normal, "wp-normal.png"}, Shot{WPZoom::DoublePage, "wp-double-page.png"}}) {
        edit.SetZoomMode(s.mode);
        QCoreApplication::processEvents();
        const QImage img = edit.grab().toImage();
        QVERIFY(img.save(dir + QLatin1Char('/') + QLatin1String(s.name)));
        const QColor corner = img.pixelColor(edit.viewport()->geometry().topLeft() + QPoint(2, 2));
        if (s.mode == WPZoom::Normal)
            QCOMPARE(corner, QColor(Qt::white));
        else
            QVERIFY2(corner != QColor(Qt::white), s.name);
    }
}

QTEST_MAIN(tst_WPRichText)
#include "tst_WPRichText.moc"
