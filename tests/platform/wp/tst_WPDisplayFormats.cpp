/*
 * Checks how the rich text editor draws hidden text, field markers and hyperlinks, on screen and
 * on paper. Most checks go by pixels: an editor is shown at a fixed size, its viewport is grabbed,
 * and the image is compared with that of a reference document or searched for red and blue dots.
 * For paper, the page model either draws a page into an image or prints a PDF that an outside
 * program turns into one. The helpers at the top do this work, and the tests rely on the strong
 * red and blue that shownEditor sets for markers and links.
 */
#include "WPDisplayFormats.h"
#include "WPRichText.h"
#include "WPTestDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QtMath>

#include <functional>
#include <memory>

namespace {

// An A4 document in DejaVu Sans at 11 points with the editor window's margins.
QByteArray rtfOf(const QByteArray &body)
{
    // RTF counts lengths in twips, 1440 to the inch, and font sizes in half points, so fs22 gives
    // 11 points. The body goes in after these settings and may itself begin with a header group.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
           "\\paperw11906\\paperh16838\\margl1882\\margr1882\\margt1440\\margb1440\\fs22 " +
           body + "}";
}

QByteArray paragraphs(int from, int count)
{
    QByteArray out;
    // The size depends on the paragraph's number alone: 25 for 0, 32 for 1, 53 for 4, and 30 for
    // 5, where the remainder wraps round. So numbers 0 to 24 followed by 25 to 49 give the same
    // bytes as one run of 50.
    for (int i = from; i < from + count; ++i)
        out += "\\pard " + WPTestDocuments::paragraphText(i, 25 + (i * 7) % 30).toLatin1() + "\\par\n";
    return out;
}

bool load(TWPRichText &edit, const QByteArray &rtf)
{
    // QBuffer wants a byte array it could write to, so it gets a local copy, which has to live
    // until the load is done.
    QByteArray data = rtf;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true);
}

// An editor as the editor window sets its looks up, shown in a view mode and without the focus
// (so without a caret), its text laid out to the end.
std::unique_ptr<TWPRichText> shownEditor(const QByteArray &rtf, int mode)
{
    // The caller owns the editor. A failed load or a window that doesn't appear gives nullptr, so
    // tests check the result before they use it.
    auto edit = std::make_unique<TWPRichText>();
    edit->setFocusPolicy(Qt::NoFocus);
    // The same size for every editor, as images of different sizes can't be compared dot by dot.
    edit->resize(760, 560);
    // Pure red for the field markers, which is what reddish looks for. The link's usual blue and
    // its hot red below serve the same purpose.
    edit->InsertPointAttr().TextColor = Qt::red;
    TWPTextStyleAttr &link = edit->HyperlinkTextAttr();
    link.Underline = true;
    link.UseUnderlineColor = true;
    link.UnderlineColor = Qt::blue;
    link.HotStyleIsActive = true;
    link.HotTextColor = Qt::red;
    link.HotUnderlineColor = Qt::red;
    // Hides the text that carries the hidden attribute. It is set before the load, so the text is
    // laid out without it from the start.
    edit->HiddenTextAttr().Hidden = true;
    if (!load(*edit, rtf))
        return nullptr;
    edit->SetZoomMode(mode);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
        return nullptr;
    // Called for its effect only; the number is dropped.
    edit->pageModel()->pageCount(); // the rest of the text laid out
    // Lets the event loop run, so that pending paints are done before a test grabs the viewport.
    QTest::qWait(20);
    return edit;
}

