// Pictures placed at their paragraph or on the page: where they are drawn and the room the text
// leaves them, for each placement and wrap, in front of and under the text; the same after an
// RTF round trip; a switch to a placed mode and back; the text before a picture changing.
#include "WPPlacedPictures.h"
#include "WPRichText.h"
#include "WPTestDocuments.h"

#include "PngData.h"
#include "Screenshot.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>

using namespace wp;

namespace {

constexpr int PictureWidth = 120, PictureHeight = 90; // layout pixels
constexpr qreal Distance = 12;                        // the default eighth of an inch beside

// How the lines beside a picture's room stand.
enum class Lines
{
    Full,
    RightOf,
    LeftOf,
    Below
};

// A red picture, in its line.
WPPicture redPicture()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::red);
    WPPicture pic;
    pic.kind = PictureKind::Png;
    pic.data = pngData(image);
    pic.sourceWidth = PictureWidth;
    pic.sourceHeight = PictureHeight;
    pic.goalWidthTwips = pixelsToTwips(PictureWidth);
    pic.goalHeightTwips = pixelsToTwips(PictureHeight);
    return pic;
}

// A4 page layout with five paragraphs of text and a red picture at the start of the third.
void fill(TWPRichText &edit)
{
    edit.resize(900, 1000);
    edit.SetZoomMode(WPZoom::PageLayout);
    // A font of its own, so that the text is laid out alike after an RTF round trip.
    QTextCharFormat font;
    font.setFontFamilies({QStringLiteral("DejaVu Sans")});
    font.setFontPointSize(10);
    QTextCursor c(edit.document());
    for (int i = 0; i < 5; ++i) {
        if (i)
            c.insertBlock(QTextBlockFormat(), font);
        c.insertText(WPTestDocuments::paragraphText(i, 70), font);
    }
    QTextCursor at(edit.document()->findBlockByNumber(2));
    edit.RTFData()->insertPicture(at, redPicture());
    edit.document()->clearUndoRedoStacks();
    edit.SetModified(false);
}

int anchorIn(const TWPRichText &edit)
{
    return edit.document()->findBlockByNumber(2).position();
}

void selectPicture(TWPRichText &edit, int anchor)
{
    QTextCursor c(edit.document());
    c.setPosition(anchor);
    c.setPosition(anchor + 1, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// The boxes of the body's lines on the first page, as the layout gives them their width.
QList<QRectF> lineBoxes(const TWPRichText &edit)
{
    QList<QRectF> boxes;
    QTextDocument *doc = edit.document();
    const qreal pageEnd = edit.pageModel()->paperRect(0).bottom();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF br = doc->documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const QRectF box(br.left() + line.x(), br.top() + line.y(), line.width(), line.height());
            if (box.top() < pageEnd)
                boxes.append(box);
        }
    }
    return boxes;
}

// The first paragraph's top and the column of the first page.
QRectF column(const TWPRichText &edit)
{
    return edit.pageModel()->bodyRect(0);
}

qreal paragraphTop(const TWPRichText &edit, int block)
{
    QTextDocument *doc = edit.document();
    return doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(block)).top();
}

// Checks the lines against a picture's room: the lines beside it as expected, the others across
// the column.
bool checkLines(const TWPRichText &edit, const QRectF &room, Lines expected, QString *why)
{
    const QRectF col = column(edit);
    auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.5; };
    int beside = 0;
    for (const QRectF &box : lineBoxes(edit)) {
        const bool overlaps = box.top() < room.bottom() && box.bottom() > room.top();
        const bool across = near(box.left(), col.left()) && near(box.right(), col.right());
        // A line without room holds nothing but a picture's anchor: the text goes below.
        if (box.width() < 1 && expected == Lines::Below)
            continue;
        bool ok = across;
        if (overlaps && expected != Lines::Full) {
            ++beside;
            switch (expected) {
            case Lines::RightOf: ok = box.left() >= room.right() - 0.5 && near(box.right(), col.right()); break;
            case Lines::LeftOf: ok = box.right() <= room.left() + 0.5 && near(box.left(), col.left()); break;
            default: ok = false; break; // no line beside a picture the text goes above and below
            }
        }
        if (!ok) {
            QDebug(why) << "line" << box << "room" << room << "column" << col;
            return false;
        }
    }
    if ((expected == Lines::RightOf || expected == Lines::LeftOf) && beside < 4) {
        QDebug(why) << "only" << beside << "lines beside" << room;
        return false;
    }
    return true;
}

