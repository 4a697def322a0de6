// Opening and saving in the rich-text control and the document: one layout per load, the
// reasons of failed loads, the errors of failed saves (an existing file stays as it was) and
// inserting a document into another.
#include "FileErrors.h"
#include "PngData.h"
#include "WPDocument.h"
#include "WPRichText.h"
#include "WPStdActions.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextObjectInterface>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray pngHex(QRgb color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    return pngData(image).toHex();
}

QByteArray pictureRtf(QRgb color)
{
    return "{\\pict\\pngblip\\picw8\\pich6\\picwgoal120\\pichgoal90 " + pngHex(color) + "}";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Counts how often the layout sizes the pictures: a picture at the end of the text is sized
// once by every layout of the whole text.
class PictureSizeCounter : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    int count = 0;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        ++count;
        const QTextImageFormat image = format.toImageFormat();
        return QSizeF(image.width(), image.height());
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// The pictures of a document in the order its text shows them, as their bytes.
QList<QByteArray> picturesInText(const wp::WPDocument &doc)
{
    QList<QByteArray> list;
    for (QTextBlock b = doc.textDocument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const wp::WPPicture *p = doc.picture(wp::WPDocument::pictureIdAt(it.fragment().charFormat())))
                list.append(p->data);
    return list;
}

// An A4 text of `count` paragraphs of a line or two each, `before` and `after` them.
QByteArray paragraphsRtf(int count, const QByteArray &before = {}, const QByteArray &after = {})
{
    QByteArray rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838 " + before;
    for (int i = 0; i < count; ++i)
        rtf +=
            "\\pard Paragraph " + QByteArray::number(i) + " with some words to fill a line or two of the page.\\par\n";
    return rtf + after + "}";
}

// Loads `rtf` as a file is loaded: the first page is laid out, the rest waits for the event loop.
bool loadLazily(TWPRichText &edit, QByteArray rtf)
{
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    return edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true) && !edit.LayoutComplete();
}

// A page's headers and footers as the page model draws them.
QImage headerFooterImage(const TWPPageModel &model, int page)
{
    QImage image(int(model.paperWidth()), int(model.paperHeight()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    model.drawPage(&painter, page, TWPPageModel::DrawHeaderFooter);
    return image;
}

} // namespace

class tst_WPRichTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void oneLayoutPerLoad();
    void pageQuestionsWaitForTheLayout();
    void gridlinesPaintWithoutTheWholeLayout();
    void sideBySidePagesPaintWithoutTheWholeLayout_data();
    void sideBySidePagesPaintWithoutTheWholeLayout();
    void headersFootersPaintWithoutTheWholeLayout_data();
    void headersFootersPaintWithoutTheWholeLayout();
    void pageSetupLivesInTheDocument();
    void loadFailureReasons_data();
    void loadFailureReasons();
    void createErrors_data();
    void createErrors();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void insertDocumentKeepsEverything();
    void loadAsRtfByContent_data();
    void loadAsRtfByContent();
};

void tst_WPRichTextFiles::oneLayoutPerLoad()
{
    QByteArray rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1000\\margr1000\\margt1000\\margb1000 ";
    for (int i = 0; i < 400; ++i)
        rtf +=
            "\\pard Paragraph " + QByteArray::number(i) + " with some words to fill a line or two of the page.\\par\n";
    rtf += "\\pard " + pictureRtf(qRgb(200, 0, 0)) + "\\par}";
    TWPRichText edit;
    edit.resize(800, 600);
    edit.SetWordWrap(false);
    edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    PictureSizeCounter counter;
    edit.document()->documentLayout()->registerHandler(QTextFormat::ImageObject, &counter);
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true));
    // The editor's control reformats after every load.
    edit.ReformatAll(false, false);
    QVERIFY(edit.PageCount() > 3);
    QVERIFY(edit.LayoutComplete());
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 1);
    QCOMPARE(edit.Header().LeftMargin, 1000);
    // Later a ReformatAll lays the text out again.
    edit.ReformatAll(false, false);
    edit.PageCount();
    QCOMPARE(counter.count, 2);
}

