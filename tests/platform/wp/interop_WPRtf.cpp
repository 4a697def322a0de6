// Interoperability: our RTF output of a few fixtures, converted to text by an
// independent word processor running headless, gives the same words as our document;
// and its RTF output of our files, read by us, gives them too. Each fixture, read by the
// rich-text control and saved again, reads the same in that word processor as the file as
// it came: the same text, and the same list numbers, table cells, paragraph formats,
// fonts, font sizes, highlights and page setup, the same bookmarks, the same Western,
// East Asian and complex-script fonts, and the same pages as PDF (their count and text
// with headers, footers and footnotes). Placed pictures stand where the file put them in
// that word processor's reading of our copy, and pictures placed in the control stand where
// the control draws them.
#include "PngData.h"
#include "WPDocument.h"
#include "WPPlacedPictures.h"
#include "WPRichText.h"
#include "WPRtf.h"
#include "WPTableDlg.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

using namespace wp;

namespace {

// Words of a text; list labels and object characters are not compared.
QStringList words(const QString &text)
{
    static const QRegularExpression label(
        QStringLiteral("^(\\d+[.)]|[a-z][.)]|[ivx]+[.)]|[\\x{2022}\\x{F0B7}\\x{25AA}o\\-*])$"));
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString t = text;
    t.remove(QChar::ObjectReplacementCharacter);
    t.remove(QChar(0xFEFF));
    QStringList out;
    for (const QString &w : t.split(space, Qt::SkipEmptyParts))
        if (!label.match(w).hasMatch())
            out.append(w);
    return out;
}

// The pages of a PDF: their count and text, headers, footers, page numbers and footnotes
// included, one trimmed line each.
QString pagesOf(const QString &pdf)
{
    QProcess info, text;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!info.waitForFinished(60000) || !text.waitForFinished(60000))
        return QStringLiteral("<no pdfinfo or pdftotext for %1>").arg(pdf);
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)"), QRegularExpression::MultilineOption);
    QStringList out{
        QStringLiteral("pages ") + pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1)};
    for (const QString &line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out.append(line.simplified());
    return out.join(QLatin1Char('\n'));
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QChar(0xFEFF));
    return text;
}

// What of the HTML export is compared: the page rule, the lists with their kinds and
// starts, the tables' rows and cells with their spans, the paragraphs' alignment and
// indents, and the fonts, font sizes and highlights, in document order.
QStringList layoutOf(const QString &html)
{
    static const QRegularExpression page(QStringLiteral("@page\\s*\\{[^}]*\\}"));
    static const QRegularExpression tags(QStringLiteral(
        "<(/?(?:ol|ul|li|table|tr|td|th|p|h[1-6]))\\b([^>]*)>|face=\"([^\"]*)\"|font-family:\\s*([^;\"]*)"
        "|font-size:\\s*([^;\"]*)|background:\\s*([^;\"]*)"));
    static const QRegularExpression cellAttributes(QStringLiteral("\\b(colspan|rowspan)=\"?([^\"\\s>]*)"));
    static const QRegularExpression listAttributes(QStringLiteral("\\b(type|start)=\"?([^\"\\s>]*)"));
    static const QRegularExpression paragraphAttributes(
        QStringLiteral("\\b(align)=\"?([^\"\\s>]*)|\\b(margin-left|margin-right|text-indent):\\s*([^;\"]*)"));
    QStringList out;
    const QRegularExpressionMatch p = page.match(html);
    out.append(p.hasMatch() ? p.captured(0).simplified() : QStringLiteral("no @page"));
    const qsizetype bodyStart = html.indexOf(QStringLiteral("<body"));
    for (auto it = tags.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            QString tag = m.captured(1);
            if (tag == QLatin1String("ol") || tag == QLatin1String("ul"))
                for (auto a = listAttributes.globalMatch(m.captured(2)); a.hasNext();) {
                    const QRegularExpressionMatch am = a.next();
                    tag += QLatin1Char(' ') + am.captured(1) + QLatin1Char('=') + am.captured(2);
                }
            if (tag == QLatin1String("td") || tag == QLatin1String("th"))
                for (auto a = cellAttributes.globalMatch(m.captured(2)); a.hasNext();) {
                    const QRegularExpressionMatch am = a.next();
                    tag += QLatin1Char(' ') + am.captured(1) + QLatin1Char('=') + am.captured(2);
                }
            if (tag == QLatin1String("p") || (tag.size() == 2 && tag.startsWith(QLatin1Char('h'))))
                for (auto a = paragraphAttributes.globalMatch(m.captured(2)); a.hasNext();) {
                    const QRegularExpressionMatch am = a.next();
                    tag += QLatin1Char(' ') + am.captured(1) + am.captured(3) + QLatin1Char('=') +
                           (am.captured(2) + am.captured(4)).trimmed();
                }
            out.append(tag);
        } else if (!m.captured(5).isEmpty()) {
            if (m.capturedStart() > bodyStart) // the text's, not the style sheet's defaults
                out.append(QStringLiteral("size ") + m.captured(5).trimmed());
        } else if (!m.captured(6).isEmpty()) {
            if (m.capturedStart() > bodyStart)
                out.append(QStringLiteral("background ") + m.captured(6).trimmed());
        } else {
            // A font named again for the next run is no change.
            const QString font = QStringLiteral("font ") + (m.captured(3) + m.captured(4)).trimmed();
            if (out.isEmpty() || out.last() != font)
                out.append(font);
        }
    }
    return out;
}

