/*
 * Tests the page model that lays a QTextDocument out on sheets: field values, number formats,
 * geometry, page breaks, undo, header choice, and painted and PDF output. Apart from the two tests
 * of plain formatting functions, they attach a fresh document to a model, fill it, and compare
 * what the model reports or draws with the document's own layout or with worked-out values. The
 * model counts pages and sections from 0, while the page numbers shown to a reader start at 1, so
 * many expectations add one.
 */
#include "WPPageModel.h"
#include "WPTestDocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

// Qt Test runs a slot that has a matching _data function once for each row. The class has no data
// members, so no test depends on what another left behind.
class tst_WPPageModel : public QObject
{
    Q_OBJECT

private slots:
    void pageFields_data();
    void pageFields();
    void pageNumberFormats_data();
    void pageNumberFormats();
    void bodyFieldValues_data();
    void bodyFieldValues();
    void fieldParagraphsLookTheSame_data();
    void fieldParagraphsLookTheSame();
    void geometry();
    void linesStayInsideTheBody();
    void manualBreaksStartPages();
    void pageSetupLeavesNoTrace();
    void headerFooterChoice_data();
    void headerFooterChoice();
    void pdfHasTheScreensPageBreaks();
    void clipOutsideTheBodyDrawsNoText();
};

// Page and count are both 1-based here. A neighbour beyond either end gives an empty string:
// NEXTPAGE on page 7 of 7 must not read "8", nor PRIORPAGE on page 1 read "0".
void tst_WPPageModel::pageFields_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("page") << "PAGE" << 3 << 7 << "3";
    // Leading space, lower case and a trailing switch must not keep the field name from being
    // recognised.
    QTest::newRow("page with switch") << " page \\* MERGEFORMAT" << 3 << 7 << "3";
    QTest::newRow("numpages") << "NUMPAGES" << 3 << 7 << "7";
    QTest::newRow("next") << "NEXTPAGE" << 3 << 7 << "4";
    QTest::newRow("next on last page") << "NEXTPAGE" << 7 << 7 << "";
    QTest::newRow("prior") << "PRIORPAGE" << 3 << 7 << "2";
    QTest::newRow("prior on first page") << "PRIORPAGE" << 1 << 7 << "";
    QTest::newRow("unknown") << "DATE" << 1 << 7 << "";
}

void tst_WPPageModel::pageFields()
{
    QFETCH(QString, code);
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(QString, result);
    QCOMPARE(WPPageFieldResult(code, page, count), result);
}

// Covers the plain cases and the edges at which a format runs out of symbols.
void tst_WPPageModel::pageNumberFormats_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal") << 7 << int(wp::NumberFormat::Decimal) << "7";
    // Needs the subtractive pairs: 1000 is M, 900 is CM, 90 is XC and 4 is IV.
    QTest::newRow("upper roman") << 1994 << int(wp::NumberFormat::UpperRoman) << "MCMXCIV";
    QTest::newRow("lower roman") << 4 << int(wp::NumberFormat::LowerRoman) << "iv";
    // A number with no roman form falls back to decimal digits, both below the range at 0 and
    // above it at 4000.
    QTest::newRow("roman has no zero") << 0 << int(wp::NumberFormat::UpperRoman) << "0";
    QTest::newRow("roman ends at 3999") << 4000 << int(wp::NumberFormat::LowerRoman) << "4000";
    QTest::newRow("lower letter") << 3 << int(wp::NumberFormat::LowerLetter) << "c";
    // After z the letter is repeated, not carried as in spreadsheet columns: 28 is 26 + 2, so the
    // second letter appears twice and the result is "BB", not "AB".
    QTest::newRow("upper letter after z") << 28 << int(wp::NumberFormat::UpperLetter) << "BB";
}

void tst_WPPageModel::pageNumberFormats()
{
    QFETCH(int, number);
    QFETCH(int, format);
    QFETCH(QString, shown);
    QCOMPARE(WPFormatPageNumber(number, wp::NumberFormat(format)), shown);
}

