// Tables and pictures edited with the mouse on the real control: QTest mouse events on its
// viewport, checked against the table's format and layout and the picture's record, also after
// saving and reloading RTF.
#include "MenuModel.h"
#include "PngData.h"
#include "WPMouseEditing.h"
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <functional>

namespace {

// The full set from which optionsOff takes one flag at a time.
const TWPEditOptions AllMouseOptions = wpTableResizing | wpTableColumnResizing | wpTableRowResizing | wpObjectMoving |
                                       wpObjectResizingWidth | wpObjectResizingHeight | wpObjectResizingKeepRatio |
                                       wpObjectSelecting | wpObjectDeletion | wpActivateUndo | wpActivateUndoHotkey |
                                       wpActivateRedo | wpActivateRedoHotkey;

// Two rows of three cells between two paragraphs, as a file gives them.
const char TableRtf[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n"
                        "\\pard Before\\par\n"
                        "\\trowd\\trgaph108\\trleft-108\\cellx1500\\cellx3000\\cellx4500\n"
                        "\\pard\\intbl A\\cell B\\cell C\\cell\\row\n"
                        "\\trowd\\trgaph108\\trleft-108\\cellx1500\\cellx3000\\cellx4500\n"
                        "\\pard\\intbl D\\cell E\\cell F\\cell\\row\n"
                        "\\pard After\\par}";

// Owns a visible editor and converts between document coordinates, in which the geometry is given,
// and viewport pixels, which mouse events need. A test loads the table or the picture first and
// then aims with at, click or drag.
class Fixture
{
public:
    Fixture()
    {
        edit.resize(800, 600);
        edit.SetEditOptions(AllMouseOptions);
        edit.show();
        edit.setFocus();
    }

    void loadTable()
    {
        // QBuffer works on this array through a pointer and does not own it, so the array has to
        // outlive the load.
        QByteArray bytes(TableRtf);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF")));
        QVERIFY(table());
    }

    // "AB", a picture of 96 x 96 pixels (an inch at 96 dpi), "CD"; then "EFGH".
    void loadPicture()
    {
        QTextCursor c(edit.document());
        c.insertText(QStringLiteral("AB"));
        wp::WPPicture pic;
        pic.kind = wp::PictureKind::Png;
        pic.data = pngData(seededImage(96, 96, 7));
        pic.sourceWidth = pic.sourceHeight = 96;
        // 1440 twips are one inch, the same as the 96 pixels, so the picture starts at scale 100
        // and the expected percentages count from there.
        pic.goalWidthTwips = pic.goalHeightTwips = 1440;
        edit.RTFData()->insertPicture(c, pic);
        c.insertText(QStringLiteral("CD"));
        c.insertBlock();
        c.insertText(QStringLiteral("EFGH"));
        // Building the text left undo steps and a modified flag behind. Both are cleared so that a
        // test finds just the steps of its own action.
        edit.document()->clearUndoRedoStacks();
        edit.SetModified(false);
        edit.SetCPPosition(0);
    }

    // Looks at the direct children of the root frame, takes the first table and gives null without
    // one; a table nested in a cell is not found.
    QTextTable *table() const
    {
        for (QTextFrame *f : edit.document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                return t;
        return nullptr;
    }

    // Measured anew at each call, so a copy taken before a drag still holds the old borders.
    // ColumnEdge has one entry more than there are columns, with 0 as the table's left border.
    TWPTableGeometry geometry() const { return tableGeometry(edit.document(), table()); }

    // The result is in whole pixels, one reason why the checks on dragged borders allow a small
    // tolerance.
    QPoint at(const QPointF &docPos) const { return edit.DocumentToViewport(docPos); }
    QPointF docAt(const QPoint &viewportPos) const
    {
        return edit.mapToScene(viewportPos); // the normal view shows the document unmoved
    }

    // A complete gesture in viewport pixels. The move before the press lets the control see the
    // pointer over the border or handle first, as it would with a real mouse.
    void drag(const QPoint &from, const QPoint &to)
    {
        QWidget *v = edit.viewport();
        QTest::mouseMove(v, from);
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        // Through a point on the way, as a hand moves.
        QTest::mouseMove(v, (from + to) / 2);
        QTest::mouseMove(v, to);
        QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    }

    void click(const QPointF &docPos) { QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, at(docPos)); }

    // No button is down, so this reads the shape the control offers while the pointer merely
    // hovers.
    Qt::CursorShape shapeOver(const QPointF &docPos)
    {
        QTest::mouseMove(edit.viewport(), at(docPos));
        return edit.viewport()->cursor().shape();
    }

    // The picture's object character, -1 without one.
    int picturePosition() const
    {
        // In the picture text each character, the line break included, takes one document
        // position, so the index found is also the cursor position.
        const QString text = edit.document()->toPlainText();
        return int(text.indexOf(QChar::ObjectReplacementCharacter));
    }

    QRectF pictureRect() const { return objectRectAt(edit.document(), picturePosition()); }

    const wp::WPPicture *picture(const TWPRichText &e) const
    {
        QTextCursor c(e.document());
        // A cursor's character format is that of the character before it, so the cursor goes one
        // past the object character. The picture's id in that format then leads to its record in
        // the same editor, which may be the reloaded one.
        c.setPosition(int(e.document()->toPlainText().indexOf(QChar::ObjectReplacementCharacter)) + 1);
        return e.RTFData()->picture(wp::WPDocument::pictureIdAt(c.charFormat()));
    }

    // A point of the text at a position, in the middle of its line.
    QPointF pointOf(int position) const
    {
        // The layout counts from the block's start. In "AB", picture, "CD", "EFGH" the second
        // block starts at 6, so position 9 becomes offset 3, between G and H. The line's place is
        // then added to that of the block.
        const QTextBlock block = edit.document()->findBlock(position);
        const QRectF br = edit.document()->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
        return QPointF(
            br.left() + line.cursorToX(position - block.position()), br.top() + line.y() + line.height() / 2);
    }

    TWPRichText edit;
};

// A column without a fixed width gives -1, which no expected width comes near, so such a column
// fails the comparison.
QList<qreal> fixedWidths(const QTextTable *t)
{
    QList<qreal> widths;
    for (const QTextLength &l : t->format().columnWidthConstraints())
        widths.append(l.type() == QTextLength::FixedLength ? l.rawValue() : -1);
    return widths;
}

// Reads the comma-separated lists in which the table format keeps its twips. An unset property
// gives an empty list, on which value(i) yields 0.
QList<int> numbers(const QString &list)
{
    QList<int> result;
    for (const QString &s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.append(s.toInt());
    return result;
}

// The sizes are compared first to keep the index in range. The tolerance is in the unit of the
// lists: pixels for edges and widths, twips for the grid.
void compareNear(const QList<qreal> &actual, const QList<qreal> &expected, qreal tolerance, const char *what)
{
    QVERIFY2(actual.size() == expected.size(), what);
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::abs(actual[i] - expected[i]) <= tolerance, qPrintable(QStringLiteral("%1[%2]: %3, expected %4")
                                                                                .arg(QLatin1String(what))
                                                                                .arg(i)
                                                                                .arg(actual[i])
                                                                                .arg(expected[i])));
}

QList<qreal> toReal(const QList<int> &list)
{
    return QList<qreal>(list.begin(), list.end());
}

// Counts the calls and keeps the last place instead of opening a menu, so a test can tell which of
// two menus was asked for.
class RecordingMenu : public qn::PopupMenu
{
public:
    using qn::PopupMenu::PopupMenu;
    void Popup(int X, int Y) override
    {
        ++shown;
        at = QPoint(X, Y);
    }
    int shown = 0;
    QPoint at;
};

} // namespace

using Action = std::function<void(Fixture &)>;
// Test data columns pass through QVariant, which has to know the type.
Q_DECLARE_METATYPE(Action)

class tst_WPMouseEditing : public QObject
{
    Q_OBJECT

private slots:
    void tableDrags_data();
    void tableDrags();
    void rowHeightFollowsItsCells();
    void rowHeightsOfAFile();
    void pictureActions_data();
    void pictureActions();
    void optionsOff_data();
    void optionsOff();
    void pointerShapes_data();
    void pointerShapes();
    void graphicMenuOnRightClick();
    void rulerFollowsColumnDrag();
};

// Each drag: the border (a column edge 0..3, or -1 for the first row's bottom), how far the
// pointer goes, how far the border must go (layout pixels; the view shows them 1:1), and the
// column widths (layout pixels) and file grid (twips) it must give.
void tst_WPMouseEditing::tableDrags_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("by");
    // NaN marks the row whose exact stopping place depends on the text's width; tableDrags then
    // checks limits instead of a number.
    QTest::addColumn<qreal>("shift");
    QTest::addColumn<QList<qreal>>("widths");
    QTest::addColumn<QList<int>>("grid");
    QTest::addColumn<int>("tableLeftTwips");