// What the rulers and the page actions ask while a load's layout runs on (the current page,
// whether a next page follows) leaves the rest of the text for later.
void tst_WPRichTextFiles::pageQuestionsWaitForTheLayout()
{
    TWPRichText edit;
    edit.resize(800, 600);
    edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    QVERIFY(loadLazily(edit, paragraphsRtf(2000)));
    QCOMPARE(edit.CurrentPage(), 0);
    edit.RulerPaperRect();
    // The next-page action's state, asked of this editor.
    struct NextPage : TWPToolsAction
    {
        NextPage() : TWPToolsAction("TWPANextPage") {}
        using TWPToolsAction::UpdateFor;
    };
    NextPage nextPage;
    NextPage *next = &nextPage;
    next->UpdateFor(&edit);
    QVERIFY(next->isEnabled());
    QVERIFY(!edit.LayoutComplete());
    // Asked for the count, the layout completes; on the last page there is no next one.
    QVERIFY(edit.PageCount() > 20);
    QVERIFY(edit.LayoutComplete());
    edit.ShowPage(edit.PageCount() - 1);
    QCOMPARE(edit.CurrentPage(), edit.PageCount() - 1);
    next->UpdateFor(&edit);
    QVERIFY(!next->isEnabled());
}

// The grid lines of the tables on the first page are drawn while the rest of a loaded text is
// still waiting for its layout, and a table further down does not make it lay out at once.
void tst_WPRichTextFiles::gridlinesPaintWithoutTheWholeLayout()
{
    const QByteArray row = "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Left\\cell Right\\cell\\row\n";
    TWPRichText edit;
    edit.resize(800, 600);
    edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    edit.SetViewOptions(wpShowGridlines);
    QVERIFY(loadLazily(edit, paragraphsRtf(2000, row + row, row + "\\pard\\par")));
    // Painted before the event loop runs on with the layout.
    edit.show();
    const QImage shown = edit.viewport()->grab().toImage();
    QVERIFY(!edit.LayoutComplete());
    int grid = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            grid += shown.pixelColor(x, y) == QColor(0xa0, 0xa0, 0xa0);
    QVERIFY2(grid > 50, qPrintable(QString::number(grid)));
}

void tst_WPRichTextFiles::sideBySidePagesPaintWithoutTheWholeLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("double page") << WPZoom::DoublePage;
    QTest::newRow("thumbnails") << WPZoom::Thumbnails;
}

// In the views with several pages side by side too, a load lays out the first pages, and
// showing them with the caret leaves the rest for the event loop.
void tst_WPRichTextFiles::sideBySidePagesPaintWithoutTheWholeLayout()
{
    QFETCH(int, mode);
    TWPRichText edit;
    edit.resize(800, 600);
    edit.SetZoomMode(mode);
    QVERIFY(loadLazily(edit, paragraphsRtf(4000)));
    edit.show();
    edit.setFocus();
    edit.viewport()->grab();
    QVERIFY(!edit.cursorRect().isNull());
    QVERIFY(!edit.LayoutComplete());
}

void tst_WPRichTextFiles::headersFootersPaintWithoutTheWholeLayout_data()
{
    QTest::addColumn<QByteArray>("headerFooter");
    QTest::addColumn<bool>("showsPage");
    QTest::addColumn<bool>("showsPageCount");
    QTest::newRow("header") << QByteArray("{\\header\\pard\\qc Running head\\par}") << false << false;
    QTest::newRow("page number footer")
        << QByteArray("{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}") << true << false;
    QTest::newRow("page count footer") << QByteArray(
                                              "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
                                              "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}")
                                       << true << true;
}