// The pictures of a PDF file: page (1-based) and box in points, as pdftohtml reads them.
struct ImageBox
{
    int page = 0;
    QRectF box;
};

QList<ImageBox> imageBoxes(const QString &pdf, QString *error)
{
    QList<ImageBox> boxes;
    const QString pdftohtml = QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
    if (pdftohtml.isEmpty()) {
        *error = QStringLiteral("pdftohtml (poppler-utils) is needed");
        return boxes;
    }
    QProcess proc;
    proc.setWorkingDirectory(QFileInfo(pdf).absolutePath()); // it writes the pictures there
    proc.start(pdftohtml, {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-q"),
                              QStringLiteral("-zoom"), QStringLiteral("1"), pdf});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0) {
        *error = QStringLiteral("pdftohtml failed on ") + pdf;
        return boxes;
    }
    static const QRegularExpression item(QStringLiteral(
        "<page number=\"(\\d+)\"|<image top=\"(-?\\d+)\" left=\"(-?\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\""));
    int page = 0;
    for (auto it = item.globalMatch(QString::fromUtf8(proc.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty())
            page = m.captured(1).toInt();
        else
            boxes.append({page, QRectF(m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4).toDouble(),
                                    m.captured(5).toDouble())});
    }
    return boxes;
}

// A text of a few pages with two pictures placed in the control: one kept where it stood in
// its line and then placed on the page, one moved to a place on the second page.
void placeInControl(TWPRichText &edit, QList<ImageBox> *drawn)
{
    edit.resize(900, 1000);
    edit.SetZoomMode(WPZoom::PageLayout);
    QTextCursor c(edit.document());
    for (int i = 0; i < 40; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(QStringLiteral("Paragraph %1 of the placed pictures, with enough words to run over a few lines "
                                    "of the page so that the text flows around the pictures beside it.")
                         .arg(i + 1));
    }
    const QColor colours[] = {Qt::red, Qt::darkGreen};
    for (int n = 0; n < 2; ++n) {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(colours[n]);
        wp::WPPicture pic;
        pic.kind = wp::PictureKind::Png;
        pic.data = pngData(image);
        pic.sourceWidth = 16;
        pic.sourceHeight = 12;
        pic.goalWidthTwips = 2400;
        pic.goalHeightTwips = 1800;
        QTextCursor at(edit.document()->findBlockByNumber(n == 0 ? 3 : 30));
        at.movePosition(QTextCursor::NextWord);
        edit.RTFData()->insertPicture(at, pic);
        const int anchor = at.position() - 1;
        c.setPosition(anchor);
        c.setPosition(anchor + 1, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        const int id = edit.SelectedObject()->PictureId();
        edit.SelectedObject()->SetWrap(wp::wpwrBoth);
        edit.SelectedObject()->SetPositionMode(wp::wpotPage);
        // The anchor may have moved to the line the picture begins beside.
        auto placed = [&] {
            for (const TWPPlacedPicture &p : edit.placedPictures()->pictures())
                if (p.PictureId == id)
                    return p;
            return TWPPlacedPicture();
        };
        QVERIFY(placed().PictureId == id);
        if (n == 1) {
            const TWPPlacedPicture p = placed();
            QVERIFY(p.Page > 0);
            QVERIFY(edit.placedPictures()->moveTo(
                p.Anchor, edit.pageModel()->paperRect(p.Page).topLeft() + QPointF(300, 500)));
        }
        const TWPPlacedPicture p = placed();
        // Layout pixels are 96 an inch, points 72.
        const QRectF onPaper = p.Rect.translated(-edit.pageModel()->paperRect(p.Page).topLeft());
        drawn->append({p.Page + 1, QRectF(onPaper.topLeft() * 0.75, onPaper.size() * 0.75)});
    }
}

bool sameBoxes(const QList<ImageBox> &a, const QList<ImageBox> &b, QString *why)
{
    // Within a millimetre.
    constexpr qreal Millimetre = 72 / 25.4;
    if (a.size() != b.size()) {
        *why = QStringLiteral("%1 pictures against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        const QRectF &x = a[i].box, &y = b[i].box;
        if (a[i].page != b[i].page || std::abs(x.left() - y.left()) > Millimetre ||
            std::abs(x.top() - y.top()) > Millimetre || std::abs(x.width() - y.width()) > Millimetre ||
            std::abs(x.height() - y.height()) > Millimetre) {
            QDebug(why) << "picture" << i << "on page" << a[i].page << x << "against page" << b[i].page << y;
            return false;
        }
    }
    return true;
}

// The fonts of a flat OpenDocument file: the fonts it declares, and the Western, East Asian
// and complex-script fonts its styles use, each once, sorted.
QStringList fontsOf(const QString &fodt)
{
    static const QRegularExpression declared(QStringLiteral("<style:font-face\\b[^>]*\\bstyle:name=\"([^\"]*)\""));
    static const QRegularExpression used(QStringLiteral("\\bstyle:(font-name(?:-asian|-complex)?)=\"([^\"]*)\""));
    QStringList out;
    for (auto it = declared.globalMatch(fodt); it.hasNext();)
        out.append(QStringLiteral("declared ") + it.next().captured(1));
    for (auto it = used.globalMatch(fodt); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append(m.captured(1) + QLatin1Char(' ') + m.captured(2));
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

// How a flat OpenDocument file's tables stand and pad their cells: each table's indent and
// each cell style's padding, in document order.
QStringList tableSpacingOf(const QString &fodt)
{
    static const QRegularExpression element(QStringLiteral("<style:(table|table-cell)-properties\\b([^>]*)>"));
    static const QRegularExpression spacing(QStringLiteral("\\b(fo:margin-left|fo:padding(?:-[a-z]+)?)=\"([^\"]*)\""));
    QStringList out;
    for (auto it = element.globalMatch(fodt); it.hasNext();) {
        const QRegularExpressionMatch e = it.next();
        for (auto a = spacing.globalMatch(e.captured(2)); a.hasNext();) {
            const QRegularExpressionMatch m = a.next();
            out.append(e.captured(1) + QLatin1Char(' ') + m.captured(1) + QLatin1Char('=') + m.captured(2));
        }
    }
    return out;
}

// The bookmarks of a flat OpenDocument file, in document order: points, starts and ends.
QStringList bookmarksOf(const QString &fodt)
{
    static const QRegularExpression mark(
        QStringLiteral("<text:(bookmark(?:-start|-end)?)\\b[^>]*\\btext:name=\"([^\"]*)\""));
    QStringList out;
    for (auto it = mark.globalMatch(fodt); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append(m.captured(1) + QLatin1Char(' ') + m.captured(2));
    }
    return out;
}

} // namespace

class tst_WPRtfInterop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameText_data();
    void sameText();
    void readsTheSame_data();
    void readsTheSame();
    void editorDocumentsReadTheSame_data();
    void editorDocumentsReadTheSame();
    void placedPicturesStay_data();
    void placedPicturesStay();
    void placedInControl();

private:
    QString m_soffice;
    QTemporaryDir m_dir;
    QHash<QString, QString> m_converted; // fixture -> converted text
    QHash<QString, QString> m_ours;
    QHash<QString, QString> m_readBack; // fixture -> our reading of the other side's RTF
    QStringList m_placed;               // fixtures with placed pictures
    QList<ImageBox> m_drawn;            // the pictures placed in the control, where it draws them
};

void tst_WPRtfInterop::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        QSKIP("soffice is not installed");
    QVERIFY(m_dir.isValid());
    const QDir fixtures(QStringLiteral(QN_TEST_DATA_DIR "/interop"));
    QStringList written, originals, saved;
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("orig")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("ours")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("control")));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        WPDocument doc;
        QVERIFY(doc.loadFromFile(fixtures.filePath(name), QStringLiteral("RTF")));
        const QString out = m_dir.filePath(name);
        QVERIFY(doc.saveToFile(out, QStringLiteral("RTF")));
        m_ours.insert(name, doc.textDocument()->toPlainText());
        written.append(out);
        // The file as it came, and our copy saved by the rich-text control.
        const QString original = m_dir.filePath(QStringLiteral("orig/") + name);
        QVERIFY(QFile::copy(fixtures.filePath(name), original));
        originals.append(original);
        TWPRichText edit;
        QVERIFY(edit.LoadFromFile(fixtures.filePath(name), true, QStringLiteral("RTF")));
        const QString copy = m_dir.filePath(QStringLiteral("ours/") + name);
        QVERIFY(edit.SaveToFile(copy, false, QStringLiteral("RTF")));
        saved.append(copy);
        const auto &pictures = edit.RTFData()->pictures();
        if (std::any_of(
                pictures.cbegin(), pictures.cend(), [](const wp::WPPicture &p) { return p.position != wp::wpotChar; }))
            m_placed.append(name);
    }
    QVERIFY(!written.isEmpty());
    QVERIFY(!m_placed.isEmpty());
    TWPRichText control;
    placeInControl(control, &m_drawn);
    const QString placedHere = m_dir.filePath(QStringLiteral("control/placed_in_control.rtf"));
    QVERIFY(control.SaveToFile(placedHere, false, QStringLiteral("RTF")));
    // The conversions run side by side, each with a profile of its own so that nothing is
    // shared with a user's installation, another conversion or another test run.
    struct Conversion
    {
        QStringList files;
        QString filter;
        QString outDir;
    };
    const QList<Conversion> conversions{
        {written, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")},
        {written, QStringLiteral("rtf"), QStringLiteral("rtf")}, // its RTF of our files, read by us
        {originals, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("orig-txt")},
        {originals, QStringLiteral("html"), QStringLiteral("orig-html")},
        {saved, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("ours-txt")},
        {saved, QStringLiteral("html"), QStringLiteral("ours-html")},
        {originals, QStringLiteral("pdf"), QStringLiteral("orig-pdf")},
        {saved + QStringList{placedHere}, QStringLiteral("pdf"), QStringLiteral("ours-pdf")},
        {originals, QStringLiteral("fodt"), QStringLiteral("orig-fodt")},
        {saved, QStringLiteral("fodt"), QStringLiteral("ours-fodt")},
    };
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < conversions.size(); ++i) {
        const Conversion &c = conversions[i];
        QStringList args{
            QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile%1").arg(i)),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), c.filter,
            QStringLiteral("--outdir"), m_dir.filePath(c.outDir)};
        args += c.files;
        auto proc = std::make_unique<QProcess>();
        proc->setWorkingDirectory(m_dir.path());
        proc->start(m_soffice, args);
        procs.push_back(std::move(proc));
    }
    for (auto &proc : procs)
        QVERIFY(proc->waitForFinished(600000));
    for (const QString &name : m_ours.keys()) {
        QFile txt(m_dir.filePath(QStringLiteral("txt/") + QFileInfo(name).completeBaseName() + QStringLiteral(".txt")));
        QVERIFY2(txt.open(QIODevice::ReadOnly), qPrintable(procs[0]->readAllStandardError()));
        m_converted.insert(name, QString::fromUtf8(txt.readAll()));
        WPDocument back;
        QVERIFY(back.loadFromFile(m_dir.filePath(QStringLiteral("rtf/") + name), QStringLiteral("RTF")));
        m_readBack.insert(name, back.textDocument()->toPlainText());
    }
}