QByteArray saveRtf(TWPRichText &edit)
{
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    edit.SaveToStream(&buffer, QStringLiteral("RTF"));
    return rtf;
}

void loadRtf(TWPRichText &edit, QByteArray rtf)
{
    edit.resize(900, 1000);
    edit.SetZoomMode(WPZoom::PageLayout);
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF")));
    edit.pageModel()->pageCount();
    QCoreApplication::processEvents();
}

// A text of some pages with a picture placed on each page, two inches from the paper's left
// edge and three below its top, the text on its right; each picture's character at the start
// of a paragraph on its page, as other writers leave it.
void fillPages(TWPRichText &edit, int pages)
{
    edit.resize(900, 1000);
    edit.SetZoomMode(WPZoom::PageLayout);
    WPTestDocuments::fill(edit.document(), pages * 11, 0);
    WPPicture pic = redPicture();
    pic.position = wpotPage;
    pic.wrap = wpwrRight;
    pic.offsetXTwips = 2 * 1440;
    pic.offsetYTwips = 3 * 1440;
    for (int i = 3; i < edit.document()->blockCount(); i += 11) {
        QTextCursor at(edit.document()->findBlockByNumber(i));
        edit.RTFData()->insertPicture(at, pic);
    }
    edit.placedPictures()->syncAll();
    edit.document()->clearUndoRedoStacks();
    edit.SetModified(false);
}

// Loads rtf into edit and waits until the layout and the pictures' places are through.
void loadLaidOut(TWPRichText &edit, const QByteArray &rtf)
{
    loadRtf(edit, rtf);
    while (!edit.LayoutComplete())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A text of some pages as fillPages() makes it, saved and loaded into edit.
void loadPages(TWPRichText &edit, int pages)
{
    QByteArray rtf;
    {
        TWPRichText source;
        fillPages(source, pages);
        rtf = saveRtf(source);
    }
    loadLaidOut(edit, rtf);
}

// Checks that the lines beside each placed picture stand right of its room and the other lines
// of its page run across the column.
bool checkPages(TWPRichText &edit, QString *why)
{
    QTextDocument *doc = edit.document();
    const QList<TWPPlacedPicture> list = edit.placedPictures()->pictures();
    auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.5; };
    for (const TWPPlacedPicture &p : list) {
        const QRectF room = p.Rect.adjusted(-Distance, 0, Distance, 0);
        const QRectF col = edit.pageModel()->bodyRect(p.Page);
        int beside = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QRectF br = doc->documentLayout()->blockBoundingRect(b);
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                const QRectF box(br.left() + line.x(), br.top() + line.y(), line.width(), line.height());
                if (box.top() < col.top() - 0.5 || box.top() > col.bottom())
                    continue;
                // A line that meets the room by less than half a pixel may go either way.
                const bool overlaps = box.top() < room.bottom() - 0.5 && box.bottom() > room.top() + 0.5;
                const bool touches = box.top() < room.bottom() + 0.5 && box.bottom() > room.top() - 0.5;
                // The layout leaves a line that already fits beside a float its whole width:
                // its text is what must stay within the column.
                const bool right =
                    box.left() >= room.right() - 0.5 &&
                    (near(box.right(), col.right()) || box.left() + line.naturalTextWidth() <= col.right() + 0.5);
                const bool across = near(box.left(), col.left()) && near(box.right(), col.right());
                const bool ok = overlaps ? right : touches ? right || across : across;
                beside += overlaps;
                if (!ok) {
                    QDebug(why) << "page" << p.Page << "line" << box << "room" << room << "column" << col;
                    return false;
                }
            }
        }
        if (beside < 4) {
            QDebug(why) << "page" << p.Page << "only" << beside << "lines beside" << room;
            return false;
        }
    }
    return true;
}

} // namespace

class tst_WPPlacedPictures : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void switchKeepsPlace_data();
    void switchKeepsPlace();
    void undoRestoresPlacement_data();
    void undoRestoresPlacement();
    void normalViewAndTables();
    void textBeforeChanges_data();
    void textBeforeChanges();
    void drawnUnderOrOverText_data();
    void drawnUnderOrOverText();
    void frontWithoutWrapFromFile();
    void mouseMovesAndResizes();
    void picturesOnManyPages();
    void laterPagesWaitWhileTyping();
};