    // The file's grid: the first column 1500 + 108 twips wide (107.2 px), the others 1500 (100 px).
    const QList<qreal> asFile{107.2, 100, 100};
    // At 15 twips a pixel, 30 pixels are 450 twips, so the first grid edge goes from 1500 to 1950.
    // The left column gains what its neighbour loses, 107.2 + 30 = 137.2 and 100 - 30 = 70, and
    // the table's width stays.
    QTest::newRow("inner border to the right")
        << 1 << QPoint(30, 0) << 30.0 << QList<qreal>{137.2, 70, 100} << QList<int>{1950, 3000, 4500} << -108;
    // 40 pixels are 600 twips: 3000 becomes 2400, the middle column drops to 60 and the last one
    // grows to 140.
    QTest::newRow("inner border to the left")
        << 2 << QPoint(-40, 0) << -40.0 << QList<qreal>{107.2, 60, 140} << QList<int>{1500, 2400, 4500} << -108;
    // The column beside keeps the room its text needs at the least ("B" and the cell's padding).
    QTest::newRow("inner border stops before its neighbour")
        << 1 << QPoint(200, 0) << qQNaN() << QList<qreal>{} << QList<int>{} << -108;
    // Beyond edge 3 there is no neighbour to take from, so the table itself grows: 45 pixels are
    // 675 twips, and 4500 + 675 = 5175.
    QTest::newRow("outer right border out")
        << 3 << QPoint(45, 0) << 45.0 << QList<qreal>{107.2, 100, 145} << QList<int>{1500, 3000, 5175} << -108;
    // The reverse: 750 twips less make 3750, and the last column keeps 50 pixels.
    QTest::newRow("outer right border in")
        << 3 << QPoint(-50, 0) << -50.0 << QList<qreal>{107.2, 100, 50} << QList<int>{1500, 3000, 3750} << -108;
    // The first column gives up 20 pixels, 107.2 - 20 = 87.2, and the borders to its right stay.
    // The new indent is 300 twips, the 20 pixels counted from the text's edge where the table
    // shows, not from the -108 of the file.
    QTest::newRow("outer left border in")
        << 0 << QPoint(20, 0) << 20.0 << QList<qreal>{87.2, 100, 100} << QList<int>{1500, 3000, 4500} << 300;
    // The table already shows at the text's edge, so the border cannot go further out. Shift 0
    // makes tableDrags expect no change and no undo step.
    QTest::newRow("outer left border stays in the text")
        << 0 << QPoint(-20, 0) << 0.0 << asFile << QList<int>{1500, 3000, 4500} << -108;
    // For edge -1 the widths and grid given here are not compared; tableDrags checks the stored
    // row heights and that the column edges stay.
    QTest::newRow("row border down") << -1 << QPoint(0, 40) << 40.0 << asFile << QList<int>{1500, 3000, 4500} << -108;
}