void tst_WPPageModel::bodyFieldValues_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("restart");       // the second section numbers from i in lower roman
    QTest::addColumn<QStringList>("values"); // on pages 1 to 4; page 4 starts a section
    QTest::newRow("page") << "PAGE" << false << QStringList{"1", "2", "3", "4"};
    QTest::newRow("numpages") << "NUMPAGES" << false << QStringList{"4", "4", "4", "4"};
    QTest::newRow("next") << "NEXTPAGE" << false << QStringList{"2", "3", "4", ""};
    QTest::newRow("prior") << "PRIORPAGE" << false << QStringList{"", "1", "2", "3"};
    // The first three pages form section 0 and the fourth stands alone in section 1, hence 3, 3, 3
    // and 1.
    QTest::newRow("section pages") << "SECTIONPAGES" << false << QStringList{"3", "3", "3", "1"};
    QTest::newRow("page, section restarts") << "PAGE" << true << QStringList{"1", "2", "3", "i"};
    // On page 3 the next page is already in the restarted section, so the field reads "i". The
    // value takes the number and format of the page it names, not those of the page it stands on.
    QTest::newRow("next, section restarts") << "NEXTPAGE" << true << QStringList{"2", "3", "i", ""};
    // The total counts sheets in the whole document, so neither the restart nor the roman format
    // touches it.
    QTest::newRow("numpages, section restarts") << "NUMPAGES" << true << QStringList{"4", "4", "4", "4"};
}

// A page field in the body reads as its value on the page it stands on, and neither that
// nor drawing the pages changes the document.
void tst_WPPageModel::bodyFieldValues()
{
    QFETCH(QString, code);
    QFETCH(bool, restart);
    QFETCH(QStringList, values);
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    // The model asks this source for the numbering of a section by its index. Section 1 starts
    // again at 1 in lower roman; any other section gets the default numbering.
    if (restart)
        model.setNumberingSource([](int section) {
            return section == 1 ? TWPPageNumbering{1, wp::NumberFormat::LowerRoman} : TWPPageNumbering();
        });
    QTextCursor c(&doc);
    // Builds one paragraph per page by putting a page break before each one but the first.
    for (int p = 0; p < 4; ++p) {
        QTextBlockFormat bf;
        if (p > 0)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p == 3)
            bf.setProperty(WPTextProperty::SectionStart, 1);
        // A new document already holds one empty block. Inserting another for the first paragraph
        // would leave a blank line above it and upset the expected plain text.
        if (p == 0)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf);
        c.insertText(QStringLiteral("On %1: ").arg(p + 1));
        WPTestDocuments::insertField(c, code);
        c.insertText(QStringLiteral(" end"));
    }
    QCOMPARE(model.pageCount(), 4);
    // The baseline is taken after pageCount() has been asked, so what is measured below is the
    // effect of reading and drawing the pages alone.
    doc.setModified(false);
    const int undoSteps = doc.availableUndoSteps();
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(model.pageText(p), QStringLiteral("On %1: %2 end").arg(p + 1).arg(values[p]));
        // The picture is never compared; drawing is done only to show that it leaves the document
        // alone.
        QImage image(model.paperRect(p).size().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        model.drawPage(&painter, p, TWPPageModel::DrawPaper | TWPPageModel::DrawBody);
    }
    // The stored text still has the "0" that stands in each field. The computed values appear in
    // pageText() but are not written back.
    QCOMPARE(doc.toPlainText(), QStringLiteral("On 1: 0 end\nOn 2: 0 end\nOn 3: 0 end\nOn 4: 0 end"));
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.availableUndoSteps(), undoSteps);
}