void tst_WPRtfInterop::sameText_data()
{
    QTest::addColumn<QString>("name");
    // Files whose text the other word processor shows otherwise than the document holds
    // it (footnote numbers, results of fields it works out itself) are compared with its
    // reading of the file as it came instead, in readsTheSame.
    // So are the reduced cases whose point is how the other word processor shows the file:
    // numbers without a period, footnote numbers, text in a positioned frame.
    const QStringList shownOtherwise{QStringLiteral("footnote_comment.rtf"), QStringLiteral("locked_date_field.rtf"),
        QStringLiteral("04a-pn-number-without-period.rtf"), QStringLiteral("11-ftnstart-footnote-number.rtf"),
        QStringLiteral("12-highlight-in-pvpara-frame.rtf")};
    for (const QString &name :
        QDir(QStringLiteral(QN_TEST_DATA_DIR "/interop")).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        if (!shownOtherwise.contains(name))
            QTest::newRow(qPrintable(name)) << name;
}

void tst_WPRtfInterop::sameText()
{
    QFETCH(QString, name);
    QVERIFY(m_converted.contains(name));
    // A fixture that reads as next to nothing would prove nothing; the reduced cases,
    // named by their number, are small on purpose.
    if (!name.front().isDigit())
        QVERIFY(words(m_ours.value(name)).size() > 10);
    QCOMPARE(words(m_converted.value(name)), words(m_ours.value(name)));
    QCOMPARE(words(m_readBack.value(name)), words(m_ours.value(name)));
}

void tst_WPRtfInterop::readsTheSame_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name :
        QDir(QStringLiteral(QN_TEST_DATA_DIR "/interop")).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_WPRtfInterop::readsTheSame()
{
    QFETCH(QString, name);
    const QString base = QFileInfo(name).completeBaseName();
    const QString original = readText(m_dir.filePath(QStringLiteral("orig-txt/") + base + QStringLiteral(".txt")));
    const QString ours = readText(m_dir.filePath(QStringLiteral("ours-txt/") + base + QStringLiteral(".txt")));
    QCOMPARE(ours, original);
    const QString originalHtml =
        readText(m_dir.filePath(QStringLiteral("orig-html/") + base + QStringLiteral(".html")));
    const QString oursHtml = readText(m_dir.filePath(QStringLiteral("ours-html/") + base + QStringLiteral(".html")));
    QCOMPARE(layoutOf(oursHtml), layoutOf(originalHtml));
    const QString originalFodt =
        readText(m_dir.filePath(QStringLiteral("orig-fodt/") + base + QStringLiteral(".fodt")));
    const QString oursFodt = readText(m_dir.filePath(QStringLiteral("ours-fodt/") + base + QStringLiteral(".fodt")));
    QCOMPARE(bookmarksOf(oursFodt), bookmarksOf(originalFodt));
    // LibreOffice pads the cells of the nested table with the outer row's \trpaddl, which
    // the nested row's own \trowd resets; the copy gives them what the editor shows (none).
    if (name == QLatin1String("nested_tables.rtf"))
        QEXPECT_FAIL("", "the nested table's cells take the outer row's padding in LibreOffice", Continue);
    QCOMPARE(tableSpacingOf(oursFodt), tableSpacingOf(originalFodt));
    QCOMPARE(fontsOf(oursFodt), fontsOf(originalFodt));
    QCOMPARE(pagesOf(m_dir.filePath(QStringLiteral("ours-pdf/") + base + QStringLiteral(".pdf"))),
        pagesOf(m_dir.filePath(QStringLiteral("orig-pdf/") + base + QStringLiteral(".pdf"))));
}

// Documents made in the editor, saved as RTF: the other word processor shows what the
// editor shows.
void tst_WPRtfInterop::editorDocumentsReadTheSame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("table made in the editor has cell borders") << QStringLiteral("borders");
    QTest::newRow("body text keeps the editor's size") << QStringLiteral("size");
    QTest::newRow("no paragraph before a table") << QStringLiteral("before table");
}

