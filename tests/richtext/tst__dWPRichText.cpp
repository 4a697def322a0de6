/*
 * Loads and saves small generated documents through TdWPRichText and checks what the control adds
 * around its base class. Two helpers watch from inside: CountingRichText tallies the reformat
 * calls before passing them on, and PictureSizeCounter takes over the layout's image handling and
 * tallies the sizing requests. The cases cover blanks put in place of tabs before AfterLoadText
 * fires, a reformat on save for modified text only, load results that reach the caller, and a load
 * that lays the text out a single time.
 */
#include "_dWPRichText.h"
#include "PngData.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextObjectInterface>

namespace {

// Counts the reformatting the control asks for.
class CountingRichText : public TdWPRichText
{
public:
    int reformats = 0;
    void ReformatAll(bool Initialize, bool Repaint) override
    {
        // A failed QCOMPARE returns from this function at once, so a wrong argument leaves the
        // call uncounted and the base class unasked.
        QCOMPARE(Initialize, false);
        QCOMPARE(Repaint, false);
        ++reformats;
        TdWPRichText::ReformatAll(Initialize, Repaint);
    }
};

// Gives back the full path, or an empty string when the file cannot be opened. The QFile closes as
// it leaves scope, which flushes the bytes before the caller opens the path again.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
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
        // The size is taken from the format, so the picture keeps the width and height the loader
        // gave it and only the number of calls is observed.
        ++count;
        return QSizeF(format.toImageFormat().width(), format.toImageFormat().height());
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, and QFETCH picks
// the row's columns by name.
class tst__dWPRichText : public QObject
{
    Q_OBJECT

private slots:
    void tabsAfterLoad_data();
    void tabsAfterLoad();
    void reformatOnlyWhenModified_data();
    void reformatOnlyWhenModified();
    void resultsPassedThrough_data();
    void resultsPassedThrough();
    void loadLaysTheTextOutOnce_data();
    void loadLaysTheTextOutOnce();
};

void tst__dWPRichText::tabsAfterLoad_data()
{
    QTest::addColumn<bool>("wantTabs");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("byStream");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tabs wanted") << true << true << false << "one\ttwo\n\tthree";
    // Each tab becomes one blank and the line break stays, so the text keeps its length.
    QTest::newRow("tabs not wanted") << false << true << false << "one two\n three";
    QTest::newRow("tabs not wanted, no handler") << false << false << false << "one two\n three";
    QTest::newRow("tabs not wanted, from a stream") << false << true << true << "one two\n three";
}

void tst__dWPRichText::tabsAfterLoad()
{
    QFETCH(bool, wantTabs);
    QFETCH(bool, handler);
    QFETCH(bool, byStream);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("tabs.txt"), "one\ttwo\n\tthree");
    TdWPRichText edit;
    edit.SetWantTabs(wantTabs);
    int fired = 0;
    QString textSeen;
    if (handler)
        edit.AfterLoadText = [&](QObject *sender) {
            // A failed comparison leaves only the lambda. The counter then stays at 0, so the
            // check of fired below fails as well.
            QCOMPARE(sender, &edit);
            textSeen = edit.document()->toPlainText();
            ++fired;
        };
    // The base control's event stays with the control, whatever is assigned to this one.
    QVERIFY(edit.TWPRichText::AfterLoadText);
    if (byStream) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(edit.LoadFromStream(&f, QStringLiteral("ANSI"), true));
    } else {
        QVERIFY(edit.LoadFromFile(path, true, QStringLiteral("ANSI")));
    }
    QCOMPARE(edit.document()->toPlainText(), expected);
    QCOMPARE(fired, handler ? 1 : 0);
    if (handler)
        QCOMPARE(textSeen, expected); // the blanks are in place when the event fires
    QVERIFY(!edit.Modified());
}

void tst__dWPRichText::reformatOnlyWhenModified_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("reformats");
    QTest::newRow("unmodified to a stream") << false << false << 0;
    QTest::newRow("modified to a stream") << true << false << 1;
    QTest::newRow("unmodified to a file") << false << true << 0;
    QTest::newRow("modified to a file") << true << true << 1;
}

void tst__dWPRichText::reformatOnlyWhenModified()
{
    QFETCH(bool, modified);
    QFETCH(bool, toFile);
    QFETCH(int, reformats);
    QTemporaryDir dir;
    CountingRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("text"));
    edit.SetModified(modified);
    // Zeroed last, so that calls made while inserting the text or setting the flag do not count
    // towards the save.
    edit.reformats = 0;
    if (toFile) {
        QVERIFY(edit.SaveToFile(dir.filePath(QStringLiteral("out.htm")), false, QStringLiteral("HTML")));
    } else {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(edit.SaveToStream(&buffer, QStringLiteral("HTML")));
        QVERIFY(buffer.data().contains("text"));
    }
    QCOMPARE(edit.reformats, reformats);
}