void tst_WPPlacedPictures::placement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("behind");
    QTest::addColumn<bool>("onRight"); // the picture at the column's right edge
    QTest::addColumn<int>("lines");
    QTest::newRow("as character") << int(wpotChar) << int(wpwrAutomatic) << false << false << int(Lines::Full);
    const struct
    {
        TTextObjWrap wrap;
        const char *name;
    } wraps[] = {
        {wpwrAutomatic, "auto"}, {wpwrLeft, "left"}, {wpwrRight, "right"}, {wpwrNone, "none"}, {wpwrBoth, "both"}};
    for (TTextObjType position : {wpotPar, wpotPage})
        for (const auto &w : wraps)
            for (bool behind : {false, true})
                for (bool onRight : {false, true}) {
                    // The text on one side: the picture stands at the other edge of the column.
                    if ((w.wrap == wpwrLeft && !onRight) || (w.wrap == wpwrRight && onRight) ||
                        (w.wrap == wpwrNone && onRight))
                        continue;
                    Lines lines = Lines::Full;
                    if (!behind) {
                        switch (w.wrap) {
                        case wpwrLeft: lines = Lines::LeftOf; break;
                        case wpwrRight: lines = Lines::RightOf; break;
                        case wpwrNone: lines = Lines::Below; break;
                        default: lines = onRight ? Lines::LeftOf : Lines::RightOf; break;
                        }
                    }
                    QTest::addRow("%s, %s, %s%s", position == wpotPar ? "paragraph" : "page", w.name,
                        behind ? "behind" : "in front", onRight ? ", on the right" : "")
                        << int(position) << int(w.wrap) << behind << onRight << int(lines);
                }
}

void tst_WPPlacedPictures::placement()
{
    QFETCH(int, position);
    QFETCH(int, wrap);
    QFETCH(bool, behind);
    QFETCH(bool, onRight);
    QFETCH(int, lines);
    TWPRichText edit;
    fill(edit);
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    std::optional<TWPTextObj> obj = edit.SelectedObject();
    QVERIFY(obj);
    obj->SetWrap(TTextObjWrap(wrap));
    obj->SetPositionMode(TTextObjType(position));
    if (behind)
        obj->SetMode(obj->Mode() | wpobjObjectUnderText);
    QCOMPARE(edit.SelectedObject()->PictureId(), obj->PictureId());
    const QRectF col = column(edit);
    const qreal top = paragraphTop(edit, 2);
    TWPPlacedPictures *placed = edit.placedPictures();
    if (onRight)
        QVERIFY(placed->moveTo(anchor, QPointF(col.right() - PictureWidth, top)));

    QRectF rect(onRight ? col.right() - PictureWidth : col.left(), top, PictureWidth, PictureHeight);
    const QRectF room = rect.adjusted(-Distance, 0, Distance, 0);
    auto check = [&](TWPRichText &e, const char *when) {
        const QList<TWPPlacedPicture> list = e.placedPictures()->pictures();
        QString why;
        if (position == wpotChar) {
            QVERIFY2(list.isEmpty(), when);
            QVERIFY2(checkLines(e, QRectF(), Lines::Full, &why), qPrintable(why));
            return;
        }
        QCOMPARE(list.size(), 1);
        const TWPPlacedPicture &p = list.first();
        QCOMPARE(p.Anchor, anchor);
        QCOMPARE(p.Page, 0);
        QCOMPARE(p.Behind, behind);
        QVERIFY2(std::abs(p.Rect.left() - rect.left()) < 0.1 && std::abs(p.Rect.top() - rect.top()) < 0.1 &&
                     p.Rect.size() == rect.size(),
            qPrintable(QStringLiteral("%1: drawn at %2,%3").arg(when).arg(p.Rect.left()).arg(p.Rect.top())));
        QVERIFY2(
            checkLines(e, room, Lines(lines), &why), qPrintable(QString::fromLatin1(when) + QLatin1Char(' ') + why));
        // The picture is found where it is drawn, and only there.
        QCOMPARE(e.placedPictures()->anchorAt(p.Rect.center()), anchor);
        QCOMPARE(e.placedPictures()->anchorAt(p.Rect.topRight() + QPointF(20, 0)), -1);
    };
    check(edit, "placed");
    const WPPicture before = *edit.RTFData()->picture(obj->PictureId());

    // Saved as RTF and read again: the same place, the same lines beside it.
    TWPRichText back;
    loadRtf(back, saveRtf(edit));
    check(back, "read back");
    QCOMPARE(back.RTFData()->pictures().size(), 1);
    const WPPicture &again = back.RTFData()->pictures().begin().value();
    QCOMPARE(again.position, before.position);
    QCOMPARE(again.wrap, before.wrap);
    QCOMPARE(again.underText, before.underText);
    QCOMPARE(again.offsetXTwips, before.offsetXTwips);
    QCOMPARE(again.offsetYTwips, before.offsetYTwips);
}