// A loaded text's first page shows its header or footer while the rest of the text waits for
// its layout, and so it does after a keystroke; the pages show what they show with the whole
// text laid out. Only the count of pages needs every page.
void tst_WPRichTextFiles::headersFootersPaintWithoutTheWholeLayout()
{
    QFETCH(QByteArray, headerFooter);
    QFETCH(bool, showsPage);
    QFETCH(bool, showsPageCount);
    const QByteArray rtf = paragraphsRtf(2000, headerFooter);
    TWPRichText edit;
    edit.resize(800, 600);
    edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    QVERIFY(loadLazily(edit, rtf));
    const TWPPageModel &model = *edit.pageModel();
    QCOMPARE(model.headersFooters().size(), 1);
    edit.show();
    edit.viewport()->grab();
    QCOMPARE(edit.LayoutComplete(), showsPageCount);
    QTextCursor cursor = edit.textCursor();
    cursor.insertText(QStringLiteral("x"));
    edit.viewport()->grab();
    QCOMPARE(edit.LayoutComplete(), showsPageCount);

    // Page 1 and page 5, and their numbers.
    const QList<int> pages = {0, 4};
    QList<int> firstPositions;
    QList<QImage> shown;
    for (int page : pages) {
        firstPositions.append(model.firstPositionOfPage(page));
        shown.append(headerFooterImage(model, page));
    }
    QCOMPARE(model.pageFieldValue(QStringLiteral("PAGE"), 4), QStringLiteral("5"));
    QCOMPARE(model.pageFieldValue(QStringLiteral("PRIORPAGE"), 4), QStringLiteral("4"));
    QCOMPARE(model.pageFieldValue(QStringLiteral("NEXTPAGE"), 4), QStringLiteral("6"));
    QCOMPARE(edit.LayoutComplete(), showsPageCount);
    QVERIFY(firstPositions[0] == 0 && firstPositions[1] > 0);
    QVERIFY(shown[0] != headerFooterImage(TWPPageModel(), 0));
    QCOMPARE(shown[0] != shown[1], showsPage);

    // The same text laid out whole before anything is asked.
    TWPRichText whole;
    whole.resize(800, 600);
    whole.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    QVERIFY(loadLazily(whole, rtf));
    whole.textCursor().insertText(QStringLiteral("x"));
    const int count = whole.PageCount();
    QVERIFY(whole.LayoutComplete());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(whole.pageModel()->firstPositionOfPage(pages[i]), firstPositions[i]);
        QVERIFY2(headerFooterImage(*whole.pageModel(), pages[i]) == shown[i], qPrintable(QString::number(pages[i])));
    }
    // Past the last page there is none, which the rest of the layout tells.
    QCOMPARE(model.firstPositionOfPage(count), -1);
    QVERIFY(model.firstPositionOfPage(count - 1) > firstPositions[1]);
    QCOMPARE(edit.PageCount(), count);
    QCOMPARE(model.pageFieldValue(QStringLiteral("NEXTPAGE"), count - 1), QString());
    QCOMPARE(model.pageFieldValue(QStringLiteral("PAGE"), count - 1), QString::number(count));
}

void tst_WPRichTextFiles::pageSetupLivesInTheDocument()
{
    TWPRichText edit;
    TWPPageHeader h = edit.Header();
    h.LeftMargin = 2000;
    h.PageWidth = 12000;
    edit.SetHeader(h);
    QCOMPARE(edit.RTFData()->pageSetup().marginLeft, 2000);
    QCOMPARE(edit.RTFData()->pageSetup().pageWidth, 12000);
    // Changed in the document, seen by the control and laid out with the next reformat.
    edit.RTFData()->pageSetup().marginRight = 900;
    QCOMPARE(edit.Header().RightMargin, 900);
    edit.ReformatAll(false, false);
    QCOMPARE(edit.pageModel()->header().RightMargin, 900);
    // Saved as it stands in the document.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(edit.SaveToStream(&out, QStringLiteral("RTF")));
    QVERIFY(out.data().contains("\\margl2000"));
    QVERIFY(out.data().contains("\\margr900"));
}