void tst_WPMouseEditing::tableDrags()
{
    QFETCH(int, edge);
    QFETCH(QPoint, by);
    QFETCH(qreal, shift);
    QFETCH(QList<qreal>, widths);
    QFETCH(QList<int>, grid);
    QFETCH(int, tableLeftTwips);

    Fixture f;
    f.loadTable();
    QVERIFY(QTest::qWaitForWindowExposed(&f.edit));
    // At any other zoom the pointer's pixels would not be layout pixels, and the expected shifts
    // would not hold.
    QCOMPARE(f.edit.transform().m11(), 1.0);
    QTextTable *t = f.table();
    // A copy, as the undo check at the end needs the format from before the drag.
    const QTextTableFormat before = t->format();
    const TWPTableGeometry g = f.geometry();
    QVERIFY(g.isValid());
    // A column border is taken at half the height of the first row and the row border in the
    // middle of a column, both well away from the corners where two borders meet.
    const QPointF grab = edge >= 0 ? QPointF(g.ColumnEdge[edge], (g.RowTop[0] + g.RowBottom[0]) / 2)
                                   : QPointF((g.ColumnEdge[1] + g.ColumnEdge[2]) / 2, g.RowBottom[0]);
    // Grabbed a pixel off the border, let go as far off.
    const QPoint from = f.at(grab) + QPoint(1, 1);
    f.drag(from, from + by);
    // Turns the point of release back into document coordinates, which gives the distance really
    // covered, including the pixel by which the grip was off.
    const qreal moved = edge >= 0 ? f.docAt(from + by).x() - grab.x() : f.docAt(from + by).y() - grab.y();
    // A shift shorter than the drag means that the border was held back, so the table's number
    // counts: 0 for the left border pulled by -20. Otherwise the measured distance is used. With
    // NaN the comparison is false, and the result goes unused because that case returns early.
    const qreal expectedShift = std::abs(shift) < std::abs(edge >= 0 ? by.x() : by.y()) ? shift : moved;
    if (qIsNaN(shift)) {
        // Stopped short of the next border: the others and the table's width stay.
        const TWPTableGeometry after = f.geometry();
        // The pointer went 200 pixels although the next column is just 100 wide. The border must
        // follow for more than 50 and still leave more than MinimumColumnWidth before the next
        // one.
        QVERIFY(after.ColumnEdge[edge] > g.ColumnEdge[edge] + 50);
        QVERIFY(after.ColumnEdge[edge] < g.ColumnEdge[edge + 1] - MinimumColumnWidth);
        for (int e = 0; e < g.ColumnEdge.size(); ++e)
            if (e != edge)
                QCOMPARE(after.ColumnEdge[e], g.ColumnEdge[e]);
        return;
    }

    const TWPTableGeometry after = f.geometry();
    if (edge >= 0) {
        const bool changes = shift != 0;
        if (changes) {
            compareNear(fixedWidths(t), widths, 1.5, "widths");
            // 25 twips are less than two pixels, about as close as whole pointer pixels allow.
            compareNear(toReal(numbers(t->format().stringProperty(wp::TableGridTwips))), toReal(grid), 25, "grid");
            QVERIFY(std::abs(t->format().intProperty(wp::TableLeftTwips) - tableLeftTwips) <= 25);
        }
        // On screen the border is where the pointer let go (or as far as it may go); the others stay.
        for (int e = 0; e < g.ColumnEdge.size(); ++e) {
            const qreal expect = g.ColumnEdge[e] + (e == edge ? expectedShift : 0);
            QVERIFY2(std::abs(after.ColumnEdge[e] - expect) < 2,
                qPrintable(QStringLiteral("edge %1 at %2, expected %3").arg(e).arg(after.ColumnEdge[e]).arg(expect)));
        }
        // The narrowed columns still hold their single letters on one line, so a column drag must
        // not change the row's height.
        QCOMPARE(after.RowBottom[0] - after.RowTop[0], g.RowBottom[0] - g.RowTop[0]);
        // Nothing was changed, so there is nothing to save or undo, and the checks below do not
        // apply.
        if (!changes) {
            QVERIFY(!f.edit.document()->isUndoAvailable());
            return;
        }
    } else {
        const qreal height = after.RowBottom[0] - after.RowTop[0];
        const qreal expected = g.RowBottom[0] - g.RowTop[0] + expectedShift;
        QVERIFY2(std::abs(height - expected) < 1.5,
            qPrintable(QStringLiteral("row height %1, expected %2").arg(height).arg(expected)));
        // One height for each row in twips. A row without a set height reads as 0, and so must the
        // second row, which was not dragged.
        const QList<int> heights = numbers(t->format().stringProperty(wp::TableRowHeightsTwips));
        QVERIFY(std::abs(heights.value(0) - wp::pixelsToTwips(expected)) <= 25);
        QCOMPARE(heights.value(1), 0);
        QCOMPARE(after.RowBottom[1] - after.RowTop[1], g.RowBottom[1] - g.RowTop[1]);
        QCOMPARE(after.ColumnEdge, g.ColumnEdge);
    }
    QVERIFY(f.edit.Modified());

    // Saved and read again, the table shows as dragged. (A table whose row hangs into the
    // margin, as here, shows at the text's edge; indented by dragging, it is read back with the
    // hang dropped, so its first border moves by it.)
    if (edge != 0) {
        QByteArray rtf;
        QBuffer out(&rtf);
        out.open(QIODevice::WriteOnly);
        QVERIFY(f.edit.SaveToStream(&out, QStringLiteral("RTF")));
        // A second editor, so that what it shows can come from the file alone.
        Fixture reread;
        QBuffer in(&rtf);
        in.open(QIODevice::ReadOnly);
        QVERIFY(reread.edit.LoadFromStream(&in, QStringLiteral("RTF")));
        const TWPTableGeometry again = reread.geometry();
        compareNear(again.ColumnEdge, after.ColumnEdge, 1.5, "edges read again");
        compareNear(again.RowBottom, after.RowBottom, 1.5, "rows read again");
    }

    // One undo step brings the table back as it was.
    f.edit.document()->undo();
    // Nothing may be left after a single undo: the drag sets several format properties, and they
    // have to go back together.
    QVERIFY(!f.edit.document()->isUndoAvailable());
    QCOMPARE(t->format().columnWidthConstraints(), before.columnWidthConstraints());
    QCOMPARE(t->format().stringProperty(wp::TableGridTwips), before.stringProperty(wp::TableGridTwips));
    QCOMPARE(t->format().stringProperty(wp::TableRowHeightsTwips), before.stringProperty(wp::TableRowHeightsTwips));
    const TWPTableGeometry undone = f.geometry();
    // No pixel tolerance here, since the restored format must lay out as it did before.
    QCOMPARE(undone.ColumnEdge, g.ColumnEdge);
    QCOMPARE(undone.RowBottom, g.RowBottom);
}