void tst_WPPageModel::fieldParagraphsLookTheSame_data()
{
    // Zero is free to mean "no list" because the Qt list styles used here are all non-zero;
    // ListDisc, for one, is -1.
    QTest::addColumn<int>("listStyle"); // 0: no list
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("inTable");   // in a cell beside another cell with text
    QTest::addColumn<bool>("decorated"); // raised, lowered, struck and wavy-underlined words
    QTest::newRow("plain") << 0 << int(Qt::AlignLeft) << false << false;
    QTest::newRow("disc") << int(QTextListFormat::ListDisc) << int(Qt::AlignLeft) << false << false;
    QTest::newRow("square") << int(QTextListFormat::ListSquare) << int(Qt::AlignLeft) << false << false;
    QTest::newRow("circle") << int(QTextListFormat::ListCircle) << int(Qt::AlignLeft) << false << false;
    QTest::newRow("numbered") << int(QTextListFormat::ListDecimal) << int(Qt::AlignLeft) << false << false;
    QTest::newRow("centred") << 0 << int(Qt::AlignHCenter) << false << false;
    QTest::newRow("right") << int(QTextListFormat::ListUpperRoman) << int(Qt::AlignRight) << false << false;
    QTest::newRow("justified") << int(QTextListFormat::ListLowerAlpha) << int(Qt::AlignJustify) << false << false;
    QTest::newRow("table cell") << 0 << int(Qt::AlignLeft) << true << false;
    QTest::newRow("raised, lowered, struck") << 0 << int(Qt::AlignLeft) << false << true;
}

// A paragraph with a page field whose value is what the text already shows is drawn by the
// model exactly as the document layout draws it: marker, words, colours and background.
void tst_WPPageModel::fieldParagraphsLookTheSame()
{
    QFETCH(int, listStyle);
    QFETCH(int, alignment);
    QFETCH(bool, inTable);
    QFETCH(bool, decorated);
    // Builds and draws the same document twice, with the page field property on the "1" as the
    // sole difference. The paragraph is on page 1, so the computed value equals the stored text
    // and any differing pixel comes from how the model draws field paragraphs.
    auto render = [&](bool asField) {
        QTextDocument doc;
        TWPPageModel model;
        model.setDocument(&doc);
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Before"));
        c.insertBlock();
        if (inTable) {
            QTextTable *table = c.insertTable(1, 2);
            QTextCursor other = table->cellAt(0, 1).firstCursorPosition();
            other.insertText(QStringLiteral("The other cell, its lines beside those of the field's cell"));
            // From here the cursor writes into the left cell, so the paragraph under test shares
            // its row with the text just put into the right one.
            c = table->cellAt(0, 0).firstCursorPosition();
        }
        QTextBlockFormat bf;
        bf.setAlignment(Qt::Alignment(alignment));
        bf.setBackground(QColor(0xee, 0xee, 0xff));
        c.setBlockFormat(bf);
        if (listStyle) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(listStyle));
            c.createList(lf);
        }
        c.insertText(QStringLiteral("Page "));
        QTextCharFormat field;
        // Bold is set in both runs, so that it cannot account for a difference; it also checks
        // that the value keeps the field's own format.
        field.setFontWeight(QFont::Bold);
        if (asField)
            field.setProperty(WPTextProperty::PageField, QStringLiteral("PAGE"));
        c.insertText(QStringLiteral("1"), field);
        QTextCharFormat red;
        red.setForeground(Qt::red);
        c.insertText(QStringLiteral(" of the report, with words enough to run over "), red);
        if (decorated) {
            QTextCharFormat f;
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            c.insertText(QStringLiteral("x2"), f);
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            c.insertText(QStringLiteral(" H2O "), f);
            QTextCharFormat g;
            g.setFontStrikeOut(true);
            c.insertText(QStringLiteral("struck "), g);
            g = QTextCharFormat();
            g.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            c.insertText(QStringLiteral("wavy"), g);
            // A space in a plain format ends the wavy underline before the closing words.
            c.insertText(QStringLiteral(" "), QTextCharFormat());
        }
        c.insertText(QStringLiteral("into a second line of the paragraph."), QTextCharFormat());
        QImage image(model.paperRect(0).size().toSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, and DrawPaper is not passed below. Without this fill
        // the two pictures could differ in places where nothing was drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        model.drawPage(&painter, 0, TWPPageModel::DrawBody);
        return image;
    };
    QCOMPARE(render(true), render(false));
}