void tst_WPRichTextFiles::loadFailureReasons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.rtf"
                                  << "No such file or directory";
    QTest::newRow("folder") << "folder.rtf"
                            << "directory";
}

void tst_WPRichTextFiles::loadFailureReasons()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.rtf")));
    const QString path = dir.filePath(name);

    TWPRichText edit;
    TWPPageHeader h = edit.Header();
    h.LeftMargin = 2000;
    edit.SetHeader(h);
    QVERIFY(!edit.LoadFromFile(path));
    QCOMPARE(edit.Header().LeftMargin, 2000); // a failed load keeps the page
    QVERIFY2(edit.LastLoadError().contains(reason, Qt::CaseInsensitive), qPrintable(edit.LastLoadError()));
    wp::WPDocument doc;
    QVERIFY(!doc.loadFromFile(path, QStringLiteral("RTF")));
    QVERIFY2(doc.errorString().contains(reason, Qt::CaseInsensitive), qPrintable(doc.errorString()));
    // A load that works clears the reason.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("good.rtf")), "{\\rtf1 fine\\par}"));
    QVERIFY(edit.LoadFromFile(dir.filePath(QStringLiteral("good.rtf"))));
    QVERIFY(edit.LastLoadError().isEmpty());
}

void tst_WPRichTextFiles::createErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << "no-such-folder/text.rtf";
    QTest::newRow("folder's name") << "folder";
}

void tst_WPRichTextFiles::createErrors()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(name);
    TWPRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("text"));
    try {
        edit.SaveToFile(path, false, QStringLiteral("RTF"));
        QFAIL("no error raised");
    } catch (const EFCreateError &e) {
        const QString expected = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::cleanPath(path));
        QVERIFY2(e.message().startsWith(expected) && e.message().size() > expected.size(), qPrintable(e.message()));
    }
    QVERIFY(edit.Modified());
    QVERIFY(edit.LastFileName().isEmpty());
    // No writer for the format: False, and nothing raised.
    QVERIFY(!edit.SaveToFile(path, false, QStringLiteral("NO-SUCH-FORMAT")));
}

void tst_WPRichTextFiles::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("control");
    QTest::newRow("read-only folder, control") << "read-only folder" << true;
    QTest::newRow("read-only folder, document") << "read-only folder" << false;
    QTest::newRow("file-size limit, control") << "file-size limit" << true;
    QTest::newRow("file-size limit, document") << "file-size limit" << false;
}

void tst_WPRichTextFiles::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(bool, control);
    // The superuser writes into read-only folders: it tries as "nobody" in a child process.
    const bool asNobody = how == QLatin1String("read-only folder") && geteuid() == 0;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/text.rtf");
    const QByteArray old = "{\\rtf1 the old text\\par}";
    QVERIFY(writeAll(path, old));

    TWPRichText edit;
    QTextCursor c(edit.document());
    for (int i = 0; i < 3000; ++i)
        c.insertText(QStringLiteral("A new paragraph with enough text to be larger than the limit.\n"));

    if (asNobody) {
        QVERIFY(
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeOther | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeOther | QFileDevice::ReadOther));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int code = 1;
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                if (control) {
                    try {
                        edit.SaveToFile(path, false, QStringLiteral("RTF"));
                        code = 2;
                    } catch (const EFCreateError &) {
                        code = 0;
                    } catch (...) {
                        code = 3;
                    }
                } else {
                    code = !edit.RTFData()->saveToFile(path, QStringLiteral("RTF")) &&
                                   !edit.RTFData()->errorString().isEmpty()
                               ? 0
                               : 2;
                }
            }
            _exit(code);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("text.rtf")});
        return;
    }
    struct rlimit saved
    {
    };
    if (how == QLatin1String("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit limit = saved;
        limit.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    bool raised = false;
    bool saved_ok = true;
    QString reason;
    if (control) {
        try {
            edit.SaveToFile(path, false, QStringLiteral("RTF"));
        } catch (const QnException &e) {
            raised = true;
            reason = e.message();
            const bool expected = how == QLatin1String("read-only folder")
                                      ? dynamic_cast<const EFCreateError *>(&e) != nullptr
                                      : dynamic_cast<const EWriteError *>(&e) != nullptr;
            if (!expected)
                reason.prepend(QStringLiteral("unexpected error: "));
        }
    } else {
        saved_ok = edit.RTFData()->saveToFile(path, QStringLiteral("RTF"));
        reason = edit.RTFData()->errorString();
    }
    if (how == QLatin1String("read-only folder"))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        setrlimit(RLIMIT_FSIZE, &saved);
    if (control)
        QVERIFY2(raised && !reason.startsWith(QLatin1String("unexpected")), qPrintable(reason));
    else
        QVERIFY2(!saved_ok && !reason.isEmpty(), qPrintable(QString::number(saved_ok) + reason));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("text.rtf")});
    QVERIFY(edit.Modified());
}

