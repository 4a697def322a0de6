#pragma once

#include "WPDocument.h"
#include "WPPageModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>

class QTextFrame;
class QTextObjectInterface;
class TWPPictureHandler;

// A picture placed at its paragraph or on the page, where the layout puts it.
struct TWPPlacedPicture
{
    int PictureId = 0;
    int Anchor = -1;     // text position of the picture's character
    QRectF Rect;         // where it is drawn, in document coordinates
    int Page = 0;        // the sheet it stands on (0 in the normal view)
    bool Behind = false; // drawn under the text
    QRectF Room;         // the room the text leaves beside it, in document coordinates; empty: none
};

// Pictures placed relative to their paragraph or to the page: drawn at their place, under or
// over the text, with the text flowing around them as their wrap mode says.
//
// A placed picture's character stays in the text where it was (its anchor) and takes no room
// in its line. The room the text leaves the picture is a floating frame of the document layout
// that stands on the side the text does not take: from the column's edge to the far side of the
// picture (both edges for a picture the text goes above and below), from the anchor's line
// down to the picture's bottom. The frame's side is fixed on the character (a change of side is
// a change of the text); its size is worked out here from the picture's place and given to the
// layout through the document's picture handler.
//
// The layout does not move a float along with its anchor when the text before it changes, nor
// forget one whose picture left the text: settle() finds such floats and lays their text out
// again, as it does when a float's size no longer fits its picture. The page model calls it for
// what it is about to draw.
class TWPPlacedPictures : public QObject, public TWPPageObjects
{
    Q_OBJECT

public:
    TWPPlacedPictures(wp::WPDocument *data, TWPPageModel *model, QObject *parent = nullptr);
    ~TWPPlacedPictures() override;

    // The placed pictures of a text (the body text of a control), none for other texts.
    static TWPPlacedPictures *of(const QTextDocument *text);

    // Whether the layout may be asked where its floats are. Asking lays the whole text out,
    // so an editor says no while a load's layout runs on from the event loop.
    void setReady(std::function<bool()> ready) { m_ready = std::move(ready); }

    // Gives each picture character the float its placement asks for and takes it from
    // pictures in line: after a load, before the text is laid out.
    void syncAll();

    // Brings the floats of the pictures within area (document coordinates; null: all) in line
    // with the pictures' places and lays out again the text that they narrowed or now narrow.
    void settle(const QRectF &area = QRectF());

    // A float begins at the line of its anchor. A picture whose float begins above or below the
    // line the picture's top stands beside gets its anchor moved to the start of that line: on
    // its page for a picture placed on the page, within its paragraph for one placed at its
    // paragraph. The moves are a step of the text's undo history, part of the step of a
    // placement change; a text whose history holds undone steps is left alone, and one just
    // loaded stays unmodified. Runs by itself after changes of the text (from..to) and of a
    // placement; the editor runs it once a load is laid out.
    //
    // While the text is edited in the page view, pictures placed on the page beyond the pages
    // the window showed last wait: each move of an anchor lays out the text after it again,
    // which would hold up typing before many of them. They are aligned once typing pauses, a
    // page at a time, or at once where they are asked for (pictures(), finishAlignment()).
    void realign(int from = 0, int to = -1);
    // Aligns the pictures that wait now: before the text is saved, printed or previewed.
    // Nothing moves while the text's history holds undone steps.
    void finishAlignment();
    // Whether pictures wait to be aligned.
    bool alignmentPending() const { return m_pendingFrom >= 0; }

    // The placed pictures that stand within area (null: all), settled first, in drawing order
    // (lowest first).
    QList<TWPPlacedPicture> pictures(const QRectF &area = QRectF());
    // The placed picture whose character is at anchor.
    std::optional<TWPPlacedPicture> pictureOf(int anchor);
    // Where the placed picture whose character is at anchor is drawn; null for none.
    QRectF rectOf(int anchor) const;
    // The anchor of the placed picture drawn at pos (document coordinates), the topmost one,
    // those under the text only with underToo; -1 for none.
    int anchorAt(const QPointF &pos, bool underToo = true);
    // Where the character of a picture is in the body text: hint first, else the first one
    // naming it; -1 for none.
    int anchorOf(int pictureId, int hint = -1) const;
    // Whether the picture character at a text position stands placed (not in its line).
    bool isPlaced(int anchor) const;