void tst_WPPageModel::geometry()
{
    QTextDocument doc;
    TWPPageModel model;
    model.setHeader(WPTestDocuments::editorPage());
    model.setDocument(&doc);
    // Page header lengths are converted by 96 / 1440, so a width of 11906 becomes about 793.7 and
    // the side margin of 1882 about 125.5.
    QCOMPARE(model.paperWidth(), 11906 * 96 / 1440.0);
    QCOMPARE(model.paperHeight(), 16838 * 96 / 1440.0);
    QCOMPARE(model.pageCount(), 1);
    // Page 2 does not exist in this empty document. Its rectangle is asked for all the same, as
    // the geometry follows from the page index alone.
    const QRectF body = model.bodyRect(2);
    QCOMPARE(body.left(), 1882 * 96 / 1440.0);
    QCOMPARE(body.width(), (11906 - 2 * 1882) * 96 / 1440.0);
    // Sheets follow one another at a distance of pagePitch(), and a gap lies above the first. Page
    // 2 therefore starts at two pitches plus one gap, and the top margin of 1440 adds 96.
    QCOMPARE(body.top(), 2 * model.pagePitch() + model.pageGap() + 1440 * 96 / 1440.0);
    // The point lies where a third page would be, and pageAt() answers with the last page there
    // is.
    QCOMPARE(model.pageAt(body.center().y()), 0); // only one page exists
    // The text of an empty document sits inside the first page's body.
    const QRectF first = doc.documentLayout()->blockBoundingRect(doc.begin());
    // Half a unit of tolerance on each side absorbs rounding in the layout.
    QVERIFY2(model.bodyRect(0).adjusted(-0.5, -0.5, 0.5, 0.5).contains(first.topLeft()),
        qPrintable(QStringLiteral("%1,%2").arg(first.left()).arg(first.top())));
}

// Walks through every laid-out line in document order. A line's centre decides which page it
// belongs to, and its whole rectangle must then fit that page's body, so a line cut by a page edge
// fails.
void tst_WPPageModel::linesStayInsideTheBody()
{
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    WPTestDocuments::fill(&doc, 300);
    QVERIFY(model.pageCount() > 10);
    QAbstractTextDocumentLayout *dl = doc.documentLayout();
    int lastPage = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF br = dl->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            // Line positions are relative to their block, so the block's corner is added to get
            // document coordinates.
            const QRectF r(br.left() + line.x(), br.top() + line.y(), line.width(), line.height());
            const int page = model.pageAt(r.center().y());
            QVERIFY2(model.bodyRect(page).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r),
                qPrintable(QStringLiteral("block %1 line %2").arg(b.blockNumber()).arg(i)));
            // Later text may stay on the same page or move on, but never go back to an earlier
            // one.
            QVERIFY(page >= lastPage);
            lastPage = page;
        }
    }
    // The last line stands on the last page, so no empty page trails behind the text.
    QCOMPARE(lastPage, model.pageCount() - 1);
    QCOMPARE(model.pageOfPosition(0), 0);
    // characterCount() includes the final paragraph separator, so the last valid cursor position
    // is one less.
    QCOMPARE(model.pageOfPosition(doc.characterCount() - 1), model.pageCount() - 1);
}