void tst_WPPlacedPictures::switchKeepsPlace_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("anchorStays");
    QTest::newRow("to the paragraph") << int(wpotPar) << int(wpwrAutomatic) << true;
    QTest::newRow("to the page") << int(wpotPage) << int(wpwrBoth) << true;
    // The text before the picture in its line goes below it: the anchor moves to the line's
    // start, so that the room begins with the line.
    QTest::newRow("to the page, no wrap") << int(wpotPage) << int(wpwrNone) << false;
}

void tst_WPPlacedPictures::switchKeepsPlace()
{
    QFETCH(int, position);
    QFETCH(int, wrap);
    QFETCH(bool, anchorStays);
    TWPRichText edit;
    fill(edit);
    // The picture in the middle of the third paragraph's second line.
    QTextCursor c(edit.document());
    c.setPosition(anchorIn(edit));
    c.setPosition(anchorIn(edit) + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    const QTextBlock block = edit.document()->findBlockByNumber(2);
    const int anchor = block.position() + block.layout()->lineAt(1).textStart() + 10;
    c.setPosition(anchor);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    WPPicture pic;
    pic.kind = PictureKind::Png;
    pic.data = pngData(image);
    pic.goalWidthTwips = pixelsToTwips(40);
    pic.goalHeightTwips = pixelsToTwips(30);
    edit.RTFData()->insertPicture(c, pic);
    const QList<QRectF> linesBefore = lineBoxes(edit);
    // Where it is drawn in its line.
    const QTextBlock b = edit.document()->findBlock(anchor);
    const QTextLine line = b.layout()->lineForTextPosition(anchor - b.position());
    const QRectF br = edit.document()->documentLayout()->blockBoundingRect(b);
    const QRectF inLine(
        br.left() + line.cursorToX(anchor - b.position()), br.top() + line.y() + line.ascent() - 30, 40, 30);

    selectPicture(edit, anchor);
    std::optional<TWPTextObj> obj = edit.SelectedObject();
    QVERIFY(obj);
    obj->SetWrap(TTextObjWrap(wrap));
    obj->SetPositionMode(TTextObjType(position));
    const QList<TWPPlacedPicture> list = edit.placedPictures()->pictures();
    QCOMPARE(list.size(), 1);
    const std::optional<TWPPlacedPicture> placed = list.first();
    const int lineStart = b.position() + line.textStart();
    QVERIFY2(std::abs(placed->Anchor - (anchorStays ? anchor : lineStart)) <= (anchorStays ? 0 : 1),
        qPrintable(QString::number(placed->Anchor)));
    QVERIFY2(std::abs(placed->Rect.left() - inLine.left()) < 0.1 && std::abs(placed->Rect.top() - inLine.top()) < 0.1,
        qPrintable(QStringLiteral("in line at %1,%2, placed at %3,%4")
                       .arg(inLine.left())
                       .arg(inLine.top())
                       .arg(placed->Rect.left())
                       .arg(placed->Rect.top())));
    QCOMPARE(placed->Rect.size(), inLine.size());
    // The text beside it makes room, from the line on that the picture begins beside.
    QVERIFY(!placed->Room.isEmpty());
    QCOMPARE(placed->Room.top(), inLine.top());
    selectPicture(edit, placed->Anchor);

    // Back in its line: at its anchor, where it was when the anchor stayed.
    edit.SelectedObject()->SetPositionMode(wpotChar);
    QVERIFY(edit.placedPictures()->pictures().isEmpty());
    QCOMPARE(edit.RTFData()->picture(obj->PictureId())->position, wpotChar);
    QVERIFY(edit.SelectedObject());
    QCOMPARE(edit.textCursor().selectionStart(), placed->Anchor);
    if (anchorStays)
        QCOMPARE(lineBoxes(edit), linesBefore);
}

void tst_WPPlacedPictures::undoRestoresPlacement_data()
{
    // Another position puts the picture's character in again; another wrap changes the record.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("wrap");
    QTest::newRow("placed at the paragraph") << int(wpotPar) << int(wpwrAutomatic);
    QTest::newRow("no text beside it") << int(wpotChar) << int(wpwrNone);
}

void tst_WPPlacedPictures::undoRestoresPlacement()
{
    QFETCH(int, position);
    QFETCH(int, wrap);
    TWPRichText edit;
    fill(edit);
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    const int id = edit.SelectedObject()->PictureId();
    if (position == wpotChar) {
        // Placed first, then the wrap changes.
        edit.SelectedObject()->SetPositionMode(wpotPage);
        edit.document()->clearUndoRedoStacks();
    }
    edit.placedPictures()->pictures();
    const QList<QRectF> before = lineBoxes(edit);
    const WPPicture start = *edit.RTFData()->picture(id);
    edit.SelectedObject()->SetWrap(TTextObjWrap(wrap));
    if (position != wpotChar)
        edit.SelectedObject()->SetPositionMode(TTextObjType(position));
    QVERIFY(edit.Modified());
    QCOMPARE(edit.placedPictures()->pictures().size(), 1);
    const QList<QRectF> after = lineBoxes(edit);
    QVERIFY(after != before);
    const WPPicture changed = *edit.RTFData()->picture(id);

    // Back step by step: record and lines as they were; forward again: as they became.
    while (edit.document()->isUndoAvailable())
        edit.document()->undo();
    QCoreApplication::processEvents();
    QCOMPARE(edit.RTFData()->picture(id)->position, start.position);
    QCOMPARE(edit.RTFData()->picture(id)->wrap, start.wrap);
    edit.placedPictures()->pictures();
    QCOMPARE(lineBoxes(edit), before);
    while (edit.document()->isRedoAvailable())
        edit.document()->redo();
    QCoreApplication::processEvents();
    QCOMPARE(edit.RTFData()->picture(id)->position, changed.position);
    QCOMPARE(edit.RTFData()->picture(id)->wrap, changed.wrap);
    QCOMPARE(edit.placedPictures()->pictures().size(), 1);
    QCOMPARE(lineBoxes(edit), after);
}

void tst_WPPlacedPictures::normalViewAndTables()
{
    // In the normal view a picture on the page stands at its anchor's line, one at its paragraph
    // at its place there; in a table cell a placed picture makes no room.
    TWPRichText edit;
    fill(edit);
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    edit.SelectedObject()->SetWrap(wpwrRight);
    edit.SelectedObject()->SetPositionMode(wpotPar);
    const QRectF paged = edit.placedPictures()->pictureOf(anchor)->Rect;
    edit.SetZoomMode(WPZoom::Normal);
    QCoreApplication::processEvents();
    std::optional<TWPPlacedPicture> p = edit.placedPictures()->pictureOf(anchor);
    QVERIFY(p);
    QCOMPARE(p->Rect.size(), paged.size());
    QCOMPARE(p->Rect.top(), paragraphTop(edit, 2));
    QVERIFY(!p->Room.isEmpty());
    edit.SelectedObject()->SetPositionMode(wpotPage);
    p = edit.placedPictures()->pictures().value(0);
    QCOMPARE(p->Rect.top(), paragraphTop(edit, 2));

    QTextCursor c(edit.document());
    c.movePosition(QTextCursor::End);
    QTextTable *table = c.insertTable(1, 2);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.insertText(WPTestDocuments::paragraphText(7, 40));
    const int inCell = table->cellAt(0, 0).firstCursorPosition().position();
    c.setPosition(p->Anchor);
    c.setPosition(p->Anchor + 1, QTextCursor::KeepAnchor);
    const QTextDocumentFragment picture = c.selection();
    cell.setPosition(inCell);
    cell.insertFragment(picture);
    QCOMPARE(edit.placedPictures()->pictures().size(), 2);
    for (const TWPPlacedPicture &placed : edit.placedPictures()->pictures())
        if (placed.Anchor >= table->firstPosition())
            QVERIFY(placed.Room.isEmpty());
}

void tst_WPPlacedPictures::textBeforeChanges_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("picturesMove");
    QTest::newRow("at the paragraph") << int(wpotPar) << true;
    QTest::newRow("on the page") << int(wpotPage) << false;
}