void tst_WPMouseEditing::rowHeightFollowsItsCells()
{
    Fixture f;
    f.loadTable();
    const TWPTableGeometry g = f.geometry();
    const qreal natural = g.RowBottom[0] - g.RowTop[0];
    // Pulls the border down by three natural heights, which makes the row about four times as
    // high; asking for more than three leaves room for rounding.
    f.drag(f.at(QPointF((g.ColumnEdge[1] + g.ColumnEdge[2]) / 2, g.RowBottom[0])),
        f.at(QPointF((g.ColumnEdge[1] + g.ColumnEdge[2]) / 2, g.RowBottom[0] + 3 * natural)));
    const qreal tall = f.geometry().RowBottom[0] - f.geometry().RowTop[0];
    QVERIFY(tall > 3 * natural);

    // A line more in a cell fits into the row's height: the row stays as high.
    QTextCursor c = f.table()->cellAt(0, 1).lastCursorPosition();
    f.edit.setTextCursor(c);
    QTest::keyClick(&f.edit, Qt::Key_Return);
    QTest::keyClicks(&f.edit, QStringLiteral("x"));
    // Lets whatever the typing left in the event loop run before the row is measured.
    QCoreApplication::processEvents();
    QVERIFY(std::abs(f.geometry().RowBottom[0] - f.geometry().RowTop[0] - tall) < 1);
    // Many lines more: the row grows beyond it, and shrinks back to it with undo.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(&f.edit, Qt::Key_Return);
        QTest::keyClicks(&f.edit, QStringLiteral("y"));
        QCoreApplication::processEvents();
    }
    QVERIFY(f.geometry().RowBottom[0] - f.geometry().RowTop[0] > tall + 10);
    // Undoes until the cell starts and ends in the same block, so it is down to one paragraph as
    // loaded and the "x" line is gone as well. The number of undo steps the typing made does not
    // matter.
    while (
        f.table()->cellAt(0, 1).firstCursorPosition().block() != f.table()->cellAt(0, 1).lastCursorPosition().block())
        f.edit.document()->undo();
    QCoreApplication::processEvents();
    QVERIFY(std::abs(f.geometry().RowBottom[0] - f.geometry().RowTop[0] - tall) < 1);
    // The file keeps the height, not the padding that shows it.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(f.edit.SaveToStream(&out, QStringLiteral("RTF")));
    // \trrh gives a row's height in twips. The first match belongs to the dragged row.
    const QRegularExpressionMatch height =
        QRegularExpression(QStringLiteral("\\\\trrh(\\d+)")).match(QString::fromLatin1(out.data()));
    QVERIFY(height.hasMatch());
    QVERIFY(std::abs(height.captured(1).toInt() - wp::pixelsToTwips(tall)) <= 25);
    // \clpadb is the RTF word for a cell's bottom padding.
    QVERIFY(!out.data().contains("\\clpadb"));
}