// A page as the printer gets it, at the layout's 96 dots per inch.
QImage printedPage(const TWPPageModel *model, int page)
{
    // Rounded up so that a fractional size doesn't cut off the edge: at 15 twips to the dot, 11906
    // by 16838 twips are about 793.7 by 1122.5 dots, which takes 794 by 1123.
    QImage image(qCeil(model->paperWidth()), qCeil(model->paperHeight()), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it needs the fill before two pages can be compared.
    image.fill(Qt::white);
    QPainter painter(&image);
    model->drawPage(&painter, page, TWPPageModel::DrawBody | TWPPageModel::DrawHeaderFooter);
    // Ended by hand because the image is returned while the painter is still in scope.
    painter.end();
    return image;
}

int pixelsWhere(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &test)
{
    int n = 0;
    // The area is cut to the image, so a caller may pass a rectangle far larger than the page to
    // mean all of it.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// Colours that red or blue clearly dominates, also where a thin line is blended into the paper.
bool reddish(const QColor &c)
{
    // Red has to lead both other channels by more than 60. Red blended half into white, about
    // (255, 128, 128), leads by 127 and counts; black, white and grey lead by 0 and don't.
    return c.red() - std::max(c.green(), c.blue()) > 60;
}

bool bluish(const QColor &c)
{
    // The same lead for blue. No colour can pass both tests, so a dot is never counted as red and
    // blue at once.
    return c.blue() - std::max(c.red(), c.green()) > 60;
}

int differingPixels(const QImage &a, const QImage &b)
{
    // Images of different size give -1, which makes a comparison with 0 fail instead of passing on
    // the shared part.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Prints the pages to PDF and rasterises the first one with pdftoppm at 72 dots per inch.
QImage printedPdfPage(const TWPPageModel *model, QString *error)
{
    // Without the program the error text is set and a null image comes back. Callers look at the
    // error first, so the test then fails with that text and isn't skipped.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        *error = QStringLiteral("pdftoppm (poppler-utils) is needed");
        return QImage();
    }
    // The directory and the files in it are removed when this function returns.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    if (!model->print(&printer)) {
        *error = QStringLiteral("printing failed");
        return QImage();
    }
    QProcess p;
    // With -singlefile only one page is written, and its name gets no page number: the output name
    // "page" becomes page.png, which is the name read below.
    p.start(
        pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      dir.filePath(QStringLiteral("page.pdf")), dir.filePath(QStringLiteral("page"))});
    // Also false when the program couldn't be started. The limit is one minute.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QStringLiteral("pdftoppm failed");
        return QImage();
    }
    // QImage reads the file into memory here, before the temporary directory goes away.
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// Where a text position is drawn in the viewport.
QRect caretAt(TWPRichText &edit, int position)
{
    // The caret has to be moved to learn the place, so the cursor is kept with its selection and
    // put back afterwards.
    const QTextCursor kept = edit.textCursor();
    edit.SetCPPosition(position);
    const QRect r = edit.cursorRect();
    edit.setTextCursor(kept);
    return r;
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data has set
// up. Each run builds its own editors, so rows don't affect one another.
class tst_WPDisplayFormats : public QObject
{
    Q_OBJECT

private slots:
    void hiddenTextIsNotShownNorPrinted_data();
    void hiddenTextIsNotShownNorPrinted();
    void hidingFollowsEdits();
    void hiddenTextIsKept_data();
    void hiddenTextIsKept();
    void caretStepsOverHiddenText_data();
    void caretStepsOverHiddenText();
    void fieldMarkers_data();
    void fieldMarkers();
    void hotHyperlink_data();
    void hotHyperlink();
};

void tst_WPDisplayFormats::hiddenTextIsNotShownNorPrinted_data()
{
    QTest::addColumn<QByteArray>("withHidden");
    QTest::addColumn<QByteArray>("without");
    QTest::addColumn<QStringList>("hiddenWords");
    // Paragraph number 90, which is why the row that uses it looks for the word P90.
    const QByteArray longHidden = WPTestDocuments::paragraphText(90, 120).toLatin1();
    // Each entry pairs a text with the same text after its hidden parts are cut out, and names
    // words that occur in the hidden parts only. In "paragraphs over pages" the hidden paragraphs
    // are 100 to 144, and the words come from the first, an inner and the last one. The mid(6, 60)
    // calls skip the six characters of "\pard ", so that the text can run on within one paragraph.
    const struct
    {
        const char *name;
        QByteArray withHidden, without;
        QStringList hiddenWords;
    } texts[] = {
        {"run in a line", "\\pard Before {\\v HIDDENRUN words }after.\\par", "\\pard Before after.\\par",
            {"HIDDENRUN"}},
        {"run longer than a line",
            "\\pard " + paragraphs(1, 1).mid(6, 60) + "{\\v HIDDENRUN " + longHidden + "} tail of the line\\par",
            "\\pard " + paragraphs(1, 1).mid(6, 60) + " tail of the line\\par", {"HIDDENRUN", "P90"}},
        {"whole paragraphs", "\\pard First\\par{\\v HIDDENPARA one\\par HIDDENPARA two\\par}\\pard Last\\par",
            "\\pard First\\par\\pard Last\\par", {"HIDDENPARA"}},
        {"paragraphs over pages", paragraphs(0, 25) + "{\\v " + paragraphs(100, 45) + "}" + paragraphs(25, 25),
            paragraphs(0, 25) + paragraphs(25, 25), {"P100", "P120", "P144"}},
        {"page field in hidden text",
            "\\pard Text {\\v HIDDENFIELD page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} }end\\par",
            "\\pard Text end\\par", {"HIDDENFIELD"}},
        {"table cell",
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl A{\\v HIDDENCELL}B\\cell\\pard\\intbl C\\cell\\row\\pard "
            "After\\par",
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl AB\\cell\\pard\\intbl C\\cell\\row\\pard After\\par",
            {"HIDDENCELL"}},
        {"header", "{\\header \\pard Head {\\v HIDDENHEAD }line\\par}\\pard Body\\par",
            "{\\header \\pard Head line\\par}\\pard Body\\par", {"HIDDENHEAD"}},
    };
    const struct
    {
        const char *name;
        int mode;
    } modes[] = {{"normal", WPZoom::Normal}, {"page layout", WPZoom::PageLayout}, {"double page", WPZoom::DoublePage}};
    QTest::addColumn<int>("mode");
    // Every text is tried in every mode: 7 texts in 3 modes make 21 rows.
    for (const auto &text : texts)
        for (const auto &mode : modes)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(text.name), QLatin1String(mode.name))))
                << rtfOf(text.withHidden) << rtfOf(text.without) << text.hiddenWords << mode.mode;
}