void tst_WPPlacedPictures::textBeforeChanges()
{
    QFETCH(int, position);
    QFETCH(bool, picturesMove);
    TWPRichText edit;
    fill(edit);
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    edit.SelectedObject()->SetWrap(wpwrRight);
    edit.SelectedObject()->SetPositionMode(TTextObjType(position));
    const QRectF rect = edit.placedPictures()->pictureOf(anchor)->Rect;
    const QRectF room = rect.adjusted(-Distance, 0, Distance, 0);
    QString why;
    QVERIFY2(checkLines(edit, room, Lines::RightOf, &why), qPrintable(why));

    // Two more lines in the first paragraph: a picture at its paragraph goes down with it; one
    // on the page stays, and the text beside it follows either way.
    const qreal topBefore = paragraphTop(edit, 2);
    QTextCursor c(edit.document());
    c.insertText(WPTestDocuments::paragraphText(9, 30) + QLatin1Char(' '));
    QCoreApplication::processEvents();
    const qreal shift = paragraphTop(edit, 2) - topBefore;
    QVERIFY(shift > 10);
    const QList<TWPPlacedPicture> list = edit.placedPictures()->pictures();
    QCOMPARE(list.size(), 1);
    const QRectF now = list.first().Rect;
    QCOMPARE(now.top(), rect.top() + (picturesMove ? shift : 0));
    QVERIFY2(checkLines(edit, now.adjusted(-Distance, 0, Distance, 0), Lines::RightOf, &why), qPrintable(why));
    // A picture on the page had its anchor moved into the line beside its top, a step of its
    // own after the typing; undone, both give the text as it was.
    const int steps = picturesMove ? 1 : 2;
    for (int i = 0; i < steps; ++i)
        edit.document()->undo();
    QCoreApplication::processEvents();
    QCOMPARE(edit.placedPictures()->pictures().value(0).Anchor, anchor);
    QVERIFY2(checkLines(edit, room, Lines::RightOf, &why), qPrintable(why));
    for (int i = 0; i < steps; ++i)
        edit.document()->redo();
    QCoreApplication::processEvents();
    QCOMPARE(edit.placedPictures()->pictures().value(0).Rect, now);
    QVERIFY2(checkLines(edit, now.adjusted(-Distance, 0, Distance, 0), Lines::RightOf, &why), qPrintable(why));

    // Without the picture the lines run across the column again.
    const int moved = edit.placedPictures()->pictures().value(0).Anchor;
    c.setPosition(moved);
    c.setPosition(moved + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QVERIFY(edit.placedPictures()->pictures().isEmpty());
    QVERIFY2(checkLines(edit, QRectF(), Lines::Full, &why), qPrintable(why));
}

void tst_WPPlacedPictures::drawnUnderOrOverText_data()
{
    QTest::addColumn<bool>("behind");
    QTest::newRow("in front") << false;
    QTest::newRow("behind") << true;
}

void tst_WPPlacedPictures::drawnUnderOrOverText()
{
    // A picture under the text shows the text over it; one in front, wrapped, has none on it.
    QFETCH(bool, behind);
    TWPRichText edit;
    fill(edit);
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    edit.SelectedObject()->SetPositionMode(wpotPage);
    if (behind)
        edit.SelectedObject()->SetMode(edit.SelectedObject()->Mode() | wpobjObjectUnderText);
    const QRectF rect = edit.placedPictures()->pictureOf(anchor)->Rect;
    TWPPageModel *model = edit.pageModel();
    QImage sheet(int(model->paperWidth()), int(model->paperHeight()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    model->drawPage(&painter, 0, TWPPageModel::DrawPaper | TWPPageModel::DrawBody);
    painter.end();
    const QRect inside = rect.translated(-model->paperRect(0).topLeft()).toAlignedRect().adjusted(2, 2, -2, -2);
    int red = 0, other = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            (sheet.pixelColor(x, y) == QColor(Qt::red) ? red : other)++;
    QVERIFY(red > inside.width() * inside.height() / 2);
    QCOMPARE(other > 0, behind);
}

void tst_WPPlacedPictures::frontWithoutWrapFromFile()
{
    // A picture a file puts in front of the text without wrapping covers the text under it.
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray hex = pngData(image).toHex();
    QByteArray rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440 "
                     "{\\shp{\\*\\shpinst\\shpleft3000\\shptop2000\\shpright4800\\shpbottom3350\\shpbxpage\\shpbypage"
                     "\\shpwr3\\shpfblwtxt0{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal1800\\pichgoal1350 " +
                     hex + "}}}}}";
    for (int i = 0; i < 4; ++i)
        rtf += WPTestDocuments::paragraphText(i, 80).toLatin1() + "\\par ";
    rtf += "}";
    TWPRichText edit;
    loadRtf(edit, rtf);
    const QList<TWPPlacedPicture> list = edit.placedPictures()->pictures();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().Rect, QRectF(edit.pageModel()->paperRect(0).left() + 200,
                                    edit.pageModel()->paperRect(0).top() + 2000 / 15.0, PictureWidth, PictureHeight));
    QVERIFY(list.first().Room.isEmpty());
    QString why;
    QVERIFY2(checkLines(edit, QRectF(), Lines::Full, &why), qPrintable(why));
}

void tst_WPPlacedPictures::mouseMovesAndResizes()
{
    // A placed picture is selected, moved on its page and resized with the mouse; each change
    // is one undo step, and the text beside it follows.
    TWPRichText edit;
    fill(edit);
    edit.SetEditOptions(edit.EditOptions() | wpObjectMoving | wpObjectResizingWidth | wpObjectResizingHeight |
                        wpObjectResizingKeepRatio | wpObjectSelecting);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int anchor = anchorIn(edit);
    selectPicture(edit, anchor);
    edit.SelectedObject()->SetWrap(wpwrRight);
    edit.SelectedObject()->SetPositionMode(wpotPar);
    edit.SetCPPosition(0);
    edit.document()->clearUndoRedoStacks();
    const QRectF start = edit.placedPictures()->pictureOf(anchor)->Rect;
    QWidget *v = edit.viewport();
    auto at = [&](const QPointF &docPos) { return edit.DocumentToViewport(docPos); };
    auto drag = [&](const QPointF &from, const QPointF &to) {
        QTest::mouseMove(v, at(from));
        QTest::mousePress(v, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(v, at((from + to) / 2));
        QTest::mouseMove(v, at(to));
        QTest::mouseRelease(v, Qt::LeftButton, {}, at(to));
    };
    // A click selects it where it is drawn.
    QTest::mouseClick(v, Qt::LeftButton, {}, at(start.center()));
    QCOMPARE(edit.SelectedObjectPosition(), anchor);
    QCOMPARE(edit.SelectedObjectRect(), start);

    // Dragged by its body: the same paragraph, another place beside it.
    drag(start.center(), start.center() + QPointF(150, 20));
    const TWPPlacedPicture moved = edit.placedPictures()->pictures().value(0);
    QVERIFY2(std::abs(moved.Rect.left() - (start.left() + 150)) < 1.5 &&
                 std::abs(moved.Rect.top() - (start.top() + 20)) < 1.5,
        qPrintable(QStringLiteral("%1,%2").arg(moved.Rect.left()).arg(moved.Rect.top())));
    QCOMPARE(edit.SelectedObjectPosition(), moved.Anchor);
    QString why;
    QVERIFY2(checkLines(edit, moved.Rect.adjusted(-Distance, 0, Distance, 0), Lines::RightOf, &why), qPrintable(why));

    // The corner handle makes it bigger; its top-left corner stays.
    drag(moved.Rect.bottomRight(), moved.Rect.bottomRight() + QPointF(60, 45));
    const TWPPlacedPicture bigger = edit.placedPictures()->pictures().value(0);
    QCOMPARE(bigger.Rect.topLeft(), moved.Rect.topLeft());
    QVERIFY(bigger.Rect.width() > moved.Rect.width() + 40);
    QVERIFY2(checkLines(edit, bigger.Rect.adjusted(-Distance, 0, Distance, 0), Lines::RightOf, &why), qPrintable(why));

    // Two steps back: where it started, at its size.
    edit.document()->undo();
    edit.document()->undo();
    QCoreApplication::processEvents();
    QVERIFY(!edit.document()->isUndoAvailable());
    QCOMPARE(edit.placedPictures()->pictures().value(0).Rect, start);
}

QTEST_MAIN(tst_WPPlacedPictures)
// Many pictures placed on the page at once: those of a loaded text, whose characters stand
// anywhere on their pages, and all those after a change that moves the lines of every later
// page. Each keeps its place on its page, and the text of its page flows around it.
void tst_WPPlacedPictures::picturesOnManyPages()
{
    constexpr int Pages = 12;
    TWPRichText edit;
    loadPages(edit, Pages);
    QList<TWPPlacedPicture> before = edit.placedPictures()->pictures();
    QCOMPARE(before.size(), Pages);
    for (int i = 0; i < Pages; ++i)
        QCOMPARE(before[i].Page, i);
    QString why;
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
    // The load leaves nothing to undo and the text unchanged.
    QVERIFY(!edit.document()->isUndoAvailable());
    QVERIFY(!edit.Modified());

    // Two more lines at the top move the lines of every page after it.
    QTextCursor c(edit.document());
    c.insertText(WPTestDocuments::paragraphText(9, 30) + QLatin1Char(' '));
    QCoreApplication::processEvents();
    const QList<TWPPlacedPicture> after = edit.placedPictures()->pictures();
    QCOMPARE(after.size(), Pages);
    for (int i = 0; i < Pages; ++i)
        QCOMPARE(after[i].Rect, before[i].Rect);
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
    edit.ShowPage(Pages - 2);
    QCoreApplication::processEvents();
    screenshot(&edit, QStringLiteral("WPPlacedPicturesAfterTyping"));
    // Undone, the pictures' characters go back with the typing.
    edit.document()->undo();
    edit.document()->undo();
    QCoreApplication::processEvents();
    QCOMPARE(edit.placedPictures()->pictures().value(Pages - 1).Anchor, before.value(Pages - 1).Anchor);
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
}

// Editing in the page view before pictures placed on many later pages: the pictures of the pages
// shown find their lines with the key press, those of later pages once typing pauses, or at
// once when the text is saved; undone, the edits and the moved characters go back together.
void tst_WPPlacedPictures::laterPagesWaitWhileTyping()
{
    constexpr int Pages = 12;
    TWPRichText edit;
    loadPages(edit, Pages);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCoreApplication::processEvents();
    const QList<TWPPlacedPicture> before = edit.placedPictures()->pictures();
    QCOMPARE(before.size(), Pages);
    edit.ShowPage(0);
    edit.viewport()->repaint();

    const QString line = WPTestDocuments::paragraphText(9, 30) + QLatin1Char(' ');
    auto type = [&] {
        edit.SetCPPosition(0);
        QTest::keyClicks(&edit, line);
        QCoreApplication::processEvents();
        edit.viewport()->repaint();
    };
    auto samePlaces = [](const QList<TWPPlacedPicture> &now, const QList<TWPPlacedPicture> &then) {
        if (now.size() != then.size())
            return false;
        for (int i = 0; i < now.size(); ++i)
            if (now[i].Rect != then[i].Rect || now[i].Page != then[i].Page)
                return false;
        return true;
    };
    QString why;

    // Three paragraphs deleted at the top, the first picture's character with them: the
    // picture of the page shown is in place at once, those of later pages wait; a save puts
    // them at their lines first, and the saved text shows each where the editor does.
    QTextCursor three(edit.document());
    three.setPosition(edit.document()->findBlockByNumber(3).position(), QTextCursor::KeepAnchor);
    edit.setTextCursor(three);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCoreApplication::processEvents();
    edit.viewport()->repaint();
    QVERIFY(edit.placedPictures()->alignmentPending());
    const QList<TWPPlacedPicture> shown = edit.placedPictures()->pictures(edit.pageModel()->paperRect(0));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].Rect, before[0].Rect);
    const QByteArray saved = saveRtf(edit);
    QVERIFY(!edit.placedPictures()->alignmentPending());
    TWPRichText copy;
    loadLaidOut(copy, saved);
    const QList<TWPPlacedPicture> drawn = edit.placedPictures()->pictures();
    const QList<TWPPlacedPicture> read = copy.placedPictures()->pictures();
    QCOMPARE(read.size(), Pages - 1);
    QCOMPARE(drawn.size(), Pages - 1);
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].Page, i);
        QCOMPARE(read[i].Rect, drawn[i].Rect);
    }
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
    QVERIFY2(checkPages(copy, &why), qPrintable(why));

    // Typed: once typing pauses, every picture finds its line by itself.
    type();
    QVERIFY(edit.placedPictures()->alignmentPending());
    QTRY_VERIFY(!edit.placedPictures()->alignmentPending());
    QVERIFY(samePlaces(edit.placedPictures()->pictures(), drawn));
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
    edit.ShowPage(Pages - 4);
    QCoreApplication::processEvents();
    screenshot(&edit, QStringLiteral("WPPlacedPicturesAfterPause"));

    // All undone: the text as loaded, each character where the load put it.
    while (edit.document()->isUndoAvailable())
        edit.document()->undo();
    QCoreApplication::processEvents();
    const QList<TWPPlacedPicture> undone = edit.placedPictures()->pictures();
    QVERIFY(samePlaces(undone, before));
    for (int i = 0; i < Pages; ++i)
        QCOMPARE(undone[i].Anchor, before[i].Anchor);
    QVERIFY2(checkPages(edit, &why), qPrintable(why));
}

#include "tst_WPPlacedPictures.moc"