void tst__dWPRichText::resultsPassedThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("result");
    QTest::newRow("file, good") << "file" << true;
    QTest::newRow("file, missing") << "missing" << false;
    QTest::newRow("file, unknown format") << "badformat" << false;
    QTest::newRow("stream, good") << "stream" << true;
    QTest::newRow("stream, unreadable") << "closedstream" << false;
}

void tst__dWPRichText::resultsPassedThrough()
{
    QFETCH(QString, kind);
    QFETCH(bool, result);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("in.txt"), "hello");
    CountingRichText edit;
    bool got = false;
    if (kind == QLatin1String("file"))
        got = edit.LoadFromFile(path, true, QStringLiteral("ANSI"));
    else if (kind == QLatin1String("missing"))
        got = edit.LoadFromFile(dir.filePath(QStringLiteral("none.txt")), true, QStringLiteral("ANSI"));
    else if (kind == QLatin1String("badformat"))
        got = edit.LoadFromFile(path, true, QStringLiteral("NO-SUCH-FORMAT"));
    else {
        // For closedstream the file stays unopened, so the load receives a device it cannot read
        // and has to report false.
        QFile f(path);
        if (kind == QLatin1String("stream"))
            QVERIFY(f.open(QIODevice::ReadOnly));
        got = edit.LoadFromStream(&f, QStringLiteral("ANSI"), true);
    }
    QCOMPARE(got, result);
    // The reformatting runs once after every load, whatever its result.
    QCOMPARE(edit.reformats, 1);
}

void tst__dWPRichText::loadLaysTheTextOutOnce_data()
{
    QTest::addColumn<bool>("pageLayout");
    QTest::addColumn<bool>("byStream");
    QTest::newRow("page layout, file") << true << false;
    QTest::newRow("page layout, stream") << true << true;
    QTest::newRow("normal view, file") << false << false;
}

// Loading reformats, and the load's layout is the only one: the reformat finds it under way.
void tst__dWPRichText::loadLaysTheTextOutOnce()
{
    QFETCH(bool, pageLayout);
    QFETCH(bool, byStream);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray png = pngData(image);
    // The RTF holds a left margin of 1200, 300 numbered paragraphs to fill several pages, and the
    // PNG in hexadecimal as the last paragraph. With the picture at the end, a layout has to pass
    // through all the text before it asks for the size.
    QByteArray rtf = "{\\rtf1\\ansi\\margl1200 ";
    for (int i = 0; i < 300; ++i)
        rtf += "\\pard Line " + QByteArray::number(i) + " of a text long enough for a few pages.\\par\n";
    rtf += "\\pard {\\pict\\pngblip\\picw4\\pich4 " + png.toHex() + "}\\par}";
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("long.rtf"), rtf);
    TdWPRichText edit;
    edit.resize(700, 500);
    if (pageLayout) {
        edit.SetWordWrap(false);
        edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    } else {
        // In the normal view the text wraps at the window: a window that takes its size or
        // a scroll bar that appears with the long text lays the text out again, which is no
        // part of the load.
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
    }
    PictureSizeCounter counter;
    // From here on this object sizes the pictures in place of the layout's own handler. It is
    // registered before the load so that the load's layout is counted.
    edit.document()->documentLayout()->registerHandler(QTextFormat::ImageObject, &counter);
    if (byStream) {
        QBuffer buffer(&rtf);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true));
    } else {
        QVERIFY(edit.LoadFromFile(path, true, QStringLiteral("RTF")));
    }
    // The page count and the document size are asked for, and pending events run, before the
    // counter is read. A second layout that was merely postponed would then show as 2 rather than
    // slip past.
    edit.PageCount();
    edit.document()->documentLayout()->documentSize();
    QVERIFY(edit.LayoutComplete());
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 1);
    // This is the \margl value written into the RTF above, so the header was read along with the
    // text.
    QCOMPARE(edit.Header().LeftMargin, 1200);
}

// QTEST_MAIN builds the QApplication the widgets need. The .moc include follows because the
// Q_OBJECT classes are declared in this source file.
QTEST_MAIN(tst__dWPRichText)
#include "tst__dWPRichText.moc"