// A text with hidden text looks like the text without it, on screen in every view and on
// paper, and has as many pages.
void tst_WPDisplayFormats::hiddenTextIsNotShownNorPrinted()
{
    QFETCH(QByteArray, withHidden);
    QFETCH(QByteArray, without);
    QFETCH(QStringList, hiddenWords);
    QFETCH(int, mode);
    auto hidden = shownEditor(withHidden, mode);
    auto plain = shownEditor(without, mode);
    // Either pointer is null if its editor couldn't be loaded or shown.
    QVERIFY(hidden && plain);
    // Kept in the text (or the header).
    QString kept = hidden->document()->toPlainText();
    // Headers and footers are documents of their own, so their text isn't part of the main
    // document's plain text.
    for (const wp::WPHeaderFooter &hf : hidden->RTFData()->headersFooters())
        kept += hf.text->toPlainText();
    // Without this check the test would also pass if the loader had simply dropped the hidden
    // text.
    for (const QString &word : std::as_const(hiddenWords))
        QVERIFY2(kept.contains(word), qPrintable(word));
    const TWPPageModel *a = hidden->pageModel();
    const TWPPageModel *b = plain->pageModel();
    QCOMPARE(a->pageCount(), b->pageCount());
    // Not one dot may differ. Neither editor has the focus, so no blinking caret can disturb the
    // comparison.
    QCOMPARE(differingPixels(hidden->viewport()->grab().toImage(), plain->viewport()->grab().toImage()), 0);
    // The printed pages are compared in one of the modes only.
    if (mode != WPZoom::PageLayout)
        return;
    for (int page = 0; page < a->pageCount(); ++page) {
        QCOMPARE(a->pageText(page), b->pageText(page));
        // Comes after the page counts were found equal, so the page number is valid in both
        // models.
        QCOMPARE(differingPixels(printedPage(a, page), printedPage(b, page)), 0);
    }
    QString error;
    // Reads the words back from a real PDF, as hidden text could be present there without being
    // visible in the images.
    const QStringList printed = WPTestDocuments::pdfPageTexts(a, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(printed.size(), a->pageCount());
    // The pages are joined first, so a word counts wherever it was printed.
    for (const QString &word : std::as_const(hiddenWords))
        QVERIFY2(!printed.join(QLatin1Char('\n')).contains(word), qPrintable(word));
}

// Hiding follows the text: text made hidden disappears, undone it is back, and with hidden
// text shown the control shows it again.
void tst_WPDisplayFormats::hidingFollowsEdits()
{
    // Three editors: one to be changed, one that never had the word, and one left as it was, to
    // compare with after the undo.
    const QByteArray all = rtfOf("\\pard Keep this WORD here.\\par\\pard Second line\\par");
    auto edit = shownEditor(all, WPZoom::PageLayout);
    auto shownWithout = shownEditor(rtfOf("\\pard Keep this here.\\par\\pard Second line\\par"), WPZoom::PageLayout);
    auto reference = shownEditor(all, WPZoom::PageLayout);
    QVERIFY(edit && shownWithout && reference);
    // Seen from the top left, wherever the caret moved the view.
    auto grab = [](TWPRichText &e) {
        e.horizontalScrollBar()->setValue(e.horizontalScrollBar()->minimum());
        e.verticalScrollBar()->setValue(e.verticalScrollBar()->minimum());
        return e.viewport()->grab().toImage();
    };
    QTextCursor c(edit->document());
    c.setPosition(10);
    // The space after the word is taken too, which leaves "Keep this here." with a single space,
    // exactly like the reference.
    c.setPosition(15, QTextCursor::KeepAnchor); // "WORD "
    edit->setTextCursor(c);
    edit->TextCursor().CurrAttribute().IncludeStyle(afsHidden);
    // Moving the caret drops the selection, whose highlight would otherwise show up as differing
    // dots.
    edit->SetCPPosition(0);
    QCOMPARE(differingPixels(grab(*edit), grab(*shownWithout)), 0);
    edit->document()->undo();
    edit->SetCPPosition(0);
    QCOMPARE(differingPixels(grab(*edit), grab(*reference)), 0);
    // The whole first paragraph hidden: the second one moves up.
    c.setPosition(0);
    // A block's length includes its end mark, so one is taken off: the paragraph has 20 characters
    // and length 21, and the selection ends at 20, still inside the paragraph.
    c.setPosition(c.block().length() - 1, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    edit->TextCursor().CurrAttribute().IncludeStyle(afsHidden);
    edit->SetCPPosition(0);
    // The end mark wasn't selected, yet a paragraph whose whole text is hidden must give up its
    // line as well.
    QVERIFY(!edit->document()->begin().isVisible());
    auto secondOnly = shownEditor(rtfOf("\\pard Second line\\par"), WPZoom::PageLayout);
    QCOMPARE(differingPixels(grab(*edit), grab(*secondOnly)), 0);
    // Shown again.
    edit->HiddenTextAttr().Hidden = false;
    // Changing the setting alone isn't what is tested here: the text is reformatted before the
    // result is looked at. Its hidden attribute stays, so it is the setting that brings it back.
    edit->ReformatAll();
    QVERIFY(edit->document()->begin().isVisible());
    QCOMPARE(differingPixels(grab(*edit), grab(*reference)), 0);
}

void tst_WPDisplayFormats::hiddenTextIsKept_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("hidden");
    // The last value is the hidden text as collected from the fragments. Paragraph ends belong to
    // no fragment, which is why the "paragraph" row expects its words without a line break.
    QTest::newRow("run") << rtfOf("\\pard Before {\\v hidden words }after.\\par") << "hidden words ";
    QTest::newRow("paragraph") << rtfOf("\\pard First\\par{\\v Hidden paragraph\\par}\\pard Last\\par")
                               << "Hidden paragraph";
    QTest::newRow("table cell") << rtfOf("\\trowd\\cellx3000\\pard\\intbl A{\\v secret}B\\cell\\row\\pard After\\par")
                                << "secret";
}

// Hidden text goes through a save and a load with its words and its hidden attribute.
void tst_WPDisplayFormats::hiddenTextIsKept()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, hidden);
    auto edit = shownEditor(rtf, WPZoom::PageLayout);
    QVERIFY(edit);
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    QVERIFY(edit->SaveToStream(&out, QStringLiteral("RTF")));
    TWPRichText again;
    // The second editor hides such text too, so the comparison below also shows that hiding takes
    // nothing out of the plain text.
    again.HiddenTextAttr().Hidden = true;
    QVERIFY(load(again, saved));
    QCOMPARE(again.document()->toPlainText(), edit->document()->toPlainText());
    QString hiddenText;
    // Walking the blocks from the start reaches those inside table cells too, which the "table
    // cell" row needs.
    for (QTextBlock b = again.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(wp::CharHidden))
                hiddenText += it.fragment().text();
    // An exact match: a neighbouring shown character that came back hidden would fail as well.
    QCOMPARE(hiddenText, hidden);
}