// A file's row heights show as loaded, without changing the text.
void tst_WPMouseEditing::rowHeightsOfAFile()
{
    Fixture f;
    QByteArray rtf(TableRtf);
    // Replaces each occurrence, so both row definitions get the height.
    rtf.replace("\\trowd\\trgaph108\\trleft-108\\cellx1500", "\\trowd\\trrh900\\trgaph108\\trleft-108\\cellx1500");
    QBuffer in(&rtf);
    in.open(QIODevice::ReadOnly);
    QVERIFY(f.edit.LoadFromStream(&in, QStringLiteral("RTF")));
    // Measured once the layout is through; rows not laid out yet would give no usable geometry.
    QVERIFY(f.edit.LayoutComplete());
    const TWPTableGeometry g = f.geometry();
    // 900 twips are 60 layout pixels, both rows.
    QVERIFY(std::abs(g.RowBottom[0] - g.RowTop[0] - 60) < 1.5);
    QVERIFY(std::abs(g.RowBottom[1] - g.RowTop[1] - 60) < 1.5);
    // Showing a height means adjusting the table for display, which must count neither as an edit
    // nor as an undo step.
    QVERIFY(!f.edit.Modified());
    QVERIFY(!f.edit.document()->isUndoAvailable());
}

// Each action on the picture (96 x 96 pixels at character position 2): where the picture must
// be, its size and scaling, also after saving and reloading RTF; every action is one undo step.
void tst_WPMouseEditing::pictureActions_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<int>("undoSteps");

    // Stands for the picture in plain text, so its place in an expected text tells where the
    // picture has to end up.
    const QString pic(QChar::ObjectReplacementCharacter);
    // Clicks first, because the sizing handles belong to a selected picture, then drags the corner
    // that the given QRectF member function names.
    auto handle = [](Fixture &f, QPointF (QRectF::*corner)() const, QPoint by) {
        f.click(f.pictureRect().center());
        const QPoint from = f.at((f.pictureRect().*corner)());
        f.drag(from, from + by);
    };
    QTest::newRow("select") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QCOMPARE(f.edit.SelectedObjectPosition(), 2);
        QCOMPARE(f.edit.SelectedObjectRect(), f.pictureRect());
        QVERIFY(f.edit.SelectedObject().has_value());
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic)
                            << QSizeF(96, 96) << 100 << 100 << 0;
    // Leaves the cursor behind the picture, which stands at 2, hence 3.
    QTest::newRow("select, Escape leaves it") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QTest::keyClick(&f.edit, Qt::Key_Escape);
        QCOMPARE(f.edit.SelectedObjectPosition(), -1);
        QCOMPARE(f.edit.CPPosition(), 3);
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic)
                                              << QSizeF(96, 96) << 100 << 100 << 0;
    QTest::newRow("select, a click elsewhere leaves it") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        f.click(f.pointOf(9));
        QCOMPARE(f.edit.SelectedObjectPosition(), -1);
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic) << QSizeF(96, 96)
                                                         << 100 << 100 << 0;
    // The target is counted with the picture still in the first paragraph: 6 starts the second one
    // and + 3 lies between G and H. Taking the picture out moves all that follows back by one, so
    // it lands at 5 + 3. No click is needed first.
    QTest::newRow("move into the next paragraph") << Action([](Fixture &f) {
        const QPoint from = f.at(f.pictureRect().center());
        f.drag(from, f.at(f.pointOf(6 + 3)));
        QCOMPARE(f.edit.SelectedObjectPosition(), 5 + 3);
    }) << QStringLiteral("ABCD\nEFG%1H").arg(pic) << QSizeF(96, 96)
                                                  << 100 << 100 << 1;
    // The target lies before the picture, so taking the picture out does not shift it.
    QTest::newRow("move to the start") << Action([](Fixture &f) {
        f.drag(f.at(f.pictureRect().center()), f.at(f.pointOf(0)));
        QCOMPARE(f.edit.SelectedObjectPosition(), 0);
    }) << QStringLiteral("%1ABCD\nEFGH").arg(pic)
                                       << QSizeF(96, 96) << 100 << 100 << 1;
    // The larger move decides for both sides: 48 of 96 pixels is half as much again, so 150
    // percent and 144 pixels, though the pointer went down by just 10.
    QTest::newRow("corner keeps the ratio") << Action([=](Fixture &f) {
        handle(f, &QRectF::bottomRight, {48, 10});
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic)
                                            << QSizeF(144, 144) << 150 << 150 << 1;
    // Here the height leads, -48 against -8, and both sides go to 50 percent.
    QTest::newRow("corner makes it smaller") << Action([=](Fixture &f) {
        handle(f, &QRectF::bottomRight, {-8, -48});
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic)
                                             << QSizeF(48, 48) << 50 << 50 << 1;
    // A side handle changes one direction even with the ratio option on: 24 of 96 makes 125
    // percent, and the 30 pixels downwards are ignored.
    QTest::newRow("right side grows the width") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        const QRectF r = f.pictureRect();
        const QPoint from = f.at(QPointF(r.right(), r.center().y()));
        f.drag(from, from + QPoint(24, 30));
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic)
                                                << QSizeF(120, 96) << 125 << 100 << 1;
    QTest::newRow("bottom side shrinks the height") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        const QRectF r = f.pictureRect();
        const QPoint from = f.at(QPointF(r.center().x(), r.bottom()));
        f.drag(from, from + QPoint(30, -48));
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic) << QSizeF(96, 48)
                                                    << 100 << 50 << 1;
    // Outwards is a negative x on this side, so -48 has to count as growth: 96 + 48 = 144.
    QTest::newRow("left side outwards grows the width") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        const QRectF r = f.pictureRect();
        const QPoint from = f.at(QPointF(r.left(), r.center().y()));
        f.drag(from, from + QPoint(-48, 0));
    }) << QStringLiteral("AB%1CD\nEFGH").arg(pic) << QSizeF(144, 96)
                                                        << 150 << 100 << 1;
    // The default QSizeF is invalid, which tells pictureActions to skip the checks of size and
    // scale, as no picture is left.
    QTest::newRow("delete") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QTest::keyClick(&f.edit, Qt::Key_Delete);
    }) << QStringLiteral("ABCD\nEFGH")
                            << QSizeF() << 0 << 0 << 1;
    QTest::newRow("backspace") << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QTest::keyClick(&f.edit, Qt::Key_Backspace);
    }) << QStringLiteral("ABCD\nEFGH")
                               << QSizeF() << 0 << 0 << 1;
}

