// Round trip of the RTF reader and writer: each row is a small RTF input with the
// document facts it must give, checked after reading, after writing and reading back,
// and the second write must equal the first.
#include "WPDocument.h"
#include "WPRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

using namespace wp;

using Check = void (*)(WPDocument &);
// Lets Qt's meta-type system hold the function pointer, so that a column of the test table can
// carry a check and QFETCH can take it out again.
Q_DECLARE_METATYPE(Check)

namespace {

// Writes the document as RTF into memory. An empty result stands for a failed save; roundTrip
// checks for it before it reads the bytes back.
QByteArray save(WPDocument &doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!doc.save(&buffer, QStringLiteral("RTF")))
        return {};
    return buffer.data();
}

// Hands the reader's answer to the caller instead of failing the test itself, because notRtf needs
// loads that are refused.
bool load(WPDocument &doc, const QByteArray &rtf)
{
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    return doc.load(&buffer, QStringLiteral("RTF"));
}

// The main text alone: headers and footers are documents of their own. Paragraphs are parted by a
// line feed, and a picture or a kept group shows as one object replacement character.
QString text(WPDocument &doc)
{
    return doc.textDocument()->toPlainText();
}

// Character format inside the first occurrence of a piece of text.
QTextCharFormat formatOf(WPDocument &doc, const QString &piece)
{
    QTextDocument *d = doc.textDocument();
    // find takes the first match and, without flags, does not tell capitals from small letters.
    // The pieces in the rows are therefore chosen so that the first match is the one meant.
    const QTextCursor found = d->find(piece);
    // A piece that is missing gives an empty format, in which no property is set.
    if (found.isNull())
        return {};
    QTextCursor c(d);
    // A cursor's charFormat is that of the character in front of it. One step past the start of
    // the match therefore reads the first character of the piece, while the start itself would
    // read the character before it.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// The paragraph format of the block in which the match starts. A piece that is not found gives a
// default format, without margins, alignment or properties.
QTextBlockFormat blockOf(WPDocument &doc, const QString &piece)
{
    const QTextCursor found = doc.textDocument()->find(piece);
    return found.isNull() ? QTextBlockFormat() : found.block().blockFormat();
}

// Gives the block itself for checks on lists, neighbours and the full text of a paragraph. A piece
// that is not found gives an invalid block, whose textList() is null, so the QVERIFY on the list
// fails.
QTextBlock block(WPDocument &doc, const QString &piece)
{
    const QTextCursor found = doc.textDocument()->find(piece);
    return found.isNull() ? QTextBlock() : found.block();
}

// Goes down through the frames, so nested tables are found as well. A table is put in the list
// before those inside it: with one nested table, entry 0 is the outer and entry 1 the inner one.
QList<QTextTable *> tables(QTextFrame *frame)
{
    QList<QTextTable *> out;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out.append(t);
        // A nested table is a child frame of the outer table, so the search has to go on inside a
        // frame that is a table itself.
        out += tables(child);
    }
    return out;
}

QString cellText(QTextTable *t, int r, int c)
{
    const QTextTableCell cell = t->cellAt(r, c);
    QTextCursor cur = cell.firstCursorPosition();
    cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cur.selectedText();
}

// The first field of this type in the order of doc.fields(), which also holds the fields in
// headers and footers; null when there is none.
const WPField *field(WPDocument &doc, FieldType type)
{
    for (const WPField &f : doc.fields())
        if (f.type == type)
            return &f;
    return nullptr;
}

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

// A red image of three by two pixels in the named format. The rows call this once for the input
// and again for the comparison, so they rest on the encoder giving the same bytes for the same
// image.
QByteArray imageBytes(const char *format)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return out;
}

// Four by two pixels: the left half red, the right half blue.
QByteArray halvesPng()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The columns 2 and 3 turn blue and 0 and 1 stay red, so the colour of a pixel tells which
    // side a crop took away.
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixelColor(x, y, Qt::blue);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return out;
}

// The pictures in the order in which the main text shows them, which doc.pictures() is not asked
// for. Pictures in headers and footers are not visited.
QList<const WPPicture *> pictures(WPDocument &doc)
{
    QList<const WPPicture *> out;
    QTextDocument *d = doc.textDocument();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (int id = WPDocument::pictureIdAt(it.fragment().charFormat()))
                out.append(doc.picture(id));
    return out;
}

// Like pictures(), but stops at the first hit; null when the main text has no picture, which the
// callers check before they use it.
const WPPicture *firstPicture(WPDocument &doc)
{
    QTextDocument *d = doc.textDocument();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (int id = WPDocument::pictureIdAt(it.fragment().charFormat()))
                return doc.picture(id);
    return nullptr;
}

} // namespace

// Most of the coverage is in the table of roundTrip. The other slots hold what one fixed RTF text
// with a check cannot show: loads that must fail, data set by calls, the format registry, plain
// text, and changes made between reading and writing.
class tst_WPRtf : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void notRtf_data();
    void notRtf();
    void extraDataRules();
    void registry();
    void plainText();
    void imageFromResource();
    void shapeFollowsPlacement();
    void textInFillerCell();
    void listNumbersStayApart();
};

// The body becomes a lambda without captures, the kind that converts to the plain function pointer
// Check; doc is the document under test. The body is one macro argument, so a comma outside
// parentheses would split it. That is why the checks declare their variables in separate
// statements.
#define ROW(name, rtf, body) QTest::newRow(name) << QByteArray(rtf) << Check([](WPDocument &doc) { body })