void tst_WPRichTextFiles::insertDocumentKeepsEverything()
{
    const QRgb red = qRgb(220, 0, 0), blue = qRgb(0, 0, 220);
    QByteArray target = "{\\rtf1\\ansi\\margl1500 Before " + pictureRtf(red) + " after.\\par Second line.\\par}";
    QByteArray inserted = "{\\rtf1\\ansi Inserted {\\*\\bkmkstart mark}marked{\\*\\bkmkend mark} text " +
                          pictureRtf(blue) +
                          " and {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt Result}} end.\\par}";
    TWPRichText edit;
    QBuffer a(&target);
    a.open(QIODevice::ReadOnly);
    QVERIFY(edit.LoadFromStream(&a, QStringLiteral("RTF"), true));
    // At the cursor: the start of the second paragraph.
    QTextCursor c(edit.document());
    c.setPosition(edit.document()->findBlockByNumber(1).position());
    edit.setTextCursor(c);
    const int at = c.position();
    QBuffer b(&inserted);
    b.open(QIODevice::ReadOnly);
    QVERIFY(edit.LoadFromStream(&b, QStringLiteral("RTF"), false));

    wp::WPDocument *data = edit.RTFData();
    QCOMPARE(data->pictures().size(), 2);
    QCOMPARE(data->pageSetup().marginLeft, 1500); // the target's page setup stays
    const QString text = edit.document()->toPlainText();
    QVERIFY2(text.mid(at).startsWith(QStringLiteral("Inserted marked text")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Second line.")));
    QCOMPARE(data->fields().size(), 1);
    QCOMPARE(data->fields().first().code.trimmed(), QStringLiteral("MERGEFIELD Name"));
    QCOMPARE(data->fields().first().result.selectedText(), QStringLiteral("Result"));
    QCOMPARE(data->fields().first().result.document(), edit.document());
    QCOMPARE(data->bookmarks().size(), 1);
    QCOMPARE(data->bookmarks().first().name, QStringLiteral("mark"));
    QCOMPARE(data->bookmarks().first().range.selectedText(), QStringLiteral("marked"));
    const QList<QByteArray> shown = picturesInText(*data);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0] != shown[1]);
    QCOMPARE(QImage::fromData(shown[0]).pixel(0, 0), red);
    QCOMPARE(QImage::fromData(shown[1]).pixel(0, 0), blue);

    // Both pictures, the field and the bookmark after saving and loading again.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("both.rtf"));
    QVERIFY(edit.SaveToFile(path, false, QStringLiteral("RTF")));
    TWPRichText again;
    QVERIFY(again.LoadFromFile(path));
    const QList<QByteArray> reloaded = picturesInText(*again.RTFData());
    QCOMPARE(reloaded.size(), 2);
    QCOMPARE(QImage::fromData(reloaded[0]).pixel(0, 0), red);
    QCOMPARE(QImage::fromData(reloaded[1]).pixel(0, 0), blue);
    QCOMPARE(again.RTFData()->fields().size(), 1);
    QCOMPARE(again.RTFData()->bookmarks().size(), 1);
    QCOMPARE(again.RTFData()->bookmarks().first().range.selectedText(), QStringLiteral("marked"));

    // Saving a selection keeps the pictures in it.
    QTextCursor sel(again.document());
    sel.setPosition(again.document()->findBlockByNumber(1).position());
    sel.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    again.setTextCursor(sel);
    const QString part = dir.filePath(QStringLiteral("part.rtf"));
    QVERIFY(again.SaveToFile(part, true, QStringLiteral("RTF")));
    wp::WPDocument partDoc;
    QVERIFY(partDoc.loadFromFile(part, QStringLiteral("RTF")));
    const QList<QByteArray> partPictures = picturesInText(partDoc);
    QCOMPARE(partPictures.size(), 1);
    QCOMPARE(QImage::fromData(partPictures[0]).pixel(0, 0), blue);
}