void tst_WPDisplayFormats::caretStepsOverHiddenText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("text");
    // a0 b1 H2 I3 D4 c5 d6, a paragraph end at 7
    const QByteArray run = rtfOf("\\pard ab{\\v HID}cd\\par");
    QTest::newRow("right onto hidden text") << run << 2 << int(Qt::Key_Right) << "" << 6 << "abHIDcd";
    QTest::newRow("right up to hidden text") << run << 1 << int(Qt::Key_Right) << "" << 2 << "abHIDcd";
    // The mirror case: from 5 the caret passes D, I, H and the shown b, and stops at 1.
    QTest::newRow("left onto hidden text") << run << 5 << int(Qt::Key_Left) << "" << 1 << "abHIDcd";
    QTest::newRow("left up to hidden text") << run << 6 << int(Qt::Key_Left) << "" << 5 << "abHIDcd";
    // Left goes from 6 to 5, just behind the hidden D. The X goes in there and the caret ends at
    // 6.
    QTest::newRow("typed after hidden text is shown") << run << 6 << int(Qt::Key_Left) << "X" << 6 << "abHIDXcd";
    // At 5 the character before the caret is the hidden D, but the b is deleted. The caret ends at
    // 1, behind the a.
    QTest::newRow("backspace takes the shown letter") << run << 5 << int(Qt::Key_Backspace) << "" << 1 << "aHIDcd";
    // At 2 the next character is the hidden H, but the c is deleted. The caret moves to 5, behind
    // the hidden text.
    QTest::newRow("delete takes the shown letter") << run << 2 << int(Qt::Key_Delete) << "" << 5 << "abHIDd";
    // First0..5 | HIDDEN 6..12 (left out) | Third 13..18
    const QByteArray para = rtfOf("\\pard First\\par{\\v HIDDEN\\par}\\pard Third\\par");
    // From the end of "First" one step leads to the start of "Third", past all of positions 6 to
    // 12.
    QTest::newRow("right over a hidden paragraph")
        << para << 5 << int(Qt::Key_Right) << "" << 13 << "First\nHIDDEN\nThird";
    QTest::newRow("left over a hidden paragraph")
        << para << 13 << int(Qt::Key_Left) << "" << 5 << "First\nHIDDEN\nThird";
    QTest::newRow("down over a hidden paragraph")
        << para << 0 << int(Qt::Key_Down) << "" << 13 << "First\nHIDDEN\nThird";
    // Up from behind the T of "Third" leads behind the F of "First", so the caret keeps its place
    // along the line.
    QTest::newRow("up over a hidden paragraph") << para << 14 << int(Qt::Key_Up) << "" << 1 << "First\nHIDDEN\nThird";
}