void tst_WPMouseEditing::pictureActions()
{
    QFETCH(Action, action);
    QFETCH(QString, text);
    QFETCH(QSizeF, size);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(int, undoSteps);

    Fixture f;
    f.loadPicture();
    const QString original = f.edit.document()->toPlainText();
    QCOMPARE(f.pictureRect().size(), QSizeF(96, 96));
    QVERIFY(QTest::qWaitForWindowExposed(&f.edit));

    action(f);
    QCOMPARE(f.edit.document()->toPlainText(), text);
    // Selecting is not an edit, so rows with 0 steps must leave nothing to undo.
    QCOMPARE(f.edit.document()->isUndoAvailable(), undoSteps > 0);
    if (size.isValid()) {
        QCOMPARE(f.pictureRect().size(), size);
        // The scale is kept in the picture's record beside the goal size: 96 pixels at 150 percent
        // show as 144.
        QCOMPARE(f.picture(f.edit)->scaleX, scaleX);
        QCOMPARE(f.picture(f.edit)->scaleY, scaleY);
    }

    // Saved and read again: the same text, size and scaling, the intended size kept.
    QByteArray rtf;
    QBuffer out(&rtf);
    out.open(QIODevice::WriteOnly);
    QVERIFY(f.edit.SaveToStream(&out, QStringLiteral("RTF")));
    if (size.isValid()) {
        // Resizing must not be written into the goal size; the scale words carry it, and at 100
        // they must be absent.
        QVERIFY(rtf.contains("\\picwgoal1440") && rtf.contains("\\pichgoal1440"));
        QCOMPARE(rtf.contains("\\picscalex" + QByteArray::number(scaleX)), scaleX != 100);
        QCOMPARE(rtf.contains("\\picscaley" + QByteArray::number(scaleY)), scaleY != 100);
    }
    TWPRichText reloaded;
    reloaded.resize(800, 600);
    QBuffer in(&rtf);
    in.open(QIODevice::ReadOnly);
    QVERIFY(reloaded.LoadFromStream(&in, QStringLiteral("RTF")));
    QCOMPARE(reloaded.document()->toPlainText(), text);
    if (size.isValid()) {
        // Taken from the expected text, so it is right for a moved picture too.
        const int at = int(text.indexOf(QChar::ObjectReplacementCharacter));
        QCOMPARE(objectRectAt(reloaded.document(), at).size(), size);
        QCOMPARE(f.picture(reloaded)->scaleX, scaleX);
        QCOMPARE(f.picture(reloaded)->scaleY, scaleY);
    }

    // Undone in one step, the picture is back as it was.
    if (undoSteps > 0) {
        // The scale checked below comes from RTFData, so the undo has to restore the picture's
        // record along with the text.
        f.edit.document()->undo();
        QVERIFY(!f.edit.document()->isUndoAvailable());
        QCOMPARE(f.edit.document()->toPlainText(), original);
        QCOMPARE(f.pictureRect().size(), QSizeF(96, 96));
        QCOMPARE(f.picture(f.edit)->scaleX, 100);
        QCOMPARE(f.picture(f.edit)->scaleY, 100);
    }
}