void tst_WPPageModel::manualBreaksStartPages()
{
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    // Forty paragraphs with a break at every fourth give ten pages.
    WPTestDocuments::fill(&doc, 40, 4);
    QCOMPARE(model.pageCount(), 10);
    // Page 3, for instance, must start with "P12 ". The space after the number matters: without
    // it, "P4" on page 1 would also accept a page starting with "P40".
    for (int page = 0; page < 10; ++page)
        QVERIFY2(
            model.pageText(page).startsWith(QStringLiteral("P%1 ").arg(page * 4)), qPrintable(model.pageText(page)));
    // The normal view lays the same text out as one page.
    model.setPaged(false);
    QCOMPARE(model.pageCount(), 1);
}

void tst_WPPageModel::pageSetupLeavesNoTrace()
{
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    QTextCursor(&doc).insertText(QStringLiteral("text"));
    // Inserting the text has filled the undo history; it is emptied so that the next step meets
    // the case of a page setup with nothing before it.
    doc.clearUndoRedoStacks();
    doc.setModified(false);
    // On an empty history a page setup leaves nothing to undo and the text unmodified.
    TWPPageHeader h;
    h.TopMargin = 2000;
    model.setHeader(h);
    QVERIFY(!doc.isModified());
    QVERIFY(!doc.isUndoAvailable());
    // Switching between paged and normal layout is no change of the document.
    QTextCursor(&doc).insertText(QStringLiteral("more "));
    doc.setModified(false);
    model.setPaged(false);
    model.setPaged(true);
    QVERIFY(!doc.isModified());
    // This undo has to remove "more ". Had switching the layout added an undo step of its own,
    // that step would be taken back instead and the text would stay.
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("text"));
    // After other edits a page setup is one undo step, and the page header follows it back.
    doc.redo();
    h.TopMargin = 3000;
    // The redo has put an edit back into the history, so this time the page setup is recorded.
    // Undoing it returns the margin from 3000 to 2000 and leaves "more text" as it is.
    model.setHeader(h);
    doc.undo();
    QCOMPARE(model.header().TopMargin, 2000);
    QCOMPARE(doc.toPlainText(), QStringLiteral("more text"));
    doc.redo();
    QCOMPARE(model.header().TopMargin, 3000);
}

// The narrower range wins: "first" over "odd" on page 1, and "odd" or "even" over "all". With
// "foe" the pages give f, e, o, e: page 1 is odd too, yet takes the first-page text.
void tst_WPPageModel::headerFooterChoice_data()
{
    QTest::addColumn<QString>("registered"); // range letters: a all, f first, o odd, e even
    QTest::addColumn<QString>("expected");   // per page of a 4-page document, '-' for none
    QTest::newRow("none") << ""
                          << "----";
    QTest::newRow("all") << "a"
                         << "aaaa";
    QTest::newRow("first and all") << "fa"
                                   << "faaa";
    QTest::newRow("odd and even") << "oe"
                                  << "oeoe";
    QTest::newRow("first, odd and even") << "foe"
                                         << "feoe";
    QTest::newRow("first only") << "f"
                                << "f---";
    // Page 1 has no text of its own range here and falls back to "all".
    QTest::newRow("even and all") << "ea"
                                  << "aeae";
}

void tst_WPPageModel::headerFooterChoice()
{
    QFETCH(QString, registered);
    QFETCH(QString, expected);
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    WPTestDocuments::fill(&doc, 4, 1);
    QCOMPARE(model.pageCount(), 4);
    // Maps each registered text back to its letter, so that the choice for all four pages can be
    // compared as one string.
    QHash<QTextDocument *, QChar> names;
    for (QChar r : registered) {
        // The model is the parent and deletes the text along with itself.
        auto *text = new QTextDocument(&model);
        names.insert(text, r);
        TWPHeaderFooter hf;
        hf.Text = text;
        // The kind is left at its default, which the checks below show to be a header:
        // headerFooterFor() finds these texts as headers and must find no footer on any page.
        hf.Range = r == 'f'   ? TWPPagePropertyRange::wpraOnFirstPage
                   : r == 'o' ? TWPPagePropertyRange::wpraOnOddPages
                   : r == 'e' ? TWPPagePropertyRange::wpraOnEvenPages
                              : TWPPagePropertyRange::wpraOnAllPages;
        model.addHeaderFooter(hf);
    }
    QString got;
    for (int page = 0; page < 4; ++page) {
        QTextDocument *d = model.headerFooterFor(TWPPagePropertyKind::wpIsHeader, page);
        got += d ? names.value(d) : QLatin1Char('-');
        QVERIFY(!model.headerFooterFor(TWPPagePropertyKind::wpIsFooter, page));
    }
    QCOMPARE(got, expected);
}