    // Changes the placement of the picture whose character is at anchor, as one step of the
    // text's undo history. A picture that changes between its line and a place on the page, or
    // between paragraph and page, keeps where it was drawn: its offsets are set to that place.
    // Another wrap drops the wrap the file gave, another position mode the relations it gave.
    // False when nothing changed.
    bool setPlacement(int anchor, wp::TTextObjType position, wp::TTextObjWrap wrap, bool underText);
    // Moves a placed picture so that its top-left corner is at topLeft (document coordinates),
    // as one undo step; *anchorAfter is where its character is then (it may move along into the
    // line beside the picture's new top). False for a picture in its line.
    bool moveTo(int anchor, const QPointF &topLeft, int *anchorAfter = nullptr);

    // TWPPageObjects
    void prepare(const QRectF &area) override;
    void draw(QPainter *painter, const QRectF &area, bool behind, const TWPBodyDecorations &decorations) override;

private:
    friend class TWPPictureHandler;
    friend class TWPPlacementUndo;

    // Where a picture stands as the layout has its anchor.
    struct Geometry
    {
        bool valid = false;
        QRectF rect;       // the picture
        QRectF room;       // the picture with the distances kept to the text
        qreal lineTop = 0; // top of the anchor's line
        qreal paraTop = 0; // top of the anchor paragraph's first line
        int page = 0;
        qreal columnLeft = 0; // the text column beside the picture
        qreal columnRight = 0;
        qreal bodyBottom = 0; // where the page's text ends
        bool inCell = false;  // anchored in a table cell: no room is made
    };
    // What the layout was given for one float and where it stood when last settled.
    struct Entry
    {
        QPointer<QTextFrame> frame;
        int pictureId = 0;
        QSizeF size; // the room the handler reports
        bool sized = false;
        bool known = false; // lineTop and floatTop were seen laid out
        qreal lineTop = 0;
        qreal floatTop = 0;
        QRectF region; // the float as laid out then
        // realign() found the anchor where it belongs with the picture's room and the float
        // standing so: the same again needs no second look.
        bool steady = false;
        QRectF steadyRoom;
        qreal steadyTop = 0;
    };
    // What a placement change changes of a picture's record.
    struct Placement
    {
        wp::TTextObjType position = wp::wpotChar;
        wp::TTextObjWrap wrap = wp::wpwrAutomatic;
        bool underText = false;
        int offsetXTwips = 0;
        int offsetYTwips = 0;
        wp::WPShapeInfo shape;
    };