void tst_WPRichTextFiles::loadAsRtfByContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withClear");
    QTest::addColumn<QString>("text"); // the text afterwards; empty with `refused`
    QTest::addColumn<bool>("refused");

    QTest::newRow("RTF") << QByteArray("{\\rtf1 Neu}") << true << "Neu" << false;
    QTest::newRow("RTF after a byte-order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 Neu}") << true << "Neu" << false;
    QTest::newRow("text") << QByteArray("Neu\tund so\f") << true << "Neu\tund so\f" << false;
    QTest::newRow("UTF-16 text with its mark") << QByteArray("\xFF\xFEN\0e\0u\0", 8) << true << "Neu" << false;
    QTest::newRow("empty") << QByteArray() << true << "" << false;
    QTest::newRow("inserted text") << QByteArray("Neu ") << false << "AltNeu " << false;
    QTest::newRow("picture") << pngData(QImage(4, 4, QImage::Format_RGB32)) << true << "" << true;
    QTest::newRow("NUL byte") << QByteArray("Neu\0", 4) << true << "" << true;
    QTest::newRow("control character") << QByteArray("Neu\x01") << true << "" << true;
    QTest::newRow("undefined in the code page") << QByteArray("Neu\x81") << true << "" << true;
}

// A file asked for as RTF opens by what it holds: RTF, or plain text and nothing at all bound to
// the file in RTF; anything else is refused with its name before the open text is touched.
void tst_WPRichTextFiles::loadAsRtfByContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withClear);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("alt.rtf"));
    const QString path = dir.filePath(QStringLiteral("neu.rtf"));
    QVERIFY(writeAll(path, bytes));
    TWPRichText edit;
    edit.document()->setPlainText(QStringLiteral("Alt"));
    edit.SetLastFileName(old);
    bool raised = false;
    try {
        QVERIFY(edit.LoadFromFile(path, withClear, QStringLiteral("RTF")));
    } catch (const EReadError &error) {
        raised = true;
        QVERIFY2(error.message().startsWith(QStringLiteral("Cannot read file \"%1\".").arg(path)),
            qPrintable(error.message()));
    }
    QCOMPARE(raised, refused);
    QCOMPARE(edit.document()->toPlainText(), refused ? QStringLiteral("Alt") : text);
    // Only a whole new text is bound to its file, in RTF.
    QCOMPARE(edit.LastFileName(), withClear && !refused ? path : old);
    if (withClear && !refused) {
        edit.SetModified(true);
        QVERIFY(edit.Save());
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("{\\rtf"));
    }
}

QTEST_MAIN(tst_WPRichTextFiles)
#include "tst_WPRichTextFiles.moc"