void tst_WPPageModel::pdfHasTheScreensPageBreaks()
{
    QTextDocument doc;
    TWPPageModel model;
    model.setHeader(WPTestDocuments::editorPage());
    model.setDocument(&doc);
    model.addHeaderFooter({TWPPagePropertyKind::wpIsHeader, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&model, true)});
    model.addHeaderFooter({TWPPagePropertyKind::wpIsFooter, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&model, false)});
    // About 30 pages, with some manual breaks among the automatic ones.
    WPTestDocuments::fill(&doc, 270, 45);
    const int pages = model.pageCount();
    // A range is accepted because the exact count depends on the metrics of the font in use.
    QVERIFY2(pages >= 30 && pages <= 34, qPrintable(QString::number(pages)));

    QString error;
    const QStringList pdfPages = WPTestDocuments::pdfPageTexts(&model, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pdfPages.size(), pages);
    for (int page = 0; page < pages; ++page) {
        // The PDF page must hold the header, the body and the footer in this order. Both sides are
        // split into words, so line ends and spacing in the extracted text do not count. The page
        // text is the last argument because a later arg() would also replace any "%1" found within
        // it.
        const QStringList expected = WPTestDocuments::words(
            QStringLiteral("Report page %1 of %2\n%3\nFooter %1").arg(page + 1).arg(pages).arg(model.pageText(page)));
        QCOMPARE(WPTestDocuments::words(pdfPages[page]), expected);
    }
}

void tst_WPPageModel::clipOutsideTheBodyDrawsNoText()
{
    // A sheet that is only partly in view is drawn with a clip; where the clip misses the
    // body, none of the document's text may be laid out and painted (the layout would take
    // an empty clip for "everything" and paint the whole document).
    QTextDocument doc;
    TWPPageModel model;
    model.setDocument(&doc);
    WPTestDocuments::fill(&doc, 300);
    QVERIFY(model.pageCount() > 10);
    // Clips are given relative to the sheet, with its top left corner at 0,0, whichever page is
    // drawn.
    const QRectF paper(0, 0, model.paperWidth(), model.paperHeight());
    const QRectF aboveBody(0, 0, paper.width(), 2); // inside the top margin

    // A QPicture records paint commands instead of pixels, so its size also shows text that was
    // painted but clipped away; an image would look the same either way. The painter has to end
    // before the size is read, as that completes the recording.
    const auto recordedBytes = [&](const QRectF &clip) {
        QPicture picture;
        QPainter painter(&picture);
        model.drawPage(&painter, 5, TWPPageModel::DrawBody, clip);
        painter.end();
        return picture.size();
    };
    // A null rectangle means no clip, which gives the cost of drawing the page's full text.
    const uint whole = recordedBytes(QRectF());
    const uint none = recordedBytes(aboveBody);
    // Even a recording without text has some bytes for its header and painter state, so the test
    // asks for less than a twentieth, not for zero: if the whole page took 10000 bytes, the
    // clipped one would have to stay below 500.
    QVERIFY2(none * 20 < whole, qPrintable(QStringLiteral("%1 of %2 bytes").arg(none).arg(whole)));
}

QTEST_MAIN(tst_WPPageModel)
#include "tst_WPPageModel.moc"