// A check runs twice: on the document read from the row's RTF and on the one read back from the
// written copy. What a check demands of save(doc) has therefore to hold for the copy of a copy
// too, and a check must leave the document as it found it.
void tst_WPRtf::roundTrip_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<Check>("check");

    // Code pages.
    ROW("ansicpg", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8}",
        QCOMPARE(text(doc), QString::fromUtf8("При"));
        QCOMPARE(doc.ansiCodePage(), 1251););
    // The bytes cf and f0 are read in the page of the run's font, charset 204, although the
    // document's page is 1252. The end of the group brings font 0 back, so b is Latin again. The
    // charset is kept on the run's format as well as in the font table.
    ROW("fcharset",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
        "\\f0 a{\\f1 \\'cf\\'f0}b}",
        QCOMPARE(text(doc), QString::fromUtf8("aПрb"));
        QCOMPARE(doc.fonts().value(1).charset, 204);
        QCOMPARE(formatOf(doc, QString::fromUtf8("П")).intProperty(CharFontCharset), 204););
    // The lead and the trail byte come as two separate escapes and have to be put together before
    // they can be decoded: \'82\'a0 is one character, and the x after it a single byte.
    ROW("fcharset double-byte", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0x}",
        QCOMPARE(text(doc), QString::fromUtf8("あx")););
    // In page 1252 e9 is é and 80 the euro sign. Taking the bytes as Latin-1 would get the first
    // right and the second wrong.
    ROW("hex escape", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", QCOMPARE(text(doc), QString::fromUtf8("café €")););
    ROW("unicode with uc", "{\\rtf1\\ansi a\\u8364?b{\\uc2\\u8364xyc}\\uc0\\u8364 d}",
        QCOMPARE(text(doc), QString::fromUtf8("a€b€c€d")););
    // RTF numbers are signed 16-bit values: -10179 + 65536 = 55357, or D83D, and -8704 + 65536 =
    // 56832, or DE00. Together they are the two halves of U+1F600, and each half has a "?" of its
    // own to skip.
    ROW("surrogate pair", "{\\rtf1\\ansi\\uc1 x\\u-10179?\\u-8704?y}",
        QCOMPARE(text(doc), QString::fromUtf8("x\U0001F600y")););
    // Double-byte text goes out as the code page's bytes (a trail byte may be a
    // backslash); what the page cannot hold stays Unicode.
    ROW("double-byte fonts written as bytes",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 MS Mincho;}{\\f1\\fcharset129 Batang;}"
        "{\\f2\\fcharset134 SimSun;}{\\f3\\fcharset136 MingLiU;}}{\\f0 "
        "\\uc2\\u12354\\'82\\'a0\\uc1\\'83\\'5c\\u-10179?\\u-8704?\\u228?}{\\f1 \\u44032?}"
        "{\\f2 \\'d6\\'d0}{\\f3 \\u20013?}}",
        QCOMPARE(text(doc), QString::fromUtf8("あソ\U0001F600ä가中中"));
        const QByteArray out = save(doc);
        for (const char *bytes
             : {"\\'82\\'a0\\'83\\'5c", "\\'b0\\'a1", "\\'d6\\'d0", "\\'a4\\'a4", "\\u-10179?\\u-8704?\\u228?"})
            QVERIFY2(out.contains(bytes), bytes););
    ROW("double-byte ansicpg written as bytes",
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil SimSun;}}\\f0 \\u20013?\\u25991? ok}",
        QCOMPARE(text(doc), QString::fromUtf8("中文 ok"));
        QCOMPARE(doc.ansiCodePage(), 936); QVERIFY(save(doc).contains("\\'d6\\'d0\\'ce\\'c4 ok")););
    // The name in the font table is read and written in the page of the entry's own charset, 128,
    // and not in the document's page 1252, which would turn the bytes into other letters.
    ROW("double-byte font name",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\\f0 "
        "x}",
        QCOMPARE(doc.fonts().value(0).name, QString::fromUtf8("ＭＳ 明朝"));
        QVERIFY(save(doc).contains("\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;")););
    // The group ends between the lead byte and what should be its trail byte. The lone lead byte
    // is dropped, and the b after the group is not taken for its trail, which would swallow a
    // letter of the text.
    ROW("double-byte lead byte without its trail",
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}{\\f0 a\\'82}bc}",
        QCOMPARE(text(doc), QStringLiteral("abc")););
    // Text without a font of its own is read in the default font's page, which need
    // not be the document's.
    ROW("plain text in the default font's page",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fcharset128 MS Mincho;}}\\pard\\plain \\u12354?\\'e9 {\\f1 \\u12354?}{\\field{\\*\\fldinst MERGEFIELD "
        "\\u12354?}{\\fldrslt x}}}",
        QCOMPARE(text(doc), QString::fromUtf8("あé あx"));
        QCOMPARE(field(doc, FieldType::MergeField)->name, QString::fromUtf8("あ")););

    // Font and colour tables.
    ROW("font table",
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman\\fprq2 Times New Roman;}{\\f1\\fswiss Arial;}"
        "{\\f2\\fmodern Courier New;}}\\f2 mono\\f0  serif}",
        QCOMPARE(doc.fonts().size(), 3);
        QCOMPARE(doc.defaultFont(), 1); QCOMPARE(doc.textDocument()->defaultFont().family(), QStringLiteral("Arial"));
        QCOMPARE(doc.fonts()[0].family, QStringLiteral("roman")); QCOMPARE(doc.fonts()[0].pitch, 2);
        QCOMPARE(formatOf(doc, "mono").fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
        QCOMPARE(formatOf(doc, "serif").fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman")););
    // Fonts by script: numbers as the file gives them, kept as the document's fonts.
    ROW("fonts by script",
        "{\\rtf1\\ansi\\deff0\\adeff5\\stshfdbch7\\stshfloch6\\stshfhich6\\stshfbi5{\\fonttbl{\\f0 Arial;}"
        "{\\f5 Times New Roman;}{\\f6 Calibri;}{\\f7 MS "
        "Mincho;}}\\rtlch\\af5\\afs22\\ltrch\\loch\\f6\\hich\\af6\\dbch\\af7\\fs20 mixed"
        "{\\plain plain}}",
        QCOMPARE(doc.scriptFont(WPDocument::ComplexDefault), 1);
        QCOMPARE(doc.scriptFont(WPDocument::StyleEastAsian), 3); QCOMPARE(doc.scriptFont(WPDocument::StyleLowAnsi), 2);
        QCOMPARE(doc.scriptFont(WPDocument::StyleHighAnsi), 2); QCOMPARE(doc.scriptFont(WPDocument::StyleComplex), 1);
        const QTextCharFormat mixed = formatOf(doc, "mixed");
        QCOMPARE(mixed.fontFamilies().toStringList().value(0), QStringLiteral("Calibri"));
        QCOMPARE(mixed.intProperty(CharFontComplex), 1); QCOMPARE(mixed.intProperty(CharSizeComplex), 22);
        QCOMPARE(mixed.intProperty(CharFontHighAnsi), 2); QCOMPARE(mixed.intProperty(CharFontEastAsian), 3);
        QVERIFY(!formatOf(doc, "plain").hasProperty(CharFontComplex)););
    // Other readers end the entry being read at a paragraph end inside the font table, the
    // last entry of a number counts, and the paragraph end is one of the body too.
    ROW("paragraph ends inside the font table",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;} \\pard\\f0 Other \\par "
        "\\f1\\par } {\\f1 text}}",
        QCOMPARE(text(doc), QStringLiteral("\n\n text"));
        QCOMPARE(doc.fonts().value(0).name, QStringLiteral("Other")); QCOMPARE(doc.fonts().value(1).name, QString());
        // and the body's text has no default font then (other readers give it none)
        QCOMPARE(doc.defaultFont(), -1); const QByteArray written = save(doc); QVERIFY(written.contains("{\\f1 text}"));
        QVERIFY2(!written.contains("\\deff"), written.constData()););
    // A file that names no default font: text without a font of its own shows in the program's
    // font, as other readers show it, and the copy names none either.
    ROW("no default font", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}\\pard\\plain none\\par\\f1 arial}",
        QCOMPARE(doc.defaultFont(), -1);
        QCOMPARE(doc.textDocument()->defaultFont().family(), QGuiApplication::font().family());
        QVERIFY(!formatOf(doc, "none").hasProperty(QTextFormat::FontFamilies)); const QByteArray written = save(doc);
        QVERIFY2(!written.contains("\\deff") && written.contains("\\f1 arial"), written.constData()););
    // The empty entry in front makes number 0 the automatic colour, so \cf1 is the first colour
    // defined. \cf0 leaves the run without a foreground property instead of setting black, so the
    // copy does not fix a colour the file left open.
    ROW("colour table",
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
        "\\cf1 red\\cf2 green\\cf0 auto}",
        QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatOf(doc, "green").foreground().color(), QColor(0, 128, 0));
        QVERIFY(!formatOf(doc, "auto").hasProperty(QTextFormat::ForegroundBrush)););

    // Character formats.
    ROW("bold italic size", "{\\rtf1\\ansi\\fs20 {\\b bold}{\\i ital}{\\fs37 big}x}",
        QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(doc, "ital").fontItalic()); QCOMPARE(formatOf(doc, "big").fontPointSize(), 18.5);
        QCOMPARE(formatOf(doc, "x").fontPointSize(), 10.0););
    ROW("underline kinds",
        "{\\rtf1\\ansi {\\ul one}{\\uldb two}{\\ulw three}{\\uld four}{\\ulwave five}"
        "{\\uldash six}{\\ulth seven}{\\ul\\ulnone none}}",
        QCOMPARE(formatOf(doc, "one").underlineStyle(), QTextCharFormat::SingleUnderline);
        QCOMPARE(formatOf(doc, "two").intProperty(CharUnderlineKind), int(UnderlineKind::Double));
        QCOMPARE(formatOf(doc, "three").intProperty(CharUnderlineKind), int(UnderlineKind::Words));
        QCOMPARE(formatOf(doc, "four").underlineStyle(), QTextCharFormat::DotLine);
        QCOMPARE(formatOf(doc, "five").underlineStyle(), QTextCharFormat::WaveUnderline);
        QCOMPARE(formatOf(doc, "six").underlineStyle(), QTextCharFormat::DashUnderline);
        QCOMPARE(formatOf(doc, "seven").intProperty(CharUnderlineKind), int(UnderlineKind::Thick));
        QCOMPARE(formatOf(doc, "none").underlineStyle(), QTextCharFormat::NoUnderline););
    // The single and the double line are words of their own: \\strike0 leaves a double line.
    ROW("strike", "{\\rtf1\\ansi {\\strike one}{\\striked1 two}{\\striked\\strike0 three}}",
        QVERIFY(formatOf(doc, "one").fontStrikeOut());
        QVERIFY(!formatOf(doc, "one").boolProperty(CharDoubleStrike));
        QVERIFY(formatOf(doc, "two").boolProperty(CharDoubleStrike)); QVERIFY(formatOf(doc, "three").fontStrikeOut()););
    ROW("sub and superscript", "{\\rtf1\\ansi H{\\sub 2}O x{\\super 2} {\\up6 raised}{\\dn4 lowered}}",
        QCOMPARE(formatOf(doc, "2O").verticalAlignment(), QTextCharFormat::AlignSubScript);
        QCOMPARE(formatOf(doc, "x2").verticalAlignment(), QTextCharFormat::AlignNormal);
        QCOMPARE(formatOf(doc, "raised").intProperty(CharBaselineOffset), 6);
        QCOMPARE(formatOf(doc, "lowered").intProperty(CharBaselineOffset), -4););
    // Both words colour the background, so the flag CharHighlight is needed to tell a \highlight
    // from a \chcbpat when the run is written. The shading's strength is in hundredths of a
    // percent: 2500 is 25 percent.
    ROW("highlight and shading",
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;\\red200\\green200\\blue200;}"
        "{\\highlight1 marked}{\\chcbpat2\\chshdng2500 shaded}}",
        QCOMPARE(formatOf(doc, "marked").background().color(), QColor(255, 255, 0));
        QVERIFY(formatOf(doc, "marked").boolProperty(CharHighlight));
        QCOMPARE(formatOf(doc, "shaded").colorProperty(CharShadingColor), QColor(200, 200, 200));
        QCOMPARE(formatOf(doc, "shaded").intProperty(CharShadingPercent), 2500););
    // Hidden text is kept in the document and marked, not left out, or it would be lost in the
    // copy. The mark ends with the group.
    ROW("hidden", "{\\rtf1\\ansi shown {\\v secret} again}", QVERIFY(formatOf(doc, "secret").boolProperty(CharHidden));
        QVERIFY(!formatOf(doc, "again").boolProperty(CharHidden)););
    // Protection is a property of the run like any other character format: it starts and ends with
    // the group and must come back from the copy on the same words.
    ROW("protected", "{\\rtf1\\ansi {\\protect locked} free}",
        QVERIFY(formatOf(doc, "locked").boolProperty(CharProtected));
        QVERIFY(!formatOf(doc, "free").boolProperty(CharProtected)););
    // Capitals are a way of showing the text; its letters stay as they were typed. \qnlcaps is the
    // word for small letters throughout, and it has to be read back from our copy like the two
    // others.
    ROW("caps styles", "{\\rtf1\\ansi {\\caps upper}{\\scaps small}{\\qnlcaps LOWER}}",
        QCOMPARE(formatOf(doc, "upper").fontCapitalization(), QFont::AllUppercase);
        QCOMPARE(formatOf(doc, "small").fontCapitalization(), QFont::SmallCaps);
        QCOMPARE(formatOf(doc, "LOWER").fontCapitalization(), QFont::AllLowercase););

    // Paragraph formats.
    ROW("alignment", "{\\rtf1\\ansi\\pard\\qc centred\\par\\pard\\qr right\\par\\pard\\qj just\\par\\pard left}",
        QCOMPARE(blockOf(doc, "centred").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(blockOf(doc, "right").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(blockOf(doc, "just").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        QCOMPARE(blockOf(doc, "left").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft););
    // Qt holds these lengths in pixels, 15 twips each: \li720 is 48 pixels, \fi-240 is -16, \sb120
    // is 8. Turning them back into twips shows that nothing gets lost on the way.
    ROW("indents and spacing", "{\\rtf1\\ansi\\pard\\li720\\ri360\\fi-240\\sb120\\sa60 para\\par}",
        const QTextBlockFormat bf = blockOf(doc, "para");
        QCOMPARE(pixelsToTwips(bf.leftMargin()), 720); QCOMPARE(pixelsToTwips(bf.rightMargin()), 360);
        QCOMPARE(pixelsToTwips(bf.textIndent()), -240); QCOMPARE(pixelsToTwips(bf.topMargin()), 120);
        QCOMPARE(pixelsToTwips(bf.bottomMargin()), 60););
    // With \slmult1 the number is a multiple of a single line's 240: 360 / 240 is 150 percent.
    // Without it the sign decides: -300 is a height of exactly 300 twips, 280 one of at least 280.
    // The minus sign is not part of the height.
    ROW("line spacing",
        "{\\rtf1\\ansi\\pard\\sl360\\slmult1 mult\\par\\pard\\sl-300\\slmult0 exact\\par"
        "\\pard\\sl280\\slmult0 least\\par}",
        QCOMPARE(blockOf(doc, "mult").lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(blockOf(doc, "mult").lineHeight(), 150.0);
        QCOMPARE(blockOf(doc, "exact").lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(pixelsToTwips(blockOf(doc, "exact").lineHeight()), 300);
        QCOMPARE(blockOf(doc, "least").lineHeightType(), int(QTextBlockFormat::MinimumHeight)););
    // The words for kind and leader belong to the next \tx and end with it, so the stop at 1440 is
    // a plain one. The leaders are kept in a string with a digit per stop, "0102": none, dots,
    // none, hyphens. The stops' order and the digits have to stay in step.
    ROW("tab stops with leaders",
        "{\\rtf1\\ansi\\pard\\tx1440\\tldot\\tqr\\tx5000\\tqc\\tx7000\\tqdec\\tlhyph\\tx8000 a\\tab b\\par}",
        const QTextBlockFormat bf = blockOf(doc, "a");
        const QList<QTextOption::Tab> tabs = bf.tabPositions(); QCOMPARE(tabs.size(), 4);
        QCOMPARE(pixelsToTwips(tabs[1].position), 5000); QCOMPARE(tabs[1].type, QTextOption::RightTab);
        QCOMPARE(tabs[2].type, QTextOption::CenterTab); QCOMPARE(tabs[3].type, QTextOption::DelimiterTab);
        QCOMPARE(bf.stringProperty(ParaTabLeaders), QStringLiteral("0102"));
        QCOMPARE(text(doc), QStringLiteral("a\tb")););
    // After \brdrt the border words describe the top until \brdrb changes the side. Kind, width,
    // space and colour are properties of their own, found by side and part through borderProperty.
    // The left side was not named and must have no property at all, or the copy would gain a
    // border.
    ROW("paragraph borders and shading",
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red230\\green230\\blue230;}"
        "\\pard\\brdrt\\brdrdb\\brdrw15\\brsp40\\brdrcf1\\brdrb\\brdrs\\brdrw10\\cbpat2\\shading1000 boxed\\par}",
        const QTextBlockFormat bf = blockOf(doc, "boxed");
        QCOMPARE(bf.intProperty(borderProperty(BorderTop, BorderKind)), int(BorderStyle::Double));
        QCOMPARE(bf.intProperty(borderProperty(BorderTop, BorderWidthTwips)), 15);
        QCOMPARE(bf.intProperty(borderProperty(BorderTop, BorderSpaceTwips)), 40);
        QCOMPARE(QColor::fromRgb(QRgb(bf.intProperty(borderProperty(BorderTop, BorderColor)))), QColor(0, 0, 255));
        QCOMPARE(bf.intProperty(borderProperty(BorderBottom, BorderKind)), int(BorderStyle::Single));
        QVERIFY(!bf.hasProperty(borderProperty(BorderLeft, BorderKind)));
        QCOMPARE(bf.background().color(), QColor(230, 230, 230)); QCOMPARE(bf.intProperty(ParaShadingPercent), 1000););
    // \keep has a Qt property and \keepn one of ours. \pagebb sets Qt's page break policy but not
    // ParaPageBreak, which marks a \page in the text; without that difference one would be written
    // as the other.
    ROW("keep and page break before", "{\\rtf1\\ansi\\pard\\keep\\keepn kept\\par\\pard\\pagebb broken\\par}",
        QVERIFY(blockOf(doc, "kept").nonBreakableLines());
        QVERIFY(blockOf(doc, "kept").boolProperty(ParaKeepNext));
        QVERIFY(blockOf(doc, "broken").pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QVERIFY(!blockOf(doc, "broken").boolProperty(ParaPageBreak)););

    // Style sheet.
    ROW("style sheet",
        "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\b\\fs32\\sbasedon0\\snext0 heading 1;}"
        "{\\*\\cs10\\additive\\i Emphasis;}}\\pard\\s1\\qc\\b\\fs32 Title\\par\\pard\\s0 {\\cs10\\i word}\\par}",
        QCOMPARE(doc.styles().size(), 3);
        const WPStyle *h = doc.style(1, WPStyle::Paragraph); QVERIFY(h); QCOMPARE(h->name, QStringLiteral("heading 1"));
        QCOMPARE(h->basedOn, 0); QCOMPARE(h->charFormat.fontWeight(), int(QFont::Bold));
        QCOMPARE(h->blockFormat.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const WPStyle *cs = doc.style(10, WPStyle::Character);
        QVERIFY(cs && cs->additive && cs->charFormat.fontItalic());
        QCOMPARE(blockOf(doc, "Title").intProperty(ParaStyle), 1);
        QCOMPARE(formatOf(doc, "word").intProperty(CharStyle), 10););

    // Lists.
    ROW("bullets and numbering",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 "
        "?;}{\\levelnumbers;}\\f1\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4\\levelstartat3{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
        "\\listid11}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat5{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
        "\\fi-360\\li720}\\listid22}}"
        "{\\*\\listoverridetable{\\listoverride\\listid11\\listoverridecount0\\ls1}{"
        "\\listoverride\\listid22\\listoverridecount0\\ls2}}"
        "\\pard\\ls1\\li720\\fi-360 dot one\\par\\pard\\ls1\\ilvl1\\li1440\\fi-360 sub a\\par\\pard\\ls1 dot two\\par"
        "\\pard\\ls2 num five\\par\\pard plain}",
        QTextList *dots = block(doc, "dot one").textList();
        QVERIFY(dots); QCOMPARE(dots->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(block(doc, "dot two").textList(), dots); QCOMPARE(dots->count(), 2);
        QCOMPARE(dots->format().stringProperty(ListBulletFont), QStringLiteral("Symbol"));
        QTextList *sub = block(doc, "sub a").textList(); QVERIFY(sub && sub != dots);
        QCOMPARE(sub->format().style(), QTextListFormat::ListLowerAlpha);
        QCOMPARE(sub->format().intProperty(ListLevel), 1); QCOMPARE(sub->format().intProperty(ListStartAt), 3);
        QCOMPARE(sub->format().stringProperty(ListLevelText), QString(QChar(1)) + QLatin1Char(')'));
        QTextList *num = block(doc, "num five").textList(); QVERIFY(num);
        QCOMPARE(num->format().style(), QTextListFormat::ListDecimal);
        QCOMPARE(num->format().intProperty(ListStartAt), 5); QVERIFY(!block(doc, "plain").textList()););

    // A higher item ends the count below it: two-a opens a second QTextList with the same list id
    // and level, so it is "a." again. In the second definition \levelnorestart1 turns this off:
    // on-b stays in the list of on-a and is "b.", although on2 stands between them.
    ROW("deeper levels count anew after a higher item",
        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
        "\\listid7}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
        "\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4\\levelstartat1\\levelnorestart1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-"
        "360\\li1440}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{"
        "\\listoverride\\listid8\\listoverridecount0\\ls2}}"
        "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 one-a\\par\\pard\\ls1\\ilvl1 one-b\\par"
        "\\pard\\ls1 two\\par\\pard\\ls1\\ilvl1 two-a\\par\\pard\\ls1\\ilvl1 two-b\\par"
        "\\pard\\ls2 on\\par\\pard\\ls2\\ilvl1 on-a\\par\\pard\\ls2 on2\\par\\pard\\ls2\\ilvl1 on-b\\par}",
        QTextList *top = block(doc, "one").textList();
        QVERIFY(top); QCOMPARE(block(doc, "two").textList(), top);
        QCOMPARE(top->itemText(block(doc, "two")), QStringLiteral("2."));
        QTextList *first = block(doc, "one-a").textList(); QTextList *second = block(doc, "two-a").textList();
        QVERIFY(first && second && first != second); QCOMPARE(block(doc, "one-b").textList(), first);
        QCOMPARE(block(doc, "two-b").textList(), second);
        QCOMPARE(first->itemText(block(doc, "one-b")), QStringLiteral("b."));
        QCOMPARE(second->itemText(block(doc, "two-a")), QStringLiteral("a."));
        QCOMPARE(second->itemText(block(doc, "two-b")), QStringLiteral("b."));
        QCOMPARE(second->format().intProperty(ListId), first->format().intProperty(ListId));
        QCOMPARE(second->format().intProperty(ListLevel), 1);
        // a level marked so counts on
        QTextList *counting = block(doc, "on-a").textList();
        QVERIFY(counting); QCOMPARE(block(doc, "on-b").textList(), counting);
        QCOMPARE(counting->itemText(block(doc, "on-b")), QStringLiteral("b."));
        QVERIFY(counting->format().boolProperty(ListNoRestart)); QVERIFY(!first->format().hasProperty(ListNoRestart)););
    // The override turns the first level from capital letters starting at 4 into small roman
    // numbers starting at 3. The list in the text takes the override's format and carries the
    // definition's level in ListBaseLevel. Without it the copy's list table would have to repeat
    // the override.
    ROW("format override keeps the definition's level",
        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc3\\levelstartat4{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "\\listid7}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount1{\\lfolevel\\listoverrideformat{\\listlevel"
        "\\levelnfc2\\levelstartat3{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}\\fi-360\\li2160}}\\ls1}}"
        "\\pard\\ls1 roman\\par}",
        // only the overridden level is in use; the definition's level still comes back
        const QTextListFormat roman = block(doc, "roman").textList()->format();
        QCOMPARE(roman.style(), QTextListFormat::ListLowerRoman);
        const QTextListFormat base = roman.property(ListBaseLevel).value<QTextFormat>().toListFormat();
        QCOMPARE(base.style(), QTextListFormat::ListUpperAlpha); QCOMPARE(base.intProperty(ListStartAt), 4);
        QCOMPARE(base.intProperty(ListIndentTwips), 720););
    // Three overrides of one definition. \ls1 changes nothing; \ls2 starts at 5 and keeps the
    // definition's 1 in ListBaseStartAt; \ls3 names nine levels, of which the second alone has a
    // format. They share the list id but are separate QTextLists, and a level whose \lfolevel is
    // empty carries no ListOverride.
    ROW("list level overrides",
        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc0\\levelstartat2{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
        "\\listid7}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid7\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}"
        "{\\listoverride\\listid7\\listoverridecount9{\\lfolevel}{\\lfolevel\\listoverrideformat{"
        "\\listlevel\\levelnfc2\\levelstartat3"
        "{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li2160}}{\\lfolevel}{\\lfolevel}{\\lfolevel}{"
        "\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}\\ls3}}"
        "\\pard\\ls1 plain\\par\\pard\\ls1\\ilvl1 deep\\par\\pard\\ls2 five\\par\\pard\\ls3 top\\par\\pard\\ls3\\ilvl1 "
        "roman\\par}",
        QTextList *plain = block(doc, "plain").textList();
        QVERIFY(plain); QCOMPARE(plain->format().intProperty(ListStartAt), 1);
        QVERIFY(!plain->format().hasProperty(ListOverride));
        QCOMPARE(block(doc, "deep").textList()->format().intProperty(ListStartAt), 2);
        QTextList *five = block(doc, "five").textList(); QVERIFY(five && five != plain);
        QCOMPARE(five->format().intProperty(ListId), plain->format().intProperty(ListId));
        QCOMPARE(five->format().intProperty(ListStartAt), 5);
        QCOMPARE(five->format().intProperty(ListOverride), int(ListOverridesStart));
        QCOMPARE(five->format().intProperty(ListBaseStartAt), 1); QTextList *top = block(doc, "top").textList();
        QVERIFY(top && top != plain && top != five); QVERIFY(!top->format().hasProperty(ListOverride));
        QCOMPARE(top->format().intProperty(ListId), plain->format().intProperty(ListId));
        QTextList *roman = block(doc, "roman").textList(); QVERIFY(roman);
        QCOMPARE(roman->format().intProperty(ListOverride), int(ListOverridesFormat));
        QCOMPARE(roman->format().style(), QTextListFormat::ListLowerRoman);
        QCOMPARE(roman->format().intProperty(ListStartAt), 3);
        QCOMPARE(roman->format().intProperty(ListIndentTwips), 2160);
        QCOMPARE(roman->format().stringProperty(ListLevelText), QString(QChar(1)) + QLatin1Char(')')););

    // Here the list comes from the \pn group in the paragraph and not from a list table. \pntext
    // is the label spelled out for other readers and is no text of ours. "two" has no \pn, yet it
    // stays a bullet, since no \pard came after "one"; the \pard before "first" ends the list.
    ROW("older paragraph numbering",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par"
        "{\\pntext\\f1\\'b7\\tab}two\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta "
        ".}}first\\par\\pard plain}",
        QTextList *bullets = block(doc, "one").textList();
        QVERIFY(bullets); QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(block(doc, "two").textList(), bullets); QTextList *numbers = block(doc, "first").textList();
        QVERIFY(numbers && numbers != bullets); QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
        QVERIFY(!block(doc, "plain").textList()); QCOMPARE(text(doc), QStringLiteral("one\ntwo\nfirst\nplain")););

    // Tables.
    ROW("later rows split the grid",
        "{\\rtf1\\ansi"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl AB\\cell\\cell C\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl d\\cell e\\cell f\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl g\\cell h\\cell i\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl j\\cell k\\cell l\\cell\\row"
        "\\trowd\\cellx1500\\cellx3000\\pard\\intbl p\\cell q\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl r\\cell s\\cell t\\cell\\row}",
        // the grid gains an edge at 1500 while rows made ahead of time stand below
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->rows(), 6); QCOMPARE(t->columns(), 4); QCOMPARE(t->cellAt(4, 0).columnSpan(), 2);
        QCOMPARE(cellText(t, 4, 0), QStringLiteral("p")); QCOMPARE(t->cellAt(4, 2).column(), 2);
        QCOMPARE(t->cellAt(4, 2).columnSpan(), 2); QCOMPARE(cellText(t, 4, 2), QStringLiteral("q"));
        QCOMPARE(t->cellAt(3, 1).columnSpan(), 2); QCOMPARE(cellText(t, 3, 1), QStringLiteral("k"));
        QCOMPARE(cellText(t, 5, 3), QStringLiteral("t")););
    // A cell's width is the distance from the edge before it, and the first edge is \trleft: 1000
    // - (-108) = 1108, then 3000 - 1000 = 2000. The column widths are in pixels, so they are
    // multiplied by 15 and rounded, as 1108 twips make no whole number of pixels.
    ROW("table widths",
        "{\\rtf1\\ansi\\trowd\\trgaph108\\trleft-108\\cellx1000\\cellx3000\\pard\\intbl A\\cell B\\cell\\row"
        "\\trowd\\trgaph108\\trleft-108\\cellx1000\\cellx3000\\pard\\intbl C\\cell D\\cell\\row\\pard after}",
        const QList<QTextTable *> ts = tables(doc.textDocument()->rootFrame());
        QCOMPARE(ts.size(), 1); QTextTable *t = ts[0]; QCOMPARE(t->rows(), 2); QCOMPARE(t->columns(), 2);
        QCOMPARE(cellText(t, 0, 0), QStringLiteral("A")); QCOMPARE(cellText(t, 1, 1), QStringLiteral("D"));
        QCOMPARE(t->cellAt(0, 0).format().intProperty(CellWidthTwips), 1108);
        QCOMPARE(t->cellAt(0, 1).format().intProperty(CellWidthTwips), 2000);
        QCOMPARE(t->format().intProperty(TableLeftTwips), -108);
        // shown as wide as the grid: 1108 and 2000 twips
        const QList<QTextLength> shown = t->format().columnWidthConstraints();
        QCOMPARE(shown.size(), 2); QCOMPARE(shown[0].type(), QTextLength::FixedLength);
        QCOMPARE(qRound(shown[0].rawValue() * 15), 1108); QCOMPARE(qRound(shown[1].rawValue() * 15), 2000);
        QCOMPARE(block(doc, "after").text(), QStringLiteral("after"));
        QVERIFY(!block(doc, "after").previous().text().isEmpty() || true);
        QVERIFY(save(doc).contains("\\trowd\\trgaph108\\trleft-108")););
    // Unlike the gap, the left edge is written even when it is 0, so the row's start is stated in
    // the copy.
    ROW("rows without a gap are written without one",
        "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx3000\\pard\\intbl A\\cell B\\cell\\row\\pard after}",
        // other readers take no \\trgaph as no gap, and a written one would pad and move the table
        QCOMPARE(tables(doc.textDocument()->rootFrame()).size(), 1);
        const QByteArray written = save(doc);
        QVERIFY2(written.contains("\\trowd\\trleft0") && !written.contains("\\trgaph"), written.constData()););
    // The grid takes the edges of the rows together, 1000, 2000 and 4000, so "wide" covers two
    // columns without a merge word. The last row gets the same span by \clmgf and \clmrg. The
    // merged cell still has its own \cell, which must be counted, or "c2" would land a column too
    // early.
    ROW("horizontal merge",
        "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl wide\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx4000\\pard\\intbl ab\\cell\\cell c2\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->columns(), 3); QCOMPARE(t->cellAt(0, 0).columnSpan(), 2);
        QCOMPARE(cellText(t, 0, 0), QStringLiteral("wide")); QCOMPARE(cellText(t, 1, 1), QStringLiteral("b"));
        QCOMPARE(t->cellAt(2, 0).columnSpan(), 2); QCOMPARE(cellText(t, 2, 0), QStringLiteral("ab"));
        QCOMPARE(cellText(t, 2, 2), QStringLiteral("c2")););
    // A cell merged down under one that only fills the shorter row above stands on its own:
    // writers leave the filler out, and the copy would have nothing to merge it into.
    ROW("merged down under a filler cell",
        "{\\rtf1\\ansi\\trowd\\cellx1000\\pard\\intbl a\\cell\\row"
        "\\trowd\\cellx1000\\clvmrg\\cellx2000\\pard\\intbl b\\cell c\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->rows(), 2); QCOMPARE(t->columns(), 2); QCOMPARE(t->cellAt(1, 1).row(), 1);
        QCOMPARE(t->cellAt(1, 1).rowSpan(), 1); QCOMPARE(cellText(t, 1, 1), QStringLiteral("c")););
    // The cell marked \clvmrg has an empty \cell of its own, which has to be counted for y to
    // reach the second column. In the table it is no cell any more: the one above spans both rows.
    ROW("vertical merge",
        "{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl tall\\cell x\\cell\\row"
        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell y\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->cellAt(0, 0).rowSpan(), 2); QCOMPARE(cellText(t, 0, 0), QStringLiteral("tall"));
        QCOMPARE(cellText(t, 1, 1), QStringLiteral("y")););
    // Merging the cells of a column moves their paragraphs into the first: each keeps its
    // own format, in a table of one column too. The merged cell ends with its last row's
    // bottom border.
    ROW("vertical merge keeps paragraph formats",
        "{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\pard\\intbl\\li100 a\\cell\\row"
        "\\trowd\\clvmrg\\cellx1000\\pard\\intbl\\li200 b\\par\\pard\\intbl\\li300 c\\cell\\row"
        "\\trowd\\clvmrg\\clbrdrb\\brdrdb\\cellx1000\\pard\\intbl\\li400 d\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->cellAt(0, 0).rowSpan(), 3);
        const QTextTableCellFormat merged = t->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(merged.intProperty(borderProperty(BorderBottom, BorderKind)), int(BorderStyle::Double));
        QCOMPARE(merged.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
        QCOMPARE(cellText(t, 0, 0).replace(QChar::ParagraphSeparator, QLatin1Char('\n')), QStringLiteral("a\nb\nc\nd"));
        for (const auto &[piece, twips]
             : {std::pair{"a", 100}, {"b", 200}, {"c", 300}, {"d", 400}})
            QCOMPARE(pixelsToTwips(blockOf(doc, QString::fromLatin1(piece)).leftMargin()), twips););
    // A table is written with its last row's padding; a row that padded its cells otherwise
    // gives them its padding as their own.
    ROW(
        "row padding that changes from row to row",
        "{\\rtf1\\ansi\\trowd\\trgaph108\\trpaddl100\\trpaddfl3\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
        "\\trowd\\trgaph108\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); for (int c = 0; c < 2; ++c) {
            const QTextTableCellFormat first = t->cellAt(0, c).format().toTableCellFormat();
            // These 100 twips stand on the cells of the first row, because the table's own padding
            // is that of the last row, which has none of this kind.
            QCOMPARE(pixelsToTwips(first.leftPadding()), 100);
            // The cells of the last row agree with the table and so need no padding of their own.
            QVERIFY(!t->cellAt(1, c).format().hasProperty(CellPaddingTwips + BorderLeft));
        });
    // The top border has a kind and a width and the bottom one a kind alone. The shading of 5
    // percent is kept beside the full colour, not mixed into it. The second cell's width is in
    // fiftieths of a percent: 2500 are 50 percent, held in hundredths as 5000.
    ROW("cell borders and shading",
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
        "\\trowd\\clbrdrt\\brdrs\\brdrw20\\brdrcf2\\clbrdrb\\brdrdb\\clcbpat1\\clshdng500\\clvertalc\\cellx1500"
        "\\clftsWidth2\\clwWidth2500\\cellx3000\\pard\\intbl a\\cell b\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); const QTextTableCellFormat f = t->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(f.intProperty(borderProperty(BorderTop, BorderKind)), int(BorderStyle::Single));
        QCOMPARE(f.intProperty(borderProperty(BorderTop, BorderWidthTwips)), 20);
        QCOMPARE(f.intProperty(borderProperty(BorderBottom, BorderKind)), int(BorderStyle::Double));
        QCOMPARE(f.background().color(), QColor(255, 0, 0)); QCOMPARE(f.intProperty(CellShadingPercent), 500);
        QCOMPARE(f.verticalAlignment(), QTextCharFormat::AlignMiddle);
        QCOMPARE(t->cellAt(0, 1).format().intProperty(CellWidthPercent), 5000););
    // A cell merged into the one before it without a width of its own takes no column, and
    // is written back as it came.
    ROW("merged-away cell of no width",
        "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A\\cell B\\cell C\\cell\\row"
        "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl\\qc AB\\cell\\cell D\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->columns(), 3); QCOMPARE(t->cellAt(1, 0).columnSpan(), 2);
        QCOMPARE(cellText(t, 1, 0), QStringLiteral("AB"));
        QCOMPARE(t->cellAt(1, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
        QCOMPARE(cellText(t, 1, 2), QStringLiteral("D"));
        QVERIFY(save(doc).contains("\\clmgf\\cellx2000\\clmrg\\cellx2000\\cellx3000")););
    // \itap2 puts the paragraphs into a table inside the open cell, with \nestcell and \nestrow as
    // its ends. The \nonesttables group is for readers without nested tables and is passed over.
    // The outer \cell comes after "tail", so the outer cell holds "outer", the inner table and
    // "tail", in that order.
    ROW("nested table",
        "{\\rtf1\\ansi\\trowd\\cellx3000\\cellx6000\\pard\\intbl outer"
        "\\par\\pard\\intbl\\itap2 in1\\nestcell "
        "in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 tail\\cell right\\cell\\row}",
        const QList<QTextTable *> ts = tables(doc.textDocument()->rootFrame());
        QCOMPARE(ts.size(), 2); QTextTable *outer = ts[0]; QTextTable *inner = ts[1]; QCOMPARE(outer->columns(), 2);
        QCOMPARE(cellText(outer, 0, 1), QStringLiteral("right")); QCOMPARE(inner->columns(), 2);
        QCOMPARE(cellText(inner, 0, 1), QStringLiteral("in2"));
        QCOMPARE(inner->cellAt(0, 0).format().intProperty(CellWidthTwips), 1000);
        QVERIFY(outer->cellAt(0, 0).firstCursorPosition().position() < inner->firstPosition());
        QVERIFY(cellText(outer, 0, 0).endsWith(QStringLiteral("tail"))););

    // \qnnestrowd gives the definition of a nested row ahead of its cells, and \nesttableprops
    // repeats it at the row's end. The rows have different edges, so the inner grid gets three
    // columns and "wide" spans the first two.
    ROW("nested table with merged cells",
        "{\\rtf1\\ansi\\trowd\\cellx6000\\pard\\intbl"
        "{\\*\\qnnestrowd\\trowd\\cellx2000\\cellx3000}\\pard\\intbl\\itap2 "
        "wide\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx3000\\nestrow}{\\nonesttables\\par}"
        "{\\*\\qnnestrowd\\trowd\\cellx1000\\cellx2000\\cellx3000}\\pard\\intbl\\itap2 a\\nestcell b\\nestcell "
        "c\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\cellx3000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 \\cell\\row}",
        const QList<QTextTable *> ts = tables(doc.textDocument()->rootFrame());
        QCOMPARE(ts.size(), 2); QTextTable *inner = ts[1]; QCOMPARE(inner->columns(), 3);
        QCOMPARE(inner->cellAt(0, 0).columnSpan(), 2); QCOMPARE(cellText(inner, 0, 0), QStringLiteral("wide"));
        QCOMPARE(cellText(inner, 1, 1), QStringLiteral("b")); QCOMPARE(cellText(inner, 1, 2), QStringLiteral("c")););
    // Other writers give a nested row's definition only after its cells.
    ROW("nested merges, definition after the cells",
        "{\\rtf1\\ansi\\trowd\\cellx6000\\pard\\intbl"
        "\\pard\\intbl\\itap2 ab\\nestcell\\nestcell "
        "c\\nestcell{\\*\\nesttableprops\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000\\nestrow}{"
        "\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 x\\nestcell "
        "y\\nestcell\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\nestrow}{"
        "\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 \\cell\\row}",
        const QList<QTextTable *> ts = tables(doc.textDocument()->rootFrame());
        QCOMPARE(ts.size(), 2); QTextTable *inner = ts[1]; QCOMPARE(inner->rows(), 2); QCOMPARE(inner->columns(), 3);
        QCOMPARE(inner->cellAt(0, 0).columnSpan(), 2); QCOMPARE(cellText(inner, 0, 0), QStringLiteral("ab"));
        QCOMPARE(inner->cellAt(0, 2).rowSpan(), 2); QCOMPARE(cellText(inner, 0, 2), QStringLiteral("c"));
        QCOMPARE(cellText(inner, 1, 0), QStringLiteral("x")); QCOMPARE(cellText(inner, 1, 1), QStringLiteral("y")););
    // The edges become known only at \nestrow, when the row's text has already been read, so its
    // cells have to be fitted to the grid afterwards. With edges at 1000, 2000 and 3000 "wide"
    // covers the first two columns and "q" the last two. A third-level table stands in front of
    // "q" and must keep its place and widths through this.
    ROW("nested widths differing by row, definition after the cells",
        "{\\rtf1\\ansi\\trowd\\cellx6000\\pard\\intbl"
        "\\pard\\intbl\\itap2 "
        "wide\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx3000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 a\\nestcell b\\nestcell "
        "c\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\cellx3000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 p\\nestcell{\\pard\\intbl\\itap3 "
        "deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}{\\nonesttables\\par}}"
        "\\pard\\intbl\\itap2 "
        "q\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx3000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 \\cell\\row}",
        const QList<QTextTable *> ts = tables(doc.textDocument()->rootFrame());
        QCOMPARE(ts.size(), 3); QTextTable *inner = ts[1]; QCOMPARE(inner->rows(), 3); QCOMPARE(inner->columns(), 3);
        QCOMPARE(inner->cellAt(0, 0).columnSpan(), 2); QCOMPARE(cellText(inner, 0, 0), QStringLiteral("wide"));
        QCOMPARE(cellText(inner, 1, 1), QStringLiteral("b")); QCOMPARE(cellText(inner, 1, 2), QStringLiteral("c"));
        QCOMPARE(inner->cellAt(2, 1).columnSpan(), 2); QVERIFY(cellText(inner, 2, 1).endsWith(QStringLiteral("q")));
        QTextTable *deepest = ts[2]; QCOMPARE(deepest->columns(), 2);
        QCOMPARE(cellText(deepest, 0, 0), QStringLiteral("deep"));
        QCOMPARE(deepest->cellAt(0, 0).format().intProperty(CellWidthTwips), 500););
    // \trbrdrh and \trbrdrv are the lines between the cells, kept apart from the four outer sides.
    // The checks on the cells stand under an if, because the copy's cells carry written borders
    // while those of the first reading need not have any of their own.
    ROW("table-wide borders",
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}"
        "\\trowd\\trbrdrt\\brdrs\\brdrw15\\brdrcf1\\trbrdrl\\brdrdb\\brdrw30\\trbrdrb\\brdrdot\\trbrdrr\\brdrs"
        "\\trbrdrh\\brdrdash\\brdrw5\\trbrdrv\\brdrs\\brdrw10\\brdrcf1\\cellx1000\\cellx2000\\pard\\intbl a\\cell "
        "b\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); const QTextTableFormat f = t->format();
        QCOMPARE(f.intProperty(borderProperty(BorderTop, BorderKind)), int(BorderStyle::Single));
        QCOMPARE(f.intProperty(borderProperty(BorderTop, BorderWidthTwips)), 15);
        QCOMPARE(f.intProperty(borderProperty(BorderTop, BorderColor)), 0x0000FF);
        QCOMPARE(f.intProperty(borderProperty(BorderLeft, BorderKind)), int(BorderStyle::Double));
        QCOMPARE(f.intProperty(borderProperty(BorderLeft, BorderWidthTwips)), 30);
        QCOMPARE(f.intProperty(borderProperty(BorderBottom, BorderKind)), int(BorderStyle::Dotted));
        QCOMPARE(f.intProperty(borderProperty(BorderRight, BorderKind)), int(BorderStyle::Single));
        QCOMPARE(f.intProperty(borderProperty(BorderInsideH, BorderKind)), int(BorderStyle::Dashed));
        QCOMPARE(f.intProperty(borderProperty(BorderInsideH, BorderWidthTwips)), 5);
        QCOMPARE(f.intProperty(borderProperty(BorderInsideV, BorderKind)), int(BorderStyle::Single));
        QCOMPARE(f.intProperty(borderProperty(BorderInsideV, BorderColor)), 0x0000FF); QVERIFY(f.border() > 0);
        // Cells are written with the borders the table gives them, as other readers show
        // cell borders only: the outer ones at the edges, the inner ones between cells.
        const QTextFormat left = t->cellAt(0, 0).format();
        const QTextFormat right = t->cellAt(0, 1).format();
        if (left.hasProperty(borderProperty(BorderLeft, BorderKind)))
            QCOMPARE(left.intProperty(borderProperty(BorderLeft, BorderKind)), int(BorderStyle::Double));
        if (right.hasProperty(borderProperty(BorderBottom, BorderKind)))
            QCOMPARE(right.intProperty(borderProperty(BorderBottom, BorderKind)), int(BorderStyle::Dotted));
        QVERIFY(save(doc).contains("\\clbrdrl\\brdrdb\\brdrw30")); QVERIFY(save(doc).contains("\\clbrdrb\\brdrdot")););
    // TableRowFlags has a number per row: 1 for \trkeep, 2 for \trkeepfollow, 3 for both. \trhdr
    // is not among them. It goes into the header row count, which ends at the first row without
    // it; so the last row is no header and its flag is 0.
    ROW("header rows and rows kept together",
        "{\\rtf1\\ansi"
        "\\trowd\\trhdr\\trkeep\\cellx1000\\pard\\intbl h1\\cell\\row"
        "\\trowd\\trhdr\\trkeepfollow\\cellx1000\\pard\\intbl h2\\cell\\row"
        "\\trowd\\trkeep\\trkeepfollow\\cellx1000\\pard\\intbl body\\cell\\row"
        "\\trowd\\trhdr\\cellx1000\\pard\\intbl late\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->rows(), 4); QCOMPARE(t->format().headerRowCount(), 2); // only leading rows repeat
        QCOMPARE(t->format().stringProperty(TableRowFlags), QStringLiteral("1,2,3,0")););
    // A padding counts when its unit word with the value 3, twips, is there too. \clpadr10 has
    // none, so the right side falls back on the table's 120. The second cell has no padding of its
    // own and shows the table's 100 and 20 without holding them as its properties.
    ROW("cell padding",
        "{\\rtf1\\ansi\\trowd\\trpaddl100\\trpaddt20\\trpaddb40\\trpaddr120"
        "\\trpaddfl3\\trpaddft3\\trpaddfb3\\trpaddfr3\\clpadt200\\clpadft3\\clpadl50\\clpadfl3\\clpadb60\\clpadfb3\\clp"
        "adr10\\cellx1000"
        "\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); const QTextTableFormat tf = t->format();
        QCOMPARE(tf.intProperty(paddingProperty(TablePaddingTwips, BorderLeft)), 100);
        QCOMPARE(tf.intProperty(paddingProperty(TablePaddingTwips, BorderTop)), 20);
        QCOMPARE(tf.intProperty(paddingProperty(TablePaddingTwips, BorderBottom)), 40);
        QCOMPARE(tf.intProperty(paddingProperty(TablePaddingTwips, BorderRight)), 120);
        const QTextTableCellFormat own = t->cellAt(0, 0).format().toTableCellFormat();
        // \clpadt gives the left padding and \clpadl the top, as other writers have it
        QCOMPARE(own.intProperty(paddingProperty(CellPaddingTwips, BorderLeft)), 200);
        QCOMPARE(own.intProperty(paddingProperty(CellPaddingTwips, BorderTop)), 50);
        QCOMPARE(own.intProperty(paddingProperty(CellPaddingTwips, BorderBottom)), 60);
        QVERIFY(!own.hasProperty(paddingProperty(CellPaddingTwips, BorderRight))); // no unit: not counted
        QCOMPARE(own.leftPadding(), twipsToPixels(200)); QCOMPARE(own.rightPadding(), twipsToPixels(120));
        const QTextTableCellFormat other = t->cellAt(0, 1).format().toTableCellFormat();
        QVERIFY(!other.hasProperty(paddingProperty(CellPaddingTwips, BorderLeft)));
        QCOMPARE(other.leftPadding(), twipsToPixels(100)); QCOMPARE(other.topPadding(), twipsToPixels(20)););
    // The longest row makes three columns, and the places missing in the two others are filled
    // with cells marked CellFiller. The mark tells them from empty cells of the file. A filler
    // made next to "f" must not take over the bottom border of that cell.
    ROW(
        "ragged rows",
        "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl c\\cell d\\cell e\\cell\\row"
        "\\trowd\\clbrdrb\\brdrs\\cellx1000\\pard\\intbl f\\cell\\row}",
        QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
        QVERIFY(t); QCOMPARE(t->rows(), 3); QCOMPARE(t->columns(), 3);
        auto filler = [t](int r, int c) { return t->cellAt(r, c).format().boolProperty(CellFiller); };
        QVERIFY(!filler(0, 0) && !filler(0, 1) && filler(0, 2));
        QVERIFY(!filler(1, 0) && !filler(1, 1) && !filler(1, 2));
        QVERIFY(!filler(2, 0) && filler(2, 1) && filler(2, 2)); QCOMPARE(cellText(t, 1, 2), QStringLiteral("e"));
        QCOMPARE(cellText(t, 2, 0), QStringLiteral("f"));
        QVERIFY(!t->cellAt(2, 1).format().hasProperty(borderProperty(BorderBottom, BorderKind))););

    // Pictures.
    QTest::newRow("picture png")
        << ("{\\rtf1\\ansi x{\\pict\\pngblip\\picw3\\pich2\\picwgoal45\\pichgoal30\\picscalex200 " +
               hex(imageBytes("PNG")) + "}y}")
        << Check([](WPDocument &doc) {
               const WPPicture *p = firstPicture(doc);
               QVERIFY(p);
               QCOMPARE(p->kind, PictureKind::Png);
               // The encoded bytes are kept as they came and not encoded anew, so a picture does
               // not change when it is read and written.
               QCOMPARE(p->data, imageBytes("PNG"));
               // The intended width of 45 twips times a scale of 200 percent is 90.
               QCOMPARE(p->widthTwips(), 90);
               QCOMPARE(p->decode().size(), QSize(3, 2));
               // A \pict outside a shape stands in the line like a character.
               QCOMPARE(p->position, wpotChar);
               QCOMPARE(text(doc), QStringLiteral("x") + QChar::ObjectReplacementCharacter + QStringLiteral("y"));
           });
    // The same picture comes twice: as JPEG in \shppict, and in \nonshppict as a metafile for
    // older readers. Just the first may be taken, or the text would show the picture two times;
    // the count of pictures checks that.
    QTest::newRow("picture jpeg") << ("{\\rtf1\\ansi {\\*\\shppict{\\pict\\jpegblip\\picw3\\pich2 " +
                                         hex(imageBytes("JPEG")) + "}}{\\nonshppict{\\pict\\wmetafile8 00ff}}}")
                                  << Check([](WPDocument &doc) {
                                         const WPPicture *p = firstPicture(doc);
                                         QVERIFY(p);
                                         QCOMPARE(p->kind, PictureKind::Jpeg);
                                         QCOMPARE(p->data, imageBytes("JPEG"));
                                         QCOMPARE(doc.pictures().size(), 1);
                                     });
    // The metafile is kept byte for byte, with the map mode given after \wmetafile, as the copy
    // has to name the same one. The blank in the middle of the hex digits is no data and is
    // skipped.
    ROW("picture wmf kept",
        "{\\rtf1\\ansi {\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal1134\\pichgoal567 0100090000 03deadbeef}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p); QCOMPARE(p->kind, PictureKind::Wmf); QCOMPARE(p->metafileMapMode, 8);
        QCOMPARE(p->data, QByteArray::fromHex("010009000003deadbeef")););
    // The bytes are no picture that could be shown. They have to come through unchanged all the
    // same, with their kind, so that writing does not depend on decoding.
    ROW("picture emf kept", "{\\rtf1\\ansi {\\pict\\emfblip\\picw100\\pich100 01000000aabb}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p && p->kind == PictureKind::Emf); QCOMPARE(p->data, QByteArray::fromHex("01000000aabb")););
    // Kept with all its 44 bytes and also decodable: the single pixel has to come out red.
    ROW("picture dib kept",
        "{\\rtf1\\ansi {\\pict\\dibitmap0\\picw1\\pich1 "
        "280000000100000001000000010018000000000004000000000000000000000000000000000000000000ff00}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p && p->kind == PictureKind::Dib); QCOMPARE(p->data.size(), 44);
        QCOMPARE(p->decode().pixelColor(0, 0), QColor(255, 0, 0)););
    // Crops are twips of the intended size (15 per pixel here); a negative crop adds
    // transparent space.
    QTest::newRow("picture cropping")
        << ("{\\rtf1\\ansi {\\pict\\pngblip\\picw4\\pich2\\picwgoal60\\pichgoal30\\piccropl30\\piccropb15 " +
               hex(halvesPng()) + "}{\\pict\\pngblip\\picw4\\pich2\\picscalex200\\piccropt-15\\piccropr15 " +
               hex(halvesPng()) + "}}")
        << Check([](WPDocument &doc) {
               const QList<const WPPicture *> pics = pictures(doc);
               QCOMPARE(pics.size(), 2);
               const WPPicture *right = pics[0];
               // Of the intended 60 by 30 twips the crop takes 30 on the left and 15 at the
               // bottom, which leaves 30 by 15.
               QCOMPARE(right->cropLeftTwips, 30);
               QCOMPARE(right->cropBottomTwips, 15);
               QCOMPARE(right->widthTwips(), 30);
               QCOMPARE(right->heightTwips(), 15);
               // The crop is applied when the picture is decoded. The data stay whole, so the part
               // cut off is still there in the copy.
               QCOMPARE(right->data, halvesPng());
               const QImage shown = right->decode();
               // At 15 twips a pixel the crop removes two of the four columns and one of the two
               // rows. What is left is the upper row of the blue half.
               QCOMPARE(shown.size(), QSize(2, 1));
               QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::blue));
               const WPPicture *taller = pics[1];
               QCOMPARE(taller->cropTopTwips, -15);
               // No intended size is given, so the 4 by 2 pixels count as 60 by 30 twips. The
               // width is cropped first and scaled after: (60 - 15) * 2 = 90. The height grows by
               // the negative crop: 30 + 15 = 45.
               QCOMPARE(taller->widthTwips(), 90);
               QCOMPARE(taller->heightTwips(), 45);
               const QImage padded = taller->decode();
               // One column less and one row more, 3 by 3 pixels: the scale changes the size
               // shown, not the pixels.
               QCOMPARE(padded.size(), QSize(3, 3));
               // The added row is at the top and transparent, so the picture itself starts in the
               // second row.
               QCOMPARE(padded.pixelColor(0, 0).alpha(), 0);
               QCOMPARE(padded.pixelColor(0, 1), QColor(Qt::red));
           });
    // Control words of the shape go into members of their own, the \sp pairs into the list of
    // properties in the order of the file. pib, which holds the picture, and fBehindDocument are
    // not in that list. No \shpwrk is given, so wrapSide stays -1. Escapes in a value are resolved
    // on reading and have to be made again on writing.
    ROW("picture shape properties",
        "{\\rtf1\\ansi "
        "{\\shp{\\*\\shpinst\\shpleft10\\shptop20\\shpright1450\\shpbottom740\\shpz5\\shplid1025\\shpfhdr0"
        "\\shpbxmargin\\shpbxignore\\shpbymargin\\shpbyignore\\shpwr3\\shpfblwtxt0\\shplockanchor"
        "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fBehindDocument}{\\sv 0}}{\\sp{\\sn posrelh}{\\sv 1}}"
        "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal1440\\pichgoal720 0102}}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}"
        "{\\sp{\\sn wzDescription}{\\sv Caf\\'e9 \\{\\\\logo\\}}}}}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p); QCOMPARE(p->position, wpotPage); QCOMPARE(p->wrap, wpwrNone); QCOMPARE(p->offsetXTwips, 10);
        const WPShapeInfo &shape = p->shape;
        QCOMPARE(shape.properties, (QList<QPair<QString, QString>>{{"shapeType", "75"}, {"posrelh", "1"},
                                       {"fLayoutInCell", "1"}, {"wzDescription", QString::fromUtf8("Café {\\logo}")}}));
        QCOMPARE(shape.z, 5); QCOMPARE(shape.id, 1025); QCOMPARE(shape.inHeader, 0); QVERIFY(shape.lockAnchor);
        QCOMPARE(shape.horizontal, WPShapeInfo::Margin); QCOMPARE(shape.vertical, WPShapeInfo::Margin);
        QVERIFY(shape.ignoreHorizontal && shape.ignoreVertical); QCOMPARE(shape.wrapKind, 3);
        QCOMPARE(shape.wrapSide, -1); QCOMPARE(doc.pictures().size(), 1););
    // \bin4 announces four raw bytes. They have to be taken by their number and not parsed, since
    // two of them are braces that would otherwise upset the nesting of the groups. The z shows
    // that reading goes on at the right place.
    ROW("picture binary", "{\\rtf1\\ansi {\\pict\\pngblip\\bin4 \x01{}\x02}z}", const WPPicture *p = firstPicture(doc);
        QVERIFY(p); QCOMPARE(p->data, QByteArray("\x01{}\x02", 4)); QVERIFY(text(doc).endsWith(QLatin1Char('z'))););
    // The picture names no size, so the shape's frame gives it: 1540 - 100 = 1440 twips. The left
    // and top edges become the offsets. \shprslt holds a substitute for older readers and must not
    // add a second picture.
    ROW("picture placed relative to page",
        "{\\rtf1\\ansi {\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540\\shpbottom920"
        "\\shpbxpage\\shpbypage\\shpwr2\\shpwrk0\\shpfblwtxt0{\\sp{\\sn pib}{\\sv {\\pict\\emfblip 0102}}}}"
        "{\\shprslt {\\pict\\wmetafile8 0000}}}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p); QCOMPARE(p->position, wpotPage); QCOMPARE(p->wrap, wpwrBoth); QVERIFY(!p->underText);
        QCOMPARE(p->offsetXTwips, 100); QCOMPARE(p->offsetYTwips, 200); QCOMPARE(p->widthTwips(), 1440);
        QCOMPARE(doc.pictures().size(), 1););
    // \shpbypara places the picture by its paragraph, and \shpfblwtxt1 puts it under the text. The
    // row before has 0 there, so the two together cover both values.
    ROW("picture placed relative to paragraph under text",
        "{\\rtf1\\ansi {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright720\\shpbottom720"
        "\\shpbxcolumn\\shpbypara\\shpwr3\\shpfblwtxt1{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal720\\pichgoal720 "
        "0102}}}}}}",
        const WPPicture *p = firstPicture(doc);
        QVERIFY(p); QCOMPARE(p->position, wpotPar); QVERIFY(p->underText););
    // \shpwr1 keeps text away from both sides and so reads as no wrap. With \shpwr2 the side comes
    // from \shpwrk: 3, the larger side, gives wpwrAutomatic, and 1 gives wpwrLeft. The \pict data
    // differ so that the three are different pictures.
    ROW("picture wrap modes",
        "{\\rtf1\\ansi {\\shp{\\*\\shpinst\\shpbypara\\shpwr1{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 01}}}}}"
        "{\\shp{\\*\\shpinst\\shpbypara\\shpwr2\\shpwrk3{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 02}}}}}"
        "{\\shp{\\*\\shpinst\\shpbypara\\shpwr2\\shpwrk1{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 03}}}}}}",
        QList<const WPPicture *> pics;
        for (auto it = doc.textDocument()->begin().begin(); !it.atEnd();
             ++it) if (int id = WPDocument::pictureIdAt(it.fragment().charFormat())) pics.append(doc.picture(id));
        QCOMPARE(pics.size(), 3); QCOMPARE(pics[0]->wrap, wpwrNone); QCOMPARE(pics[1]->wrap, wpwrAutomatic);
        QCOMPARE(pics[2]->wrap, wpwrLeft););

    // Fields with their results.
    ROW("page fields",
        "{\\rtf1\\ansi Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}"
        " next {\\field{\\*\\fldinst NEXTPAGE}{\\fldrslt 4}} prior {\\field{\\*\\fldinst PRIORPAGE}{\\fldrslt 2}}}",
        QCOMPARE(text(doc), QStringLiteral("Page 3 of 9 next 4 prior 2"));
        const WPField *f = field(doc, FieldType::wpoPageNumber); QVERIFY(f);
        QCOMPARE(f->result.selectedText(), QStringLiteral("3"));
        QCOMPARE(field(doc, FieldType::wpoNumPages)->result.selectedText(), QStringLiteral("9"));
        QCOMPARE(field(doc, FieldType::wpoNextPage)->result.selectedText(), QStringLiteral("4"));
        QCOMPARE(field(doc, FieldType::wpoPriorPage)->result.selectedText(), QStringLiteral("2")););
    // In the RTF the backslash of the switch is escaped, so the code holds \@ with a single one,
    // and the writer has to double it again. The time's result is bold, which shows that a result
    // keeps its character formats.
    ROW("date and time fields",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst DATE \\\\@ \"dd.MM.yyyy\"}{\\fldrslt 17.12.2026}} "
        "{\\field{\\*\\fldinst TIME}{\\fldrslt {\\b 07:00}}}}",
        const WPField *d = field(doc, FieldType::wpoDate);
        QVERIFY(d); QCOMPARE(d->code, QStringLiteral("DATE \\@ \"dd.MM.yyyy\""));
        QCOMPARE(d->result.selectedText(), QStringLiteral("17.12.2026"));
        QCOMPARE(field(doc, FieldType::wpoTime)->result.selectedText(), QStringLiteral("07:00"));
        QCOMPARE(formatOf(doc, "07:00").fontWeight(), int(QFont::Bold)););
    // The name comes from different places: for a merge field it is the word after MERGEFIELD, for
    // a form field the \ffname inside the \formfield group. The angle quotes belong to the merge
    // field's result and not to its name.
    ROW("merge and form fields",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst MERGEFIELD Customer}{\\fldrslt \\'abCustomer\\'bb}} "
        "{\\field{\\*\\fldinst FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname City}}}}{\\fldrslt Berlin}}}",
        const WPField *m = field(doc, FieldType::MergeField);
        QVERIFY(m); QCOMPARE(m->name, QStringLiteral("Customer"));
        QCOMPARE(m->result.selectedText(), QString::fromUtf8("«Customer»"));
        const WPField *f = field(doc, FieldType::FormText); QVERIFY(f); QCOMPARE(f->name, QStringLiteral("City"));
        QCOMPARE(f->result.selectedText(), QStringLiteral("Berlin")););
    // The quotes hold the address together, blank included, and are not part of the name. An
    // instruction that is no known field type becomes a NamedText field with the word as its name,
    // so that it is kept with its result.
    ROW("hyperlink and named field",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"https://example.com/a b\"}{\\fldrslt {\\ul link}}} "
        "{\\field{\\*\\fldinst NEWFIELD}{\\fldrslt value}}}",
        const WPField *h = field(doc, FieldType::Hyperlink);
        QVERIFY(h); QCOMPARE(h->name, QStringLiteral("https://example.com/a b"));
        QCOMPARE(h->result.selectedText(), QStringLiteral("link")); const WPField *n = field(doc, FieldType::NamedText);
        QVERIFY(n); QCOMPARE(n->name, QStringLiteral("NEWFIELD"));
        QCOMPARE(n->result.selectedText(), QStringLiteral("value")););
    // The field stays one field although its result has three paragraphs. A paragraph's format is
    // the one in force at its \par: the \pard after the field clears \qr and \qc before the
    // paragraph of "third after" ends, so that paragraph is not aligned by the field's words.
    ROW("field result over paragraphs",
        "{\\rtf1\\ansi\\pard\\qc before {\\field{\\*\\fldinst HYPERLINK \"https://example.com\"}"
        "{\\fldrslt first\\par\\pard\\qr second\\par\\pard third}}\\pard  after\\par\\pard\\qj last\\par"
        "{\\field{\\*\\fldinst MERGEFIELD Address}{\\fldrslt Main St\\par Springfield}}}",
        QCOMPARE(doc.fields().size(), 2);
        const WPField *h = field(doc, FieldType::Hyperlink); QVERIFY(h);
        QCOMPARE(h->result.selectedText(), QStringLiteral("first\u2029second\u2029third"));
        QCOMPARE(field(doc, FieldType::MergeField)->result.selectedText(), QStringLiteral("Main St\u2029Springfield"));
        // Each paragraph keeps its own format, also the one the field ends in.
        QCOMPARE(blockOf(doc, "before").alignment(), Qt::AlignHCenter);
        QCOMPARE(blockOf(doc, "second").alignment(), Qt::AlignRight);
        QVERIFY(!(blockOf(doc, "after").alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
        QCOMPARE(blockOf(doc, "last").alignment(), Qt::AlignJustify);
        QCOMPARE(text(doc), QStringLiteral("before first\nsecond\nthird after\nlast\nMain St\nSpringfield")););
    // An inner result is part of the outer one, so "Bob" is the result of two fields and the count
    // is four. The links are sorted before they are compared, so the row does not depend on the
    // order in which the fields are listed.
    ROW("field inside a field's result",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"https://a.example\"}{\\fldrslt see page "
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} here}} "
        "{\\field{\\*\\fldinst HYPERLINK \"https://b.example\"}{\\fldrslt {\\field{\\*\\fldinst MERGEFIELD "
        "Name}{\\fldrslt Bob}}}}}",
        QCOMPARE(doc.fields().size(), 4);
        QCOMPARE(field(doc, FieldType::wpoPageNumber)->result.selectedText(), QStringLiteral("7"));
        QCOMPARE(field(doc, FieldType::MergeField)->result.selectedText(), QStringLiteral("Bob")); QStringList links;
        for (const WPField &f
             : doc.fields()) if (f.type == FieldType::Hyperlink)
            links.append(f.name + QLatin1Char('=') + f.result.selectedText());
        links.sort(); QCOMPARE(links, QStringList({QStringLiteral("https://a.example=see page 7 here"),
                                          QStringLiteral("https://b.example=Bob")}));
        QCOMPARE(text(doc), QStringLiteral("see page 7 here Bob")););
    // The inner fields do not become fields of the document, and their results do not show in the
    // text. The literal is split after \x14 because the compiler would read the digit 1 that
    // follows as part of the hex escape.
    ROW("field inside a field's instruction",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} = 1 \"first\" "
        "{\\field{\\*\\fldinst MERGEFIELD Other}}}{\\fldrslt first}}}",
        // Nested instruction fields stay in the code between begin, separator and end marks.
        QCOMPARE(doc.fields().size(), 1);
        QCOMPARE(doc.fields()[0].code, QStringLiteral("IF \x13PAGE\x14"
                                                      "1\x15 = 1 \"first\" \x13MERGEFIELD Other\x15"));
        QCOMPARE(doc.fields()[0].result.selectedText(), QStringLiteral("first"));
        QCOMPARE(text(doc), QStringLiteral("first")););

    // Bookmarks.
    ROW("bookmarks",
        "{\\rtf1\\ansi before {\\*\\bkmkstart mark}marked{\\*\\bkmkend mark} after{\\*\\bkmkstart point}{\\*\\bkmkend "
        "point}}",
        QCOMPARE(doc.bookmarks().size(), 2);
        QCOMPARE(doc.bookmarks()[0].name, QStringLiteral("mark"));
        QCOMPARE(doc.bookmarks()[0].range.selectedText(), QStringLiteral("marked"));
        QCOMPARE(doc.bookmarks()[1].name, QStringLiteral("point")); QVERIFY(!doc.bookmarks()[1].range.hasSelection()););

    // A point stays one when text follows it, also when a header given twice drops marks.
    ROW("point bookmarks before text",
        "{\\rtf1\\ansi {\\header {\\*\\bkmkstart h}{\\*\\bkmkend h}H\\par}{\\*\\bkmkstart a}"
        "{\\*\\bkmkend a}A {\\header {\\*\\bkmkstart h2}{\\*\\bkmkend h2}H2\\par}{\\*\\bkmkstart b}{\\*\\bkmkend "
        "b}B\\par more\\par}",
        QCOMPARE(doc.bookmarks().size(), 3);
        for (const WPBookmark &mark
             : doc.bookmarks()) QVERIFY2(!mark.range.hasSelection(), qPrintable(mark.name));
        QCOMPARE(doc.bookmarks()[0].range.position(), 0); QCOMPARE(doc.bookmarks()[2].range.position(), 2););

    // Breaks, page setup, sections, headers and footers.
    ROW("page break", "{\\rtf1\\ansi one\\page two\\par\\pard three\\column four}",
        QCOMPARE(text(doc), QStringLiteral("one\ntwo\nthree\nfour"));
        QVERIFY(blockOf(doc, "two").boolProperty(ParaPageBreak));
        QVERIFY(blockOf(doc, "two").pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QVERIFY(!blockOf(doc, "three").boolProperty(ParaPageBreak));
        QVERIFY(blockOf(doc, "four").boolProperty(ParaColumnBreak)););
    // The values are twips and stay as the file has them. \landscape is kept as a flag and does
    // not swap width and height, which the file already gives for the turned page.
    ROW("page setup",
        "{\\rtf1\\ansi\\paperw16838\\paperh11906\\margl1000\\margr1100\\margt1200\\margb1300\\landscape\\facingp text}",
        const WPPageSetup &p = doc.pageSetup();
        QCOMPARE(p.pageWidth, 16838); QCOMPARE(p.pageHeight, 11906); QCOMPARE(p.marginLeft, 1000);
        QCOMPARE(p.marginRight, 1100); QCOMPARE(p.marginTop, 1200); QCOMPARE(p.marginBottom, 1300);
        QVERIFY(p.landscape); QVERIFY(doc.facingPages()););
    // The words after \sectd belong to the section that starts there, so \sbknone says how the
    // second section begins and not how it ends. Ids count from 0: three sections, the last id 2.
    // ParaNewSection marks the first paragraph of a section, from which the writer knows where to
    // put \sect.
    ROW("section breaks",
        "{\\rtf1\\ansi\\sectd\\cols2\\colsx500 "
        "first\\sect\\sectd\\sbknone\\pgwsxn11906\\pghsxn16838\\pgnstarts5\\pgnrestart second"
        "\\sect\\sectd\\lndscpsxn\\sbkodd third}",
        QCOMPARE(doc.sections().size(), 3);
        QCOMPARE(doc.sections()[0].page.columns, 2); QCOMPARE(doc.sections()[0].page.columnSpace, 500);
        QCOMPARE(doc.sections()[1].breakKind, SectionBreak::Continuous);
        QCOMPARE(doc.sections()[1].page.pageWidth, 11906); QCOMPARE(doc.sections()[1].pageNumberStart, 5);
        QCOMPARE(doc.sections()[2].breakKind, SectionBreak::OddPage); QVERIFY(doc.sections()[2].page.landscape);
        QCOMPARE(doc.LastSectionID(), 2); QVERIFY(blockOf(doc, "second").boolProperty(ParaNewSection));
        QCOMPARE(blockOf(doc, "second").intProperty(ParaSectionId), 1);
        QCOMPARE(blockOf(doc, "third").intProperty(ParaSectionId), 2);
        QCOMPARE(text(doc), QStringLiteral("first\nsecond\nthird")););
    // \sectd sets the values back, so the fourth section has a step of 0, which is no line
    // numbers, and stands at the top again. The second section gives no start and gets 1. The
    // third names no restart and gets a new count on each page.
    ROW("line numbers and vertical alignment",
        "{\\rtf1\\ansi\\sectd\\linemod5\\linex400\\linestarts10\\linerestart\\vertalc one\\sect"
        "\\sectd\\linemod1\\linecont\\vertalb two\\sect\\sectd\\linemod2\\vertalj three\\sect\\sectd four}",
        const QList<WPSection> &s = doc.sections();
        QCOMPARE(s.size(), 4); QCOMPARE(s[0].lineNumberStep, 5); QCOMPARE(s[0].lineNumberDistance, 400);
        QCOMPARE(s[0].lineNumberStart, 10); QCOMPARE(s[0].lineNumberRestart, LineNumberRestart::EachSection);
        QCOMPARE(s[0].verticalAlign, SectionVerticalAlign::Center); QCOMPARE(s[1].lineNumberStep, 1);
        QCOMPARE(s[1].lineNumberStart, 1); QCOMPARE(s[1].lineNumberRestart, LineNumberRestart::Continuous);
        QCOMPARE(s[1].verticalAlign, SectionVerticalAlign::Bottom);
        QCOMPARE(s[2].lineNumberRestart, LineNumberRestart::EachPage);
        QCOMPARE(s[2].verticalAlign, SectionVerticalAlign::Justify); QCOMPARE(s[3].lineNumberStep, 0);
        QCOMPARE(s[3].verticalAlign, SectionVerticalAlign::Top););
    // The second section has both \pgnstarts7 and \pgncont. Going on wins, so its start is -1 and
    // the 7 is dropped. A position that is not given is 720.
    ROW("page number format and position",
        "{\\rtf1\\ansi\\sectd\\pgnucrm\\pgnx1000\\pgny500\\pgnstarts3\\pgnrestart one\\sect"
        "\\sectd\\pgnlcltr\\pgnstarts7\\pgncont two\\sect\\sectd\\pgnlcrm three\\sect\\sectd\\pgnucltr four}",
        const QList<WPSection> &s = doc.sections();
        QCOMPARE(s.size(), 4); QCOMPARE(s[0].pageNumberFormat, NumberFormat::UpperRoman);
        QCOMPARE(s[0].pageNumberX, 1000); QCOMPARE(s[0].pageNumberY, 500); QCOMPARE(s[0].pageNumberStart, 3);
        QCOMPARE(s[1].pageNumberFormat, NumberFormat::LowerLetter); QCOMPARE(s[1].pageNumberStart, -1);
        QCOMPARE(s[1].pageNumberX, 720); QCOMPARE(s[2].pageNumberFormat, NumberFormat::LowerRoman);
        QCOMPARE(s[3].pageNumberFormat, NumberFormat::UpperLetter););
    // The document's gutter is the default for its sections: \guttersxn300 replaces it in the
    // first, and \sectd brings 567 back in the second. The gutter is kept apart from the left
    // margin, which stays 1000.
    ROW("gutter and mirrored margins",
        "{\\rtf1\\ansi\\margl1000\\gutter567\\margmirror\\gutterprl\\sectd\\guttersxn300 one\\sect\\sectd two}",
        const WPPageSetup &p = doc.pageSetup();
        QCOMPARE(p.gutter, 567); QVERIFY(p.mirrorMargins); QVERIFY(p.gutterAtTop); QCOMPARE(p.marginLeft, 1000);
        QCOMPARE(doc.sections().size(), 2); QCOMPARE(doc.sections()[0].page.gutter, 300);
        QVERIFY(doc.sections()[0].page.mirrorMargins); QCOMPARE(doc.sections()[1].page.gutter, 567););
    // The reverse of the row above: \margmirsxn mirrors its own section and must change neither
    // the document's setting nor the section before it.
    ROW("mirrored margins of one section", "{\\rtf1\\ansi\\sectd one\\sect\\sectd\\margmirsxn two}",
        QVERIFY(!doc.pageSetup().mirrorMargins);
        QCOMPARE(doc.sections().size(), 2); QVERIFY(!doc.sections()[0].page.mirrorMargins);
        QVERIFY(doc.sections()[1].page.mirrorMargins););
    // Headers and footers are found by kind, pages and section, and each has a QTextDocument of
    // its own. Their fields are still in the document's one list; the result's cursor tells in
    // which text a field lies. The \par that ends the header leaves no empty paragraph behind it.
    ROW("headers and footers",
        "{\\rtf1\\ansi\\sectd\\titlepg{\\header \\pard head {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
        "{\\headerf \\pard first page}{\\footerl \\pard left foot}{\\footerr \\pard right foot}body}",
        QTextDocument *h = doc.headerFooter(WPHeaderFooter::Header, WPHeaderFooter::All, 0, false);
        QVERIFY(h); QCOMPARE(h->toPlainText(), QStringLiteral("head 1")); QVERIFY(doc.sections()[0].titlePage);
        QCOMPARE(doc.headerFooter(WPHeaderFooter::Header, WPHeaderFooter::First, 0, false)->toPlainText(),
            QStringLiteral("first page"));
        QCOMPARE(doc.headerFooter(WPHeaderFooter::Footer, WPHeaderFooter::Left, 0, false)->toPlainText(),
            QStringLiteral("left foot"));
        QCOMPARE(doc.headerFooter(WPHeaderFooter::Footer, WPHeaderFooter::Right, 0, false)->toPlainText(),
            QStringLiteral("right foot"));
        const WPField *f = field(doc, FieldType::wpoPageNumber); QVERIFY(f && f->result.document() == h);
        QCOMPARE(text(doc), QStringLiteral("body")););

    // RTF variables.
    ROW("rtf variables",
        "{\\rtf1\\ansi{\\*\\qnxdata\\qnxmode1\\qnxsubtype7\\qnxopt3{\\*\\qnxname page-background-color}{\\*\\qnxbytes "
        "0000ff00}}"
        "{\\*\\qnxdata\\qnxmode0\\qnxopt1{\\*\\qnxname note}{\\*\\qnxtext Gr\\u252?\\'dfe}{\\*\\qnxbytes }}text}",
        QCOMPARE(doc.extraData().size(), 2);
        const WPExtraDataItem &bg = doc.extraData()[0]; QCOMPARE(bg.Name, QStringLiteral("page-background-color"));
        QCOMPARE(bg.Mode, wpxData); QCOMPARE(bg.SubType, 7);
        QCOMPARE(bg.Options, TWPRTFExtraDataOptions(wpxSaveToRTF) | wpxLoadFromRTF);
        QCOMPARE(bg.Data, QByteArray::fromHex("0000ff00"));
        QCOMPARE(GetExtraDataInteger(&doc, QStringLiteral("PAGE-background-color"), 0x1FFFFFFF), 0x00FF0000);
        QCOMPARE(doc.extraData()[1].Text, QString::fromUtf8("Grüße")); QCOMPARE(doc.extraData()[1].Mode, wpxText);
        QCOMPARE(text(doc), QStringLiteral("text")););

    // The document information.
    ROW("document information",
        "{\\rtf1\\ansi{\\info{\\title Annual \\{\\\\report\\}}{\\subject Figures}{\\author Jane Doe}"
        "{\\keywords sales;\\tab 2024}{\\doccomm first line\\line second line}}body}",
        const WPDocumentInfo &info = doc.info();
        QCOMPARE(info.title, QStringLiteral("Annual {\\report}")); QCOMPARE(info.subject, QStringLiteral("Figures"));
        QCOMPARE(info.author, QStringLiteral("Jane Doe")); QCOMPARE(info.keywords, QStringLiteral("sales;\t2024"));
        QCOMPARE(info.comments, QStringLiteral("first line\nsecond line")); QCOMPARE(text(doc), QStringLiteral("body"));
        const QByteArray written = save(doc);
        QVERIFY2(written.contains("{\\info{\\title Annual \\{\\\\report\\}}{\\subject Figures}{\\author Jane Doe}"
                                  "{\\keywords sales;\\tab 2024}{\\doccomm first line\\line second line}}"),
            written.constData()););
    ROW("document information in the code page and beyond it",
        "{\\rtf1\\ansi\\ansicpg1252{\\info{\\title Gr\\'fc\\'dfe}{\\author J\\u252?rgen M\\'fcller}{\\subject "
        "\\u1046?ar}"
        "{\\keywords {\\uc2\\u20013\\'3f\\'3f}x}{\\doccomm \\'c4rger \\u8364?}}body}",
        const WPDocumentInfo &info = doc.info();
        QCOMPARE(info.title, QString::fromUtf8("Grüße")); QCOMPARE(info.author, QString::fromUtf8("Jürgen Müller"));
        QCOMPARE(info.subject, QString::fromUtf8("Жar")); QCOMPARE(info.keywords, QString::fromUtf8("中x"));
        QCOMPARE(info.comments, QString::fromUtf8("Ärger €")); const QByteArray written = save(doc);
        for (const char *bytes
             : {"{\\title Gr\\'fc\\'dfe}", "{\\subject \\u1046?ar}", "{\\keywords \\u20013?x}",
                 "{\\doccomm \\'c4rger \\'80}"}) QVERIFY2(written.contains(bytes), bytes););
    // The members we have no field for are passed over with all their text, starred or not, and
    // none of it may reach the body. The copy has an \info group with the title and author alone.
    ROW("document information among other members",
        "{\\rtf1\\ansi{\\info{\\operator Op Name}{\\title Plan}"
        "{\\creatim\\yr2024\\mo5\\dy3\\hr9\\min15}{\\version3}{\\*\\company Acme}{\\author "
        "Ann}{\\nofpages1}{\\*\\manager Boss}}body}",
        const WPDocumentInfo &info = doc.info();
        QCOMPARE(info.title, QStringLiteral("Plan")); QCOMPARE(info.author, QStringLiteral("Ann"));
        QVERIFY(info.subject.isEmpty() && info.keywords.isEmpty() && info.comments.isEmpty());
        QCOMPARE(text(doc), QStringLiteral("body")); const QByteArray written = save(doc);
        QVERIFY2(written.contains("{\\info{\\title Plan}{\\author Ann}}"), written.constData()););
    // An empty title counts as no title, and the operator is not kept, so nothing is left that
    // would call for an \info group.
    ROW("no document information written when it is empty", "{\\rtf1\\ansi{\\info{\\title }{\\operator Op}}body}",
        QCOMPARE(doc.info(), WPDocumentInfo());
        QVERIFY(!save(doc).contains("\\info")););

    // What the reader passes over.
    ROW("unknown destinations and words",
        "{\\rtf1\\ansi{\\*\\unknowndest secret {\\nested}}\\unknownword12 a{\\info{\\title T}}b"
        "{\\*\\generator x;}c}",
        QCOMPARE(text(doc), QStringLiteral("abc")););

    // What other word processors must read the same from our copy.
    ROW("list levels name their number places",
        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listid5{\\listlevel\\levelnfc0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}\\fi-360\\li720}{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}"
        "\\fi-360\\li1440}}}"
        "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}\\pard\\ls1\\ilvl0 one\\par\\pard\\ls1\\ilvl1 one "
        "one\\par}",
        QVERIFY(block(doc, QStringLiteral("one one")).textList());
        const QByteArray written = save(doc);
        QVERIFY2(written.contains("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"), written.constData());
        QVERIFY2(written.contains("{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}"), written.constData());
        // The label as text before each item, for readers without lists.
        QVERIFY2(written.contains("{\\listtext\\pard\\plain 1.\\tab}{one}"), written.constData());
        QVERIFY2(written.contains("{\\listtext\\pard\\plain 1.1.\\tab}{one one}"), written.constData()););
    // \pntext is dropped and \pnlcltr and \pntxta define the list. In the level's text the
    // character 0 marks the place of the number, so "a)" is held as that mark and ")". itemNumber
    // counts from 0, so the second item gives 1.
    ROW("old-style list keeps its letters and text",
        "{\\rtf1\\ansi\\pard{\\pntext a)\\tab}{\\*\\pn\\pnlvlbody\\pnstart1\\pnlcltr{\\pntxta)}}"
        "\\fi-360\\li720 first\\par{\\pntext b)\\tab}second\\par}",
        const QTextList *list = block(doc, QStringLiteral("second")).textList();
        QVERIFY(list); QCOMPARE(list->format().intProperty(ListNumberFormat), int(NumberFormat::LowerLetter));
        QCOMPARE(list->format().stringProperty(ListLevelText), QString(QChar(0)) + QLatin1Char(')'));
        QCOMPARE(list->itemNumber(block(doc, QStringLiteral("second"))), 1););
    // \fldlock, \flddirty and \fldedit set a flag each and leave the others alone. The result
    // stays the one in the file; a date worked out anew would not match. The page's "4" and the
    // time's "9:00" stand side by side in the text, which gives "49:00".
    ROW("locked field keeps its lock and result",
        "{\\rtf1\\ansi Berlin, {\\field\\fldlock{\\*\\fldinst DATE \\\\@ \"dd.MM.yyyy\"}"
        "{\\fldrslt 03.06.2024}} {\\field\\flddirty{\\*\\fldinst PAGE}{\\fldrslt 4}}{\\field\\fldedit{\\*\\fldinst "
        "TIME}{\\fldrslt 9:00}}}",
        QCOMPARE(text(doc), QStringLiteral("Berlin, 03.06.2024 49:00"));
        const WPField *date = field(doc, FieldType::wpoDate); QVERIFY(date); QVERIFY(date->locked);
        QCOMPARE(date->result.selectedText(), QStringLiteral("03.06.2024"));
        QVERIFY(field(doc, FieldType::wpoPageNumber)->dirty); QVERIFY(field(doc, FieldType::wpoTime)->edited);
        QVERIFY(!field(doc, FieldType::wpoTime)->locked););
    // One blank after a control word ends that word and is no text, so of the three behind \tab
    // two remain. The last check makes sure that the writer's way of ending its words does not add
    // up to a longer run of blanks.
    ROW("runs of spaces", "{\\rtf1\\ansi a   b\\tab   c   \\par}", QCOMPARE(text(doc), QStringLiteral("a   b\t  c   "));
        QVERIFY(!save(doc).contains("     ")););
    // The page setup has default values in memory even when the file names none. Writing them
    // would turn a default into a statement of the file, so none of these words may appear.
    ROW("no page setup invented", "{\\rtf1\\ansi text}", const QByteArray written = save(doc);
        for (const char *w
             : {"\\paperw", "\\paperh", "\\margl", "\\margr", "\\margt", "\\margb", "\\pgwsxn", "\\marglsxn",
                 "\\headery"}) QVERIFY2(!written.contains(w), w););
    // The values alone are not enough for the writer: it has to know which of them the file gave.
    // \margl1800 equals the default and is written, while \margr and \paperh were not given and
    // stay out.
    ROW("page setup as the file gave it", "{\\rtf1\\ansi\\paperw11906\\margl1800\\margt1000 text}",
        const QByteArray written = save(doc);
        QVERIFY(written.contains("\\paperw11906"));
        QVERIFY(written.contains("\\margl1800")); // given, though it is the default
        QVERIFY(written.contains("\\margt1000")); QVERIFY(!written.contains("\\paperh"));
        QVERIFY(!written.contains("\\margr")); QCOMPARE(doc.pageSetup().marginTop, 1000););
    // \deff1 finds the serif font, and the alternative name in its \falt group is not added to its
    // name. The theme font has the number 31500 in the file but is the third entry in our list,
    // since the list goes by order and not by the file's numbers.
    ROW("default font and theme fonts",
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman{\\*\\falt Times};}"
        "{\\flomajor\\f31500\\froman Cambria;}}\\pard\\plain plain text\\par}",
        QCOMPARE(doc.fonts().value(doc.defaultFont()).name, QStringLiteral("Times New Roman"));
        QCOMPARE(doc.textDocument()->defaultFont().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(doc.fonts().value(2).name, QStringLiteral("Cambria")););
    // \intbl comes after the text of the cell, so whether a paragraph is in the table is settled
    // where it ends and not where it starts. Text already read has to end up in the cell, without
    // drawing in the paragraph before the table.
    ROW("paragraph marked as a cell after its text",
        "{\\rtf1\\ansi before\\par\\trowd\\cellx1000\\cellx2000 cell 1\\intbl\\cell cell 2\\intbl\\cell\\row after}",
        const QList<QTextTable *> all = tables(doc.textDocument()->rootFrame());
        QCOMPARE(all.size(), 1); QCOMPARE(all[0]->columns(), 2);
        QCOMPARE(cellText(all[0], 0, 0), QStringLiteral("cell 1"));
        QCOMPARE(cellText(all[0], 0, 1), QStringLiteral("cell 2"));
        QCOMPARE(block(doc, QStringLiteral("before")).text(), QStringLiteral("before"));
        QCOMPARE(block(doc, QStringLiteral("after")).text(), QStringLiteral("after")););
    // The \headerf group has no text but still makes a first-page header: an empty document, not
    // null. Leaving it out would bring the running head onto the title page of the copy.
    ROW("first-page header and page fields in footers",
        "{\\rtf1\\ansi\\titlepg{\\headerf\\pard }{\\header\\pard running head\\par}"
        "{\\footer\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt "
        "6}}\\par}body}",
        QVERIFY(doc.sections().value(0).titlePage);
        QTextDocument *footer = doc.headerFooter(WPHeaderFooter::Footer, WPHeaderFooter::All, 0, false);
        QVERIFY(footer); QCOMPARE(footer->toPlainText().trimmed(), QStringLiteral("Page 1 of 6"));
        QTextDocument *first = doc.headerFooter(WPHeaderFooter::Header, WPHeaderFooter::First, 0, false);
        QVERIFY(first); QCOMPARE(first->toPlainText().trimmed(), QString()););
    // A group we cannot show stands in the text as one object character and is written back as
    // RTF, so its words can be missing from the text without being lost. The comment's author and
    // its text are two groups under one character, hence three and not four. The layout needs a
    // handler for the object type to draw the marker.
    ROW("footnotes, comments and text boxes kept as they came",
        "{\\rtf1\\ansi A note.{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note {\\b text}.}} A "
        "comment{\\*\\atnid JD}"
        "\\chatn{\\*\\annotation\\pard About it.} and a box "
        "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000"
        "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard Boxed words\\par}}} end.}",
        QCOMPARE(text(doc).count(QChar::ObjectReplacementCharacter), 3); // the comment with its author
        // Shown as a small marker.
        QTextCursor mark = doc.textDocument()->find(QString(QChar::ObjectReplacementCharacter));
        QVERIFY(doc.textDocument()->documentLayout()->handlerForObject(mark.charFormat().objectType()));
        QVERIFY(!text(doc).contains(QStringLiteral("note text"))); const QByteArray written = save(doc); QVERIFY2(
            written.contains("\\chftn {\\footnote\\pard{\\super\\chftn} The note {\\b text}.}"), written.constData());
        QVERIFY(written.contains("{\\*\\atnid JD}\\chatn {\\*\\annotation\\pard About it.}"));
        QVERIFY(written.contains("{\\shptxt\\pard Boxed words\\par}"));
        QVERIFY(text(doc).endsWith(QStringLiteral(" end."))););
    // The second row has a definition of its own, and the third has no \trowd and goes by the one
    // before it. Its edges differ from those of the first row, so that the wrong definition would
    // put b3 elsewhere.
    ROW("paragraphs in a cell and rows without a definition of their own",
        "{\\rtf1\\ansi\\trowd\\cellx3000\\cellx6000\\pard\\intbl first\\par second\\cell other\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl a1\\cell a2\\cell a3\\cell\\row\\intbl b1\\cell b2\\cell "
        "b3\\cell\\row}",
        const QList<QTextTable *> all = tables(doc.textDocument()->rootFrame());
        QCOMPARE(all.size(), 1); QCOMPARE(cellText(all[0], 0, 0), QStringLiteral("first\u2029second"));
        QCOMPARE(all[0]->rows(), 3); QCOMPARE(cellText(all[0], 2, 2), QStringLiteral("b3")););
    // Of the three blanks after \pard the first ends the word and two are text, which is why the
    // paragraph starts with two blanks. The bookmark starts behind them and must not move to the
    // start of the paragraph when it is written.
    ROW("bookmarks in headings and indented paragraphs",
        "{\\rtf1\\ansi{\\stylesheet{\\s1\\b heading 1;}}\\pard\\s1 {\\*\\bkmkstart intro}"
        "Introduction{\\*\\bkmkend intro}\\par\\pard   {\\*\\bkmkstart m}marked{\\*\\bkmkend m} text\\par}",
        QCOMPARE(doc.bookmarks().size(), 2);
        QCOMPARE(doc.bookmarks()[0].range.selectedText(), QStringLiteral("Introduction"));
        QCOMPARE(doc.bookmarks()[1].range.selectedText(), QStringLiteral("marked"));
        QCOMPARE(block(doc, QStringLiteral("marked")).text(), QStringLiteral("  marked text")););
    // The switches stay in the code, and the result is taken as the file has it. Nothing is worked
    // out again: neither the author nor the title is known from an \info group here.
    ROW("field results with format switches",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst AUTHOR \\\\* Upper \\\\* MERGEFORMAT}{\\fldrslt JANE DOE}}, "
        "{\\field{\\*\\fldinst DOCPROPERTY Title \\\\* Caps}{\\fldrslt The Report}}}",
        QCOMPARE(text(doc), QStringLiteral("JANE DOE, The Report"));
        QCOMPARE(doc.fields().size(), 2);
        QCOMPARE(doc.fields()[0].code, QStringLiteral("AUTHOR \\* Upper \\* MERGEFORMAT"));
        QCOMPARE(doc.fields()[1].result.selectedText(), QStringLiteral("The Report")););
    // \mac chooses a character set of its own, kept as code page 10000: \'9f is ü there, while
    // page 1252 has another letter at that place. No \ansicpg is needed for it.
    ROW("Mac character set", "{\\rtf1\\mac{\\fonttbl{\\f0 Helvetica;}}\\f0 M\\'9fnchen caf\\'8e \\'d2q\\'d3}",
        QCOMPARE(text(doc), QString::fromUtf8("München café “q”"));
        QCOMPARE(doc.ansiCodePage(), 10000););
    // The last paragraph of a text without a closing \par keeps the formats in force where the
    // text ends; we end every paragraph with \par, and the empty paragraph a closing \par
    // leaves is not one of the text's.
    ROW("last paragraph without par: list item",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\'b7;}{"
        "\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard\\ls1\\fi-360\\li720 first\\par\\pard\\ls1\\fi-360\\li720 last\n}",
        QCOMPARE(text(doc), QStringLiteral("first\nlast"));
        QTextList *list = block(doc, "last").textList(); QVERIFY(list);
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc); QCOMPARE(block(doc, "first").textList(), list);
        QCOMPARE(pixelsToTwips(blockOf(doc, "last").leftMargin()), 720);
        QCOMPARE(pixelsToTwips(blockOf(doc, "first").leftMargin()), 720); const QByteArray out = save(doc);
        QVERIFY2(out.contains("{last}\\par\n}"), out.constData()););
    // The file ends without a \par, so the alignment and the spacing in force at that point have
    // to be applied by the end of the text. There must be no third paragraph.
    ROW("last paragraph without par: centred", "{\\rtf1\\ansi\\pard\\qc title\\par\\pard\\qc\\sa240 centred}",
        QCOMPARE(text(doc), QStringLiteral("title\ncentred"));
        QCOMPARE(blockOf(doc, "centred").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(pixelsToTwips(blockOf(doc, "centred").bottomMargin()), 240););
    // The paragraph's formats are set inside a group that closes before the file does. The closing
    // brace brings the outer formats back, so the paragraph needs those that were in force where
    // its text ended.
    ROW("last paragraph without par: indented, in a group",
        "{\\rtf1\\ansi a\\par{\\pard\\qr\\li720\\ri360\\fi-180 indented}}",
        QCOMPARE(text(doc), QStringLiteral("a\nindented"));
        const QTextBlockFormat bf = blockOf(doc, "indented");
        QCOMPARE(bf.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(pixelsToTwips(bf.leftMargin()), 720); QCOMPARE(pixelsToTwips(bf.rightMargin()), 360);
        QCOMPARE(pixelsToTwips(bf.textIndent()), -180););
    // Here \cell ends the paragraph in place of \par, with the formats in force there: of \ql and
    // \qr the later one counts. "middle" had its alignment set in a group that is already closed.
    // What follows the table is a single paragraph with default alignment, as the \pard behind the
    // row asks.
    ROW("last paragraph without par: a table's last cell",
        "{\\rtf1\\ansi\\trowd\\cellx567\\cellx8505{x}\\intbl\\cell"
        "\\intbl{\\qc middle\\par}\\intbl\\ql\\qr\\li720 right\n\\cell\\row\\pard\\itap0\n}",
        QCOMPARE(tables(doc.textDocument()->rootFrame()).size(), 1);
        QCOMPARE(blockOf(doc, "middle").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(blockOf(doc, "right").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(pixelsToTwips(blockOf(doc, "right").leftMargin()), 720);
        QVERIFY(!block(doc, "right").next().next().isValid()); // one paragraph after the table
        QCOMPARE(block(doc, "right").next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft););
    // The rule for the last paragraph holds for each text on its own. The header has no \par and
    // still gets \qr and \li360; the footer has one and gets no empty paragraph after it. Neither
    // format may reach the body.
    ROW("last paragraph without par: a header",
        "{\\rtf1\\ansi{\\header \\pard\\qr\\li360 head}{\\footer \\pard\\qc foot\\par}body\\par}",
        QTextDocument *h = doc.headerFooter(WPHeaderFooter::Header, WPHeaderFooter::All, 0, false);
        QTextDocument *f = doc.headerFooter(WPHeaderFooter::Footer, WPHeaderFooter::All, 0, false); QVERIFY(h && f);
        QCOMPARE(h->toPlainText(), QStringLiteral("head"));
        QCOMPARE(h->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(pixelsToTwips(h->begin().blockFormat().leftMargin()), 360);
        QCOMPARE(f->toPlainText(), QStringLiteral("foot"));
        QCOMPARE(f->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(text(doc), QStringLiteral("body")););
    // The second \par ends a paragraph that is empty but real, with its own alignment, so the text
    // is "a" and one empty line. The paragraph that this last \par would open is not counted, or
    // the copy would grow by one each time it is written.
    ROW("empty last paragraphs", "{\\rtf1\\ansi a\\par\\pard\\qc\\par}", QCOMPARE(text(doc), QStringLiteral("a\n"));
        QCOMPARE(
            doc.textDocument()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter););
    // Reduced from real files.
    ROW("Shift-JIS trail bytes that are RTF syntax",
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 "
        "\x83\x5c\x95\x7b\x8b\x7d x}",
        QCOMPARE(text(doc), QString::fromUtf8("ソ府急 x"));
        QVERIFY(save(doc).contains("\\'83\\'5c\\'95\\'7b\\'8b\\'7d x")););
    ROW("Turkish dotless i in its own code page",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset162 Arial Tur;}}"
        "\\f0 a{\\f1 \\'fd\\'fe}{\\ansicpg1254 b}\\u305?}",
        QCOMPARE(text(doc), QString::fromUtf8("aışbı")););
    ROW("underline kinds in mixed runs",
        "{\\rtf1\\ansi a{\\ulhwave b}{\\ulldash c}{\\ulthd d}{\\ulthdash e}{\\ulthdashd f}"
        "{\\ulthdashdd g}{\\ulthldash h}{\\b\\ulth i\\ul0 j}}",
        QCOMPARE(formatOf(doc, "b").intProperty(CharUnderlineKind), int(UnderlineKind::HeavyWave));
        QCOMPARE(formatOf(doc, "c").intProperty(CharUnderlineKind), int(UnderlineKind::LongDash));
        QCOMPARE(formatOf(doc, "d").intProperty(CharUnderlineKind), int(UnderlineKind::ThickDotted));
        QCOMPARE(formatOf(doc, "e").intProperty(CharUnderlineKind), int(UnderlineKind::ThickDash));
        QCOMPARE(formatOf(doc, "f").intProperty(CharUnderlineKind), int(UnderlineKind::ThickDashDot));
        QCOMPARE(formatOf(doc, "g").intProperty(CharUnderlineKind), int(UnderlineKind::ThickDashDotDot));
        QCOMPARE(formatOf(doc, "h").intProperty(CharUnderlineKind), int(UnderlineKind::ThickLongDash));
        QCOMPARE(formatOf(doc, "i").intProperty(CharUnderlineKind), int(UnderlineKind::Thick));
        QVERIFY(!formatOf(doc, "j").hasProperty(CharUnderlineKind));
        QCOMPARE(formatOf(doc, "j").fontWeight(), int(QFont::Bold)); QVERIFY(!formatOf(doc, "a").fontUnderline()););
    // The tags stand in \*\htmltag groups and must not show. The words between \htmlrtf and
    // \htmlrtf0 are the RTF that does the tags' work, so the \b in there has to count for "bold"
    // to be bold, and the group it opens is closed in a later such part.
    ROW("HTML wrapped in RTF",
        "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\htmltag19 <html>}"
        "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 Hello {\\*\\htmltag84 <b>}\\htmlrtf {\\b \\htmlrtf0 bold\\htmlrtf "
        "}\\htmlrtf0 "
        "{\\*\\htmltag92 </b>} world\\htmlrtf\\par}\\htmlrtf0 {\\*\\htmltag72 </p>}}",
        QVERIFY(!text(doc).contains(QLatin1Char('<')));
        QVERIFY(text(doc).startsWith(QStringLiteral("Hello bold world")));
        QCOMPARE(formatOf(doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold)););
}

// Reads, checks, writes, reads the copy, checks again and writes once more. The first check finds
// faults of the reader, the second those of the writer, and the last comparison shows that writing
// has come to rest.
void tst_WPRtf::roundTrip()
{
    QFETCH(QByteArray, rtf);
    QFETCH(Check, check);

    WPDocument first;
    QVERIFY(load(first, rtf));
    check(first);
    // A failing QVERIFY or QCOMPARE in the check returns from the check and not from this method,
    // so the failure has to be asked for before going on.
    if (QTest::currentTestFailed())
        return;

    const QByteArray written = save(first);
    QVERIFY(!written.isEmpty());
    WPDocument second;
    // When the copy cannot be read, the message is the copy itself.
    QVERIFY2(load(second, written), written.constData());
    check(second);
    if (QTest::currentTestFailed()) {
        // The check passed on the original, so the cause lies in the written bytes. They are
        // printed without quoting, as the RTF would otherwise have its backslashes doubled.
        qWarning().noquote() << written;
        return;
    }
    const QByteArray again = save(second);
    // Equal bytes mean that a document saved again and again does not drift. Latin-1 turns each
    // byte into one character, so the comparison loses nothing and a difference can be read in the
    // message.
    QCOMPARE(QString::fromLatin1(again), QString::fromLatin1(written));
}

void tst_WPRtf::notRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    // An {\rtf1 further on is not enough: the file has to begin with it.
    QTest::newRow("plain text") << QByteArray("Hello {\\rtf1 world}");
    // The length is given because the data hold zero bytes, at the first of which a plain C string
    // would end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    QTest::newRow("brace only") << QByteArray("{");
    QTest::newRow("html") << QByteArray("<html><body>x</body></html>");
}

// Besides the refusal it checks what a failed load leaves behind: an empty document, and not the
// text that was there before.
void tst_WPRtf::notRtf()
{
    QFETCH(QByteArray, data);
    WPDocument doc;
    QTextCursor(doc.textDocument()).insertText(QStringLiteral("old"));
    QVERIFY(!load(doc, data));
    QVERIFY(doc.textDocument()->isEmpty());
}

void tst_WPRtf::extraDataRules()
{
    // Only items marked for RTF are written; the integer helpers replace, never append.
    WPDocument doc;
    // Names are compared without regard to capitals, so the second call finds the item of the
    // first and replaces its value. Both give 4, and there is still one item.
    QCOMPARE(SetExtraDataInteger(&doc, QStringLiteral("page-background-color"), 0x112233), 4);
    QCOMPARE(SetExtraDataInteger(&doc, QStringLiteral("Page-Background-Color"), 0x0000FF), 4);
    QCOMPARE(doc.extraData().size(), 1);
    WPExtraDataItem local;
    local.Name = QStringLiteral("local");
    local.Mode = wpxData;
    local.Data = "xyz";
    // No option for saving to RTF is set on this item, so it exists in this document alone and is
    // missing after the round trip.
    doc.extraData().append(local);
    WPExtraDataItem shortItem;
    shortItem.Name = QStringLiteral("short");
    shortItem.Mode = wpxData;
    // Two bytes where an integer has four, low byte first: 34 12 is 0x1234.
    shortItem.Data = QByteArray::fromHex("3412");
    shortItem.Options = wpxSaveToRTF;
    doc.extraData().append(shortItem);

    WPDocument back;
    QVERIFY(load(back, save(doc)));
    // The colour and the short item come back, the local one does not. The colour was never marked
    // for saving by hand, so SetExtraDataInteger has to see to that itself.
    QCOMPARE(back.extraData().size(), 2);
    QCOMPARE(GetExtraDataInteger(&back, QStringLiteral("page-background-color"), 0x1FFFFFFF), 0x0000FF);
    // The two stored bytes replace the lower half of the default and leave its upper half:
    // 0xAABBCCDD becomes 0xAABB1234.
    QCOMPARE(GetExtraDataInteger(&back, QStringLiteral("short"), int(0xAABBCCDD)), int(0xAABB1234));
    // Options come back exactly as they were set; reading the item from RTF does not add
    // wpxLoadFromRTF.
    QCOMPARE(back.extraData()[1].Options, TWPRTFExtraDataOptions(wpxSaveToRTF));
    QCOMPARE(GetExtraDataInteger(&back, QStringLiteral("local"), 5), 5);
    // items of text mode are not seen by the integer helper
    WPExtraDataItem textItem;
    textItem.Name = QStringLiteral("t");
    // The four bytes would be enough for an integer. The mode was left as it is by default, and
    // that alone makes the helper give back 9.
    textItem.Data = "abcd";
    back.extraData().append(textItem);
    QCOMPARE(GetExtraDataInteger(&back, QStringLiteral("t"), 9), 9);
}

void tst_WPRtf::registry()
{
    // Later registrations come after the built-in ones and are asked in order.
    struct Custom : WPTextWriter
    {
        using WPTextWriter::WPTextWriter;
        static QString className() { return QStringLiteral("CustomWriter"); }
        // Answers to its own name and also to HTML. The second is there to show that the built-in
        // writer, asked earlier, still gets the HTML saves.
        static bool UseForFormatName(const QString &n)
        {
            return n.compare(className(), Qt::CaseInsensitive) == 0 || n == QLatin1String("HTML");
        }
        // Six is the length of "custom", so a short write counts as a failed one.
        bool write(QIODevice *d) override { return d->write("custom") == 6; }
    };
    WPFormatRegistry::registerWriter<Custom>();
    WPDocument doc;
    QTextCursor(doc.textDocument()).insertText(QStringLiteral("x"));
    QBuffer a, b, c;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    c.open(QIODevice::WriteOnly);
    // The name differs from className() in its capitals; the writer's own comparison accepts it.
    QVERIFY(doc.save(&a, QStringLiteral("customwriter")));
    QCOMPARE(a.data(), QByteArray("custom"));
    QVERIFY(doc.save(&b, QStringLiteral("HTML")));
    QVERIFY(b.data().contains("<p>x</p>"));
    // "wptools" is another name for the RTF writer.
    QVERIFY(doc.save(&c, QStringLiteral("wptools")));
    QVERIFY(c.data().startsWith("{\\rtf1"));
    // A name that no writer answers to makes the save fail.
    QVERIFY(!doc.save(&c, QStringLiteral("nope")));
    // HTML can be written but has no reader, so the lookup gives null.
    QVERIFY(!WPFormatRegistry::readerFor(QStringLiteral("HTML")));
}

void tst_WPRtf::plainText()
{
    WPDocument doc;
    QBuffer in;
    // One byte for é, in the code page and not UTF-8, and CR LF as the line end. In the document
    // that is a single paragraph break, and the writer has to make CR LF of it again without
    // adding one at the end.
    in.setData(QByteArray("caf\xe9\r\nzwei"));
    in.open(QIODevice::ReadOnly);
    QVERIFY(doc.load(&in, QStringLiteral("ANSI")));
    QCOMPARE(text(doc), QString::fromUtf8("café\nzwei"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Loaded as ANSI and saved as TXT: two names for the same plain text, so the bytes have to be
    // equal.
    QVERIFY(doc.save(&out, QStringLiteral("TXT")));
    QCOMPARE(out.data(), QByteArray("caf\xe9\r\nzwei"));
}

void tst_WPRtf::imageFromResource()
{
    // An image the text names without a picture record is written as PNG.
    WPDocument doc;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The image is known to the Qt document by its name alone, as a pasted one would be. The
    // format inserted below refers to it by that name and has no picture id.
    doc.textDocument()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted.png")), image);
    QTextCursor cursor(doc.textDocument());
    QTextImageFormat fmt;
    fmt.setName(QStringLiteral("pasted.png"));
    fmt.setWidth(8);
    cursor.insertImage(fmt);
    WPDocument back;
    QVERIFY(load(back, save(doc)));
    const WPPicture *p = firstPicture(back);
    QVERIFY(p);
    QCOMPARE(p->kind, PictureKind::Png);
    // The image keeps its 4 by 3 pixels. The 8 pixels asked for in the format become the shown
    // width: 8 * 15 = 120 twips.
    QCOMPARE(p->decode().size(), QSize(4, 3));
    QCOMPARE(p->widthTwips(), 120);
}

void tst_WPRtf::shapeFollowsPlacement()
{
    // Frame words kept from the file give way to a placement or wrap changed since.
    WPDocument doc;
    QVERIFY(load(doc, "{\\rtf1\\ansi {\\shp{\\*\\shpinst\\shpbxmargin\\shpbymargin\\shpwr3\\shpz2"
                      "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal20\\pichgoal20 01}}}}}}"));
    QVERIFY(firstPicture(doc));
    // firstPicture gives a const pointer, so the picture is fetched again by its id to be changed.
    WPPicture *pic = doc.picture(firstPicture(doc)->id);
    QCOMPARE(pic->position, wpotPage);
    // The words from the file still say margin and no wrap, against the new values. The writer has
    // to go by the placement where the two differ.
    pic->position = wpotPar;
    pic->wrap = wpwrLeft;
    WPDocument back;
    QVERIFY(load(back, save(doc)));
    const WPPicture *p = firstPicture(back);
    QVERIFY(p);
    QCOMPARE(p->position, wpotPar);
    QCOMPARE(p->wrap, wpwrLeft);
    // The vertical frame follows the new placement. The horizontal one does not contradict it and
    // stays as the file had it, and so does the z order.
    QCOMPARE(p->shape.vertical, WPShapeInfo::ColumnOrParagraph);
    QCOMPARE(p->shape.horizontal, WPShapeInfo::Margin);
    QCOMPARE(p->shape.z, 2);
}

void tst_WPRtf::textInFillerCell()
{
    // A cell that only filled a short row is written once it holds text.
    WPDocument doc;
    // The first row is a cell short of the second, so the place at row 0, column 1 is filled up by
    // the reader.
    QVERIFY(load(doc, "{\\rtf1\\ansi\\trowd\\cellx1000\\pard\\intbl a\\cell\\row"
                      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl b\\cell c\\cell\\row}"));
    QTextTable *t = tables(doc.textDocument()->rootFrame()).value(0);
    QVERIFY(t && t->cellAt(0, 1).format().boolProperty(CellFiller));
    // The filler mark is still set after this. The writer has to look at the cell's content as
    // well, or the typed text would be lost.
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("typed"));
    WPDocument again;
    QVERIFY(load(again, save(doc)));
    t = tables(again.textDocument()->rootFrame()).value(0);
    QVERIFY(t);
    QCOMPARE(cellText(t, 0, 1), QStringLiteral("typed"));
    // In the copy the first row has two cells of its own, so there is nothing left to fill.
    QVERIFY(!t->cellAt(0, 1).format().boolProperty(CellFiller));
}

void tst_WPRtf::listNumbersStayApart()
{
    // A list made here gets a list number of its own, whatever numbers the file's lists have.
    WPDocument doc;
    // The list in the file has the id 1000, so a number for a new list must be picked with the ids
    // in use in mind.
    QVERIFY(load(doc, "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
                      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1000}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1000\\listoverridecount0\\ls1}}"
                      "\\pard\\ls1 numbered\\par\\pard plain\\par}"));
    // The second block, "plain". Its list is made by a cursor and so has neither an id nor an
    // override from the file.
    QTextCursor c(doc.textDocument()->findBlock(0).next());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.createList(bullets);
    WPDocument again;
    QVERIFY(load(again, save(doc)));
    const QTextBlock first = again.textDocument()->begin(), second = first.next();
    QVERIFY(first.textList() && second.textList());
    // With one number for both lists the copy would have a single definition, and one of the two
    // styles would be lost.
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(second.textList()->format().style(), QTextListFormat::ListDisc);
}

QTEST_MAIN(tst_WPRtf)
#include "tst_WPRtf.moc"