void tst_WPRtfInterop::editorDocumentsReadTheSame()
{
    QFETCH(QString, kind);
    TWPRichText editor;
    editor.resize(600, 400);
    QTextCursor c(editor.document());
    c.insertText(QStringLiteral("Vorher"));
    editor.setTextCursor(c);
    TWPTableDlg dialog;
    dialog.SetEditBox(&editor);
    dialog.InsertTable(2, 3, 0, true);
    QTextCursor cell = editor.textCursor();
    cell.insertText(QStringLiteral("Zelle"));
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("Nachher"));
    const qreal shownSize = QFontInfo(editor.document()->defaultFont()).pointSizeF();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("editor.rtf"));
    QVERIFY(editor.SaveToFile(file, false, QStringLiteral("RTF")));
    QProcess convert;
    convert.setWorkingDirectory(dir.path());
    convert.start(
        m_soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                       QStringLiteral("html"), QStringLiteral("--outdir"), dir.path(), file});
    QVERIFY(convert.waitForFinished(300000));
    const QString html = readText(dir.filePath(QStringLiteral("editor.html")));
    const QString body = html.mid(html.indexOf(QStringLiteral("<body")));
    if (kind == QLatin1String("borders")) {
        // Every cell shows its four borders.
        static const QRegularExpression cellTag(QStringLiteral("<td[^>]*>"));
        int cells = 0;
        for (auto it = cellTag.globalMatch(body); it.hasNext(); ++cells) {
            const QString tag = it.next().captured(0);
            QVERIFY2(!tag.contains(QStringLiteral("border: none")), qPrintable(tag));
            QVERIFY2(tag.contains(QStringLiteral("border")), qPrintable(tag));
        }
        QCOMPARE(cells, 6);
    } else if (kind == QLatin1String("size")) {
        // The other word processor writes a size only where it is not its default of 12 pt.
        static const QRegularExpression size(QStringLiteral("font-size: ([0-9.]+)pt"));
        const QRegularExpressionMatch m = size.match(body);
        const qreal read = m.hasMatch() ? m.captured(1).toDouble() : 12.0;
        QCOMPARE(qRound(read * 2), qRound(shownSize * 2));
    } else {
        const qsizetype before = body.indexOf(QStringLiteral("Vorher"));
        const qsizetype table = body.indexOf(QStringLiteral("<table"));
        QVERIFY(before >= 0 && table > before);
        QVERIFY2(!body.mid(before, table - before).contains(QStringLiteral("<p")), qPrintable(body.left(2000)));
    }
}

void tst_WPRtfInterop::placedPicturesStay_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : std::as_const(m_placed))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_WPRtfInterop::placedPicturesStay()
{
    // The other word processor puts the pictures of our copy where it puts those of the file.
    QFETCH(QString, name);
    const QString pdf = QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
    QString error;
    const QList<ImageBox> original = imageBoxes(m_dir.filePath(QStringLiteral("orig-pdf/") + pdf), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<ImageBox> ours = imageBoxes(m_dir.filePath(QStringLiteral("ours-pdf/") + pdf), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!original.isEmpty());
    QString why;
    QVERIFY2(sameBoxes(ours, original, &why), qPrintable(why));
}

void tst_WPRtfInterop::placedInControl()
{
    // Pictures placed in the control stand in the other word processor where the control draws them.
    QString error;
    const QList<ImageBox> read = imageBoxes(m_dir.filePath(QStringLiteral("ours-pdf/placed_in_control.pdf")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QString why;
    QVERIFY2(sameBoxes(read, m_drawn, &why), qPrintable(why));
}

QTEST_MAIN(tst_WPRtfInterop)
#include "interop_WPRtf.moc"