// The caret never stops among hidden characters: a key that would step over hidden text only
// goes on to the next shown character, and what is typed or deleted there is shown text.
void tst_WPDisplayFormats::caretStepsOverHiddenText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    QFETCH(QString, text);
    auto edit = shownEditor(rtf, WPZoom::PageLayout);
    QVERIFY(edit);
    // shownEditor switched the focus off, and key input needs it, so it is allowed again and the
    // window must be active before a key is sent.
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->activateWindow();
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(edit.get()));
    edit->SetCPPosition(start);
    QTest::keyClick(edit->viewport(), Qt::Key(key));
    if (!typed.isEmpty())
        QTest::keyClicks(edit->viewport(), typed);
    QCOMPARE(edit->CPPosition(), expected);
    QCOMPARE(edit->document()->toPlainText(), text);
    if (!typed.isEmpty()) {
        QTextCursor c(edit->document());
        // A cursor reports the format of the character before it. The caret stands right behind
        // the typed text, so this is the format of the last typed character.
        c.setPosition(expected);
        QVERIFY(!c.charFormat().boolProperty(wp::CharHidden));
    }
}

void tst_WPDisplayFormats::fieldMarkers_data()
{
    // The kind picks the way the field gets into the text. The column "markersHidden" is the
    // setting, "marked" the result to expect: a page number shows no marks even with the setting
    // off.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("markersHidden");
    QTest::addColumn<bool>("marked");
    QTest::newRow("merge field") << "merge" << WPZoom::PageLayout << false << true;
    QTest::newRow("text field") << "text" << WPZoom::PageLayout << false << true;
    QTest::newRow("form field") << "form" << WPZoom::PageLayout << false << true;
    QTest::newRow("merge field from RTF") << "rtf" << WPZoom::Normal << false << true;
    QTest::newRow("merge field, double page") << "merge" << WPZoom::DoublePage << false << true;
    QTest::newRow("page number: no markers") << "page" << WPZoom::PageLayout << false << false;
    QTest::newRow("markers hidden") << "merge" << WPZoom::PageLayout << true << false;
    QTest::newRow("markers hidden, double page") << "form" << WPZoom::DoublePage << true << false;
}