    QTextDocument *text() const;
    // The sheet a document y coordinate lies on in the page view.
    int pageOf(qreal y) const;
    // The text position at the start and at the end of a page's body in the page view; -1 for
    // none.
    int pageTextStart(int page) const;
    int pageTextEnd(int page) const;
    bool ready() const;
    wp::WPPicture *pictureAt(int anchor) const;
    QTextFrame *floatOf(int anchor) const;
    // The floats of placed pictures whose anchors lie in the text that area shows, nested
    // tables included, in text order; all of them for a null area.
    QList<QTextFrame *> floatsFor(const QRectF &area) const;
    // settle() for the floats of an area, or for the given floats only.
    void settleFloats(const QRectF &area, const QList<QTextFrame *> &only);
    // Lays out again the text ranges given (start, length): each on its own where they are few,
    // else the whole band from the first to the last in one pass, which costs one layout of that
    // band instead of one layout of the rest of the text per range.
    void relayout(QList<QPair<int, int>> ranges);
    // pictures() without settling first.
    QList<TWPPlacedPicture> collect(const QRectF &area);
    // The picture's place for an anchor line and paragraph top; cell gives a table cell's text
    // edges (null: not in a cell).
    Geometry place(const wp::WPPicture &pic, qreal lineTop, qreal paraTop, const QRectF &cell) const;
    Geometry geometry(const wp::WPPicture &pic, int anchor) const;
    // The room a float of the given side must take for a picture, its top at floatTop.
    QSizeF room(const wp::WPPicture &pic, const Geometry &g, qreal floatTop, bool left) const;
    // The side the text leaves the picture: the left (text on its right) or the right.
    bool floatsLeft(const wp::WPPicture &pic) const;
    // Asked by the handler while the layout shapes the anchor's line.
    QSizeF roomFor(QTextFrame *frame, int position, const wp::WPPicture &pic);
    // The rectangle a picture in its line is drawn in.
    QRectF inLineRect(int anchor, const wp::WPPicture &pic) const;
    // Puts the picture character at anchor in again, floating on the given side or in its line.
    void replaceCharacter(int anchor, bool floating, bool left);
    // The text position the anchor of a placed picture belongs at, -1 where it may stay.
    int alignedAnchor(const wp::WPPicture &pic, int anchor, const Geometry &g) const;
    // Whether the anchor's line already is the first one below the picture's top (of its
    // paragraph or its page), as far as the lines before it show without laying text out.
    bool firstLineBelowTop(const wp::WPPicture &pic, int anchor, const Geometry &g) const;
    // Whether a placed picture's anchor stands where it belongs, as far as the layout shows
    // without laying text out; settled: the float stands where the layout put it last.
    bool looksAligned(QTextFrame *frame, const wp::WPPicture &pic, int anchor, const Geometry &g, bool settled) const;
    // realign() for the text from..to; with waitBeyondShown, pictures placed on the page beyond
    // the pages shown wait (m_pendingFrom).
    void realignWithin(int from, int to, bool waitBeyondShown);
    // The text position where the page after the lowest one drawn ends: the pictures anchored
    // before it are aligned with the change; max for none known (aligned all at once).
    int shownHorizon() const;
    // Aligns the waiting pictures of one page, and goes on later with the next.
    void alignWaiting();
    // Whether the text from which pictures wait begins above a document y.
    bool waitingAbove(qreal y) const;
    // The floats realign() looks at for a change from first to last, in text order.
    QList<QTextFrame *> realignCandidates(int first, int last) const;
    // Moves the anchors among frames that lie from windowFrom to windowTo where they belong, one
    // at a time; true when one moved.
    bool alignAnchors(const QList<QTextFrame *> &frames, int windowFrom, int windowTo);
    // Lays the text after start out again in pieces, aligning the anchors of each piece's pages
    // before the next piece; true when an anchor moved.
    bool alignInPieces(int start);
    // The layout narrows the lines beside a float as it stands when they are laid out and leaves
    // them so when the float goes elsewhere: lays out again the lines from the first anchor
    // moved (m_movedFrom) to the end of the page of the last (m_movedTo).
    void relayoutMoved();
    // relayoutMoved() and the settling given, then the anchors from the first moved one up to
    // upTo looked at again (lines may have broken anew), a few times at most.
    void settleMoves(const std::function<void()> &settleFloats, int upTo);
    // Moves a picture's character to another text position, as part of the last undo step.
    void moveAnchor(int source, int target);
    void apply(int pictureId, const Placement &placement);
    bool change(int anchor, const Placement &after);
    // The whole paragraphs a band of the text (document y) lies in, as a text range.
    QPair<int, int> rangeOf(qreal top, qreal bottom, int anchor) const;
    void forget(int pictureId);

    wp::WPDocument *m_data;
    TWPPageModel *m_model;
    const QTextDocument *m_registered; // the text this is found for
    TWPPictureHandler *m_handler = nullptr;
    QTextObjectInterface *m_inLine = nullptr; // the layout's own picture handler
    std::function<bool()> m_ready;
    QHash<const QTextFrame *, Entry> m_entries;
    // The text an area of the layout shows, as last asked for.
    mutable struct
    {
        QRectF area;
        int characters = -1; // the text's length then
        int layoutChanges = -1;
        QRectF page; // page size and margins of the text
        int from = 0;
        int to = 0;
    } m_range;
    int m_layoutChanges = 0; // settle() laid text out again
    // What prepare() found for the area about to be drawn.
    struct
    {
        QRectF area;
        int revision = -1;
        int layoutChanges = -1;
        QList<TWPPlacedPicture> pictures;
    } m_shown;
    bool m_settling = false;
    bool m_realigning = false;
    // The top of the line a moved anchor now stands in, by picture, until the layout asks for
    // the room of its float.
    QHash<int, qreal> m_expectedTop;
    int m_movedFrom = std::numeric_limits<int>::max(); // the anchors realign() moved lie here
    int m_movedTo = -1;
    int m_changedFrom = -1; // the text changed since the last realign()
    int m_changedTo = -1;
    // Pictures placed on the page from here on may stand away from their lines; -1: none.
    int m_pendingFrom = -1;
    QTimer m_pendingTimer;    // aligns them when typing pauses, a page at a time
    qreal m_drawnBottom = -1; // the lowest point drawn since the last realign()
    qreal m_shownBottom = -1; // the lowest point drawn before the last realign()
};