// With an option off, its drag or key does nothing.
void tst_WPMouseEditing::optionsOff_data()
{
    QTest::addColumn<int>("off");
    QTest::addColumn<bool>("table");
    QTest::addColumn<Action>("action");

    // Captures by value, since the action runs in optionsOff long after this function has
    // returned.
    auto column = [](int edge, QPoint by) {
        return Action([=](Fixture &f) {
            const TWPTableGeometry g = f.geometry();
            const QPoint from = f.at(QPointF(g.ColumnEdge[edge], (g.RowTop[0] + g.RowBottom[0]) / 2));
            f.drag(from, from + by);
        });
    };
    QTest::newRow("column resizing off: inner border") << int(wpTableColumnResizing) << true << column(1, {30, 0});
    // The outer borders depend on wpTableResizing and the inner ones on wpTableColumnResizing, so
    // each row removes the flag of its own border.
    QTest::newRow("table resizing off: right border") << int(wpTableResizing) << true << column(3, {30, 0});
    QTest::newRow("table resizing off: left border") << int(wpTableResizing) << true << column(0, {20, 0});
    QTest::newRow("row resizing off") << int(wpTableRowResizing) << true << Action([](Fixture &f) {
        const TWPTableGeometry g = f.geometry();
        const QPoint from = f.at(QPointF((g.ColumnEdge[1] + g.ColumnEdge[2]) / 2, g.RowBottom[0]));
        f.drag(from, from + QPoint(0, 40));
    });
    // The press still selects the picture; just the move is dropped.
    QTest::newRow("moving off") << int(wpObjectMoving) << false << Action([](Fixture &f) {
        f.drag(f.at(f.pictureRect().center()), f.at(f.pointOf(9)));
        QCOMPARE(f.edit.SelectedObjectPosition(), 2);
    });
    QTest::newRow("width off: right side") << int(wpObjectResizingWidth) << false << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        const QPoint from = f.at(QPointF(f.pictureRect().right(), f.pictureRect().center().y()));
        f.drag(from, from + QPoint(30, 0));
    });
    QTest::newRow("height off: bottom side") << int(wpObjectResizingHeight) << false << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        const QPoint from = f.at(QPointF(f.pictureRect().center().x(), f.pictureRect().bottom()));
        f.drag(from, from + QPoint(0, 30));
    });
    QTest::newRow("selecting off") << int(wpObjectSelecting) << false << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QCOMPARE(f.edit.SelectedObjectPosition(), -1);
    });
    QTest::newRow("deletion off") << int(wpObjectDeletion) << false << Action([](Fixture &f) {
        f.click(f.pictureRect().center());
        QTest::keyClick(&f.edit, Qt::Key_Delete);
        QTest::keyClick(&f.edit, Qt::Key_Backspace);
    });
}

void tst_WPMouseEditing::optionsOff()
{
    QFETCH(int, off);
    QFETCH(bool, table);
    QFETCH(Action, action);

    Fixture f;
    // Everything else stays on, so a drag without effect can be put down to this one flag.
    f.edit.SetEditOptions(AllMouseOptions & ~TWPEditOptions(off));
    if (table)
        f.loadTable();
    else
        f.loadPicture();
    // Holds text and formats alike, so it also shows a change that leaves the measured borders or
    // the picture's place as they were.
    const QString html = f.edit.document()->toHtml();
    const TWPTableGeometry g = table ? f.geometry() : TWPTableGeometry();
    const QRectF picture = table ? QRectF() : f.pictureRect();

    action(f);
    QVERIFY(!f.edit.document()->isUndoAvailable());
    QCOMPARE(f.edit.document()->toHtml(), html);
    if (table) {
        QCOMPARE(f.geometry().ColumnEdge, g.ColumnEdge);
        QCOMPARE(f.geometry().RowBottom, g.RowBottom);
    } else {
        QCOMPARE(f.pictureRect(), picture);
    }
}