// The text, merge and form fields show red marks at their start and end while the markers are
// on, in every view; the pages never print them.
void tst_WPDisplayFormats::fieldMarkers()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(bool, markersHidden);
    QFETCH(bool, marked);
    QByteArray body = "\\pard Dear ";
    // This kind arrives with the load; the other kinds are inserted through the editor's own calls
    // further down.
    if (kind == QLatin1String("rtf"))
        body += "{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt Customer}}";
    body += ", welcome.\\par";
    auto edit = shownEditor(rtfOf(body), mode);
    QVERIFY(edit);
    // "Dear " has 5 characters, so the field goes between it and the comma.
    edit->SetCPPosition(5);
    if (kind == QLatin1String("merge"))
        edit->InputMergeField(QStringLiteral("Name"), QStringLiteral("Customer"));
    else if (kind == QLatin1String("text"))
        edit->InputTextFieldName(QStringLiteral("Customer"));
    else if (kind == QLatin1String("form"))
        edit->InputEditField(QStringLiteral("Name"), QStringLiteral("Customer"));
    else if (kind == QLatin1String("page"))
        edit->InputTextField(wp::FieldType::wpoPageNumber, QStringLiteral("Customer"));
    // Every kind must give the same text, because the positions used below depend on it:
    // "Customer" runs from 5 to 13.
    QCOMPARE(edit->document()->toPlainText().trimmed(), QStringLiteral("Dear Customer, welcome."));
    // Set after the field is in place; the repaint and the short wait bring the change onto the
    // screen before the grab.
    edit->InsertPointAttr().Hidden = markersHidden;
    edit->viewport()->update();
    QTest::qWait(20);
    const QImage screen = edit->viewport()->grab().toImage();
    // Six dots are added on both sides, since a mark is drawn beside the text position and not
    // just on it.
    const QRect start = caretAt(*edit, 5).adjusted(-6, 0, 6, 0);
    const QRect end = caretAt(*edit, 13).adjusted(-6, 0, 6, 0);
    // The two areas must not overlap, or a red dot could be counted twice and the sum for the rest
    // would come out too small.
    QVERIFY(start.right() < end.left());
    const int atStart = pixelsWhere(screen, start, reddish);
    const int atEnd = pixelsWhere(screen, end, reddish);
    // All red dots less those at the two ends. It has to be 0 with and without marks, so no mark
    // may turn up anywhere else.
    const int elsewhere = pixelsWhere(screen, screen.rect(), reddish) - atStart - atEnd;
    if (marked) {
        // A bracket as high as the line at each end, a little smaller at small zooms.
        const int lineHeight = caretAt(*edit, 5).height();
        QVERIFY2(atStart >= lineHeight - 4 && atEnd >= lineHeight - 4,
            qPrintable(QStringLiteral("%1 %2 %3").arg(atStart).arg(atEnd).arg(lineHeight)));
    } else {
        QCOMPARE(atStart + atEnd, 0);
    }
    QCOMPARE(elsewhere, 0);
    // On paper: nothing red.
    if (mode == WPZoom::Normal)
        return;
    // The rectangle is cut to the page by pixelsWhere, so this covers the whole first page.
    QCOMPARE(pixelsWhere(printedPage(edit->pageModel(), 0), QRect(0, 0, 10000, 10000), reddish), 0);
    QString error;
    // The same check once more through a real PDF, which takes the print path and not just
    // drawPage.
    const QImage pdf = printedPdfPage(edit->pageModel(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pixelsWhere(pdf, pdf.rect(), reddish), 0);
}

void tst_WPDisplayFormats::hotHyperlink_data()
{
    // With "field" the link comes from an RTF field, otherwise it is a plain anchor format put
    // into the text.
    QTest::addColumn<bool>("field");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hotStyle");
    QTest::newRow("hyperlink field") << true << WPZoom::PageLayout << true;
    QTest::newRow("anchor") << false << WPZoom::Normal << true;
    QTest::newRow("hyperlink field, double page") << true << WPZoom::DoublePage << true;
    QTest::newRow("hot style off") << true << WPZoom::PageLayout << false;
}

// A hyperlink shows underlined in blue; under the pointer its text and underline turn red (the
// hot style), back when the pointer leaves it; a print made meanwhile shows it as usual.
void tst_WPDisplayFormats::hotHyperlink()
{
    QFETCH(bool, field);
    QFETCH(int, mode);
    QFETCH(bool, hotStyle);
    // "Visit " 0..6, the link 6..18, " today." after it
    QByteArray body = "\\pard Visit ";
    if (field)
        body += "{\\field{\\*\\fldinst HYPERLINK \"https://www.example.com/\"}{\\fldrslt example site}}";
    body += " today.\\par";
    auto edit = shownEditor(rtfOf(body), mode);
    QVERIFY(edit);
    // The loaded text is "Visit  today." here. Inserting the 12 characters at 6 gives the same
    // text and positions as the field does.
    if (!field) {
        QTextCursor c(edit->document());
        c.setPosition(6);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://www.example.com/"));
        c.insertText(QStringLiteral("example site"), link);
        edit->document()->setModified(false);
    }
    edit->HyperlinkTextAttr().HotStyleIsActive = hotStyle;
    edit->Refresh();
    QTest::qWait(20);
    const QRect first = caretAt(*edit, 6), last = caretAt(*edit, 18);
    // From the caret at 6 to the caret at 18, with three more dots below the line so that the
    // underline is included.
    const QRect link(first.topLeft(), QPoint(last.left(), last.bottom() + 3));
    // The text in front of the link, ending two dots short of it so that no blended edge of the
    // link is counted. It must stay free of red and blue throughout.
    const QRect before(caretAt(*edit, 0).topLeft(), QPoint(first.left() - 2, first.bottom() + 3));
    // Grabs the viewport anew on each call and gives the number of red dots first and of blue dots
    // second.
    auto colours = [&](const QRect &area) {
        const QImage shot = edit->viewport()->grab().toImage();
        return qMakePair(pixelsWhere(shot, area, reddish), pixelsWhere(shot, area, bluish));
    };
    // Not hot: a blue underline, no red.
    auto cold = colours(link);
    QCOMPARE(cold.first, 0);
    // Blue dots for at least half the link's width are enough, so a link 80 dots wide needs 40.
    QVERIFY2(cold.second >= link.width() / 2, qPrintable(QString::number(cold.second)));
    QCOMPARE(colours(before), qMakePair(0, 0));

    // The wait after the move lets the event be handled and the link be painted again.
    QTest::mouseMove(edit->viewport(), link.center());
    QTest::qWait(20);
    auto hot = colours(link);
    if (hotStyle) {
        // The text and its underline in red.
        QVERIFY2(hot.first > link.width(), qPrintable(QString::number(hot.first)));
        QCOMPARE(hot.second, 0);
        // Printed meanwhile: no red on paper, and still red on screen afterwards.
        QString error;
        // The pointer still rests on the link, so the hot style is active while the page is
        // printed.
        const QImage pdf = printedPdfPage(edit->pageModel(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pixelsWhere(pdf, pdf.rect(), reddish), 0);
        // The absence of red would also hold if the link weren't printed at all, so its usual blue
        // must be there.
        QVERIFY(pixelsWhere(pdf, pdf.rect(), bluish) > 0);
        QCOMPARE(colours(link).first, hot.first);
    } else {
        // With the hot style off the pointer changes nothing, down to the number of dots.
        QCOMPARE(hot, cold);
    }
    QCOMPARE(colours(before), qMakePair(0, 0));

    // The pointer off the link, then out of the control.
    QTest::mouseMove(edit->viewport(), before.center());
    QTest::qWait(20);
    // Both counts are compared, so the red must be gone and the blue underline back in full.
    QCOMPARE(colours(link), cold);
    QTest::mouseMove(edit->viewport(), link.center());
    // The pointer is put on the link again and no further move follows, so only the leave event
    // can end the hot style. sendEvent handles it before it returns, which lets the event live on
    // the stack.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(edit->viewport(), &leave);
    QTest::qWait(20);
    QCOMPARE(colours(link), cold);
}

QTEST_MAIN(tst_WPDisplayFormats)
#include "tst_WPDisplayFormats.moc"