void tst_WPMouseEditing::pointerShapes_data()
{
    // The place depends on the loaded document, so a row carries a function of the fixture, and
    // that function may select the picture first.
    QTest::addColumn<std::function<QPointF(Fixture &)>>("where");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("shape");

    using Where = std::function<QPointF(Fixture &)>;
    QTest::newRow("inner column border") << Where([](Fixture &f) {
        const TWPTableGeometry g = f.geometry();
        return QPointF(g.ColumnEdge[2], (g.RowTop[1] + g.RowBottom[1]) / 2);
    }) << true << int(Qt::SplitHCursor);
    QTest::newRow("row border") << Where([](Fixture &f) {
        const TWPTableGeometry g = f.geometry();
        return QPointF((g.ColumnEdge[0] + g.ColumnEdge[1]) / 2, g.RowBottom[1]);
    }) << true << int(Qt::SplitVCursor);
    QTest::newRow("inside a cell") << Where([](Fixture &f) {
        const TWPTableGeometry g = f.geometry();
        return QPointF((g.ColumnEdge[0] + g.ColumnEdge[1]) / 2, (g.RowTop[1] + g.RowBottom[1]) / 2);
    }) << true << int(Qt::IBeamCursor);
    // The arrow, although the picture stands in a line of text; the sizing and moving shapes come
    // with the selection.
    QTest::newRow("picture not selected")
        << Where([](Fixture &f) { return f.pictureRect().center(); }) << false << int(Qt::ArrowCursor);
    QTest::newRow("selected picture's corner") << Where([](Fixture &f) {
        f.edit.SelectObject(2);
        return f.pictureRect().bottomRight();
    }) << false << int(Qt::SizeFDiagCursor);
    QTest::newRow("selected picture's side") << Where([](Fixture &f) {
        f.edit.SelectObject(2);
        return QPointF(f.pictureRect().right(), f.pictureRect().center().y());
    }) << false << int(Qt::SizeHorCursor);
    QTest::newRow("selected picture's body") << Where([](Fixture &f) {
        f.edit.SelectObject(2);
        return f.pictureRect().center();
    }) << false << int(Qt::SizeAllCursor);
}

void tst_WPMouseEditing::pointerShapes()
{
    QFETCH(std::function<QPointF(Fixture &)>, where);
    QFETCH(bool, table);
    QFETCH(int, shape);

    Fixture f;
    if (table)
        f.loadTable();
    else
        f.loadPicture();
    QVERIFY(QTest::qWaitForWindowExposed(&f.edit));
    // The function runs before the pointer moves, so a selection it makes is in force when the
    // shape is read.
    QCOMPARE(int(f.shapeOver(where(f))), shape);
}

void tst_WPMouseEditing::graphicMenuOnRightClick()
{
    Fixture f;
    f.loadPicture();
    RecordingMenu text, graphic;
    f.edit.SetPopupMenu(&text);
    f.edit.SetGraphicPopupMenu(&graphic);
    QVERIFY(QTest::qWaitForWindowExposed(&f.edit));

    const QPoint over = f.at(f.pictureRect().center());
    QContextMenuEvent onPicture(QContextMenuEvent::Mouse, over, f.edit.viewport()->mapToGlobal(over));
    // sendEvent returns after the event has been handled, so the counters can be checked at once.
    QApplication::sendEvent(f.edit.viewport(), &onPicture);
    QCOMPARE(graphic.shown, 1);
    QCOMPARE(text.shown, 0);
    // The menu's commands act on the picture: it is selected.
    QCOMPARE(f.edit.SelectedObjectPosition(), 2);

    // A point in the second paragraph, where the text menu has to come and the graphic menu's
    // count must stay at 1.
    const QPoint beside = f.at(f.pointOf(9));
    QContextMenuEvent onText(QContextMenuEvent::Mouse, beside, f.edit.viewport()->mapToGlobal(beside));
    QApplication::sendEvent(f.edit.viewport(), &onText);
    QCOMPARE(text.shown, 1);
    QCOMPARE(graphic.shown, 1);
}

void tst_WPMouseEditing::rulerFollowsColumnDrag()
{
    Fixture f;
    f.loadTable();
    // The cursor sits in the second cell, so left and right describe that cell and must lie
    // between edges 1 and 2.
    f.edit.setTextCursor(f.table()->cellAt(0, 1).firstCursorPosition());
    QList<qreal> edges;
    qreal left = 0, right = 0;
    QVERIFY(f.edit.RulerTableColumns(&edges, &left, &right));
    QCOMPARE(edges.size(), 4);
    QVERIFY(left > edges[1] && right < edges[2]);

    const TWPTableGeometry g = f.geometry();
    const QPoint from = f.at(QPointF(g.ColumnEdge[2], (g.RowTop[0] + g.RowBottom[0]) / 2));
    QWidget *v = f.edit.viewport();
    // Press, move and release are sent one by one, as drag would also let go and the state in
    // between is what is checked.
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    QTest::mouseMove(v, from + QPoint(20, 0));
    // While dragging, the ruler shows the border where it would go.
    QList<qreal> dragged;
    QVERIFY(f.edit.RulerTableColumns(&dragged, nullptr, nullptr));
    QVERIFY(std::abs(dragged[2] - (edges[2] + 20)) <= 1);
    QCOMPARE(dragged[1], edges[1]);
    QTest::mouseRelease(v, Qt::LeftButton, {}, from + QPoint(20, 0));
    QList<qreal> after;
    qreal afterRight = 0;
    QVERIFY(f.edit.RulerTableColumns(&after, nullptr, &afterRight));
    QVERIFY(std::abs(after[2] - (edges[2] + 20)) <= 1);
    // The cursor's cell ends at the dragged border, so its right end moves by the same 20 pixels.
    QVERIFY(std::abs(afterRight - (right + 20)) <= 1);
}

QTEST_MAIN(tst_WPMouseEditing)
#include "tst_WPMouseEditing.moc"
