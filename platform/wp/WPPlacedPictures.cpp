#include "WPPlacedPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using wp::twipsToPixels;

namespace {

// The layout keeps sizes and places in 64ths of a pixel: two of them apart is the same.
bool near(qreal a, qreal b)
{
    return std::abs(a - b) < 2.0 / 64;
}

bool near(const QSizeF &a, const QSizeF &b)
{
    return near(a.width(), b.width()) && near(a.height(), b.height());
}

bool floating(const QTextFrame *frame)
{
    return frame && frame->firstPosition() > frame->lastPosition() &&
           frame->frameFormat().position() != QTextFrameFormat::InFlow;
}

// The format of the character at a position, with the object it names (a cursor's format
// leaves that out).
QTextCharFormat formatAt(QTextDocument *doc, int position)
{
    const QTextBlock block = doc->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(position))
            return f.charFormat();
    }
    return QTextCharFormat();
}

// The line a picture's float begins with: its anchor's, but the next one where the anchor ends
// its line (the float then waits for the line to be through).
QTextLine anchorLine(const QTextBlock &block, int anchor)
{
    const QTextLayout *tl = block.layout();
    const int at = anchor - block.position();
    QTextLine line = tl->lineForTextPosition(at);
    if (!line.isValid())
        return tl->lineCount() ? tl->lineAt(0) : line;
    if (line.lineNumber() + 1 < tl->lineCount() && at == line.textStart() + line.textLength() - 1)
        line = tl->lineAt(line.lineNumber() + 1);
    return line;
}

// The floats of a frame's pictures whose anchors lie from..to, and those of the tables in it.
void collectFloats(QTextFrame *frame, int from, int to, QList<QTextFrame *> &out)
{
    const QList<QTextFrame *> children = frame->childFrames();
    // Children stand in text order; a picture's float ends (lastPosition) at its anchor.
    auto it = std::lower_bound(
        children.cbegin(), children.cend(), from, [](const QTextFrame *f, int pos) { return f->lastPosition() < pos; });
    for (; it != children.cend(); ++it) {
        QTextFrame *child = *it;
        if (child->firstPosition() > to + 1)
            break;
        if (floating(child))
            out.append(child);
        else if (qobject_cast<QTextTable *>(child))
            collectFloats(child, from, to, out);
    }
}

// How long typing pauses before pictures placed on later pages find their lines.
constexpr int PendingPause = 300;

// The placed pictures of each control's text.
QHash<const QTextDocument *, TWPPlacedPictures *> &registry()
{
    static QHash<const QTextDocument *, TWPPlacedPictures *> map;
    return map;
}

} // namespace

// The picture handler of the body text: a picture in its line as the layout's own handler shows
// it; a placed one takes the room worked out for it and is drawn with the page objects.
class TWPPictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit TWPPictureHandler(TWPPlacedPictures *owner) : QObject(owner), m_owner(owner) {}

    QSizeF intrinsicSize(QTextDocument *doc, int position, const QTextFormat &format) override
    {
        QTextFrame *frame = qobject_cast<QTextFrame *>(doc->objectForFormat(format));
        if (const wp::WPPicture *pic = placed(doc, format)) {
            if (floating(frame))
                return m_owner->roomFor(frame, position, *pic);
            return QSizeF(0, 0); // no float yet: no room in its line either
        }
        return m_owner->m_inLine ? m_owner->m_inLine->intrinsicSize(doc, position, format) : QSizeF();
    }

    void drawObject(
        QPainter *painter, const QRectF &rect, QTextDocument *doc, int position, const QTextFormat &format) override
    {
        if (placed(doc, format) || !m_owner->m_inLine)
            return;
        // In its line; a float the picture's record does not place shows where the layout put it.
        m_owner->m_inLine->drawObject(painter, rect, doc, position, format);
    }

private:
    const wp::WPPicture *placed(QTextDocument *doc, const QTextFormat &format) const
    {
        if (doc != m_owner->m_data->textDocument())
            return nullptr;
        const wp::WPPicture *pic = m_owner->m_data->picture(wp::WPDocument::pictureIdAt(format.toCharFormat()));
        return pic && pic->position != wp::wpotChar ? pic : nullptr;
    }

    TWPPlacedPictures *m_owner;
};

// One placement change in the text's undo history; the text's own part (a picture character
// put in again) is undone by the text.
class TWPPlacementUndo : public QAbstractUndoItem
{
public:
    TWPPlacementUndo(TWPPlacedPictures *owner, int pictureId, const TWPPlacedPictures::Placement &before,
        const TWPPlacedPictures::Placement &after)
        : m_owner(owner), m_id(pictureId), m_before(before), m_after(after)
    {
    }
    void undo() override { restore(m_before); }
    void redo() override { restore(m_after); }

private:
    void restore(const TWPPlacedPictures::Placement &placement)
    {
        if (!m_owner)
            return;
        m_owner->apply(m_id, placement);
        m_owner->forget(m_id);
        // The picture's paragraph is laid out anew once the undo step is through.
        QTimer::singleShot(0, m_owner, [owner = m_owner, id = m_id] {
            if (!owner)
                return;
            const int anchor = owner->anchorOf(id);
            if (anchor >= 0)
                owner->m_data->textDocument()->markContentsDirty(anchor, 1);
        });
    }

    QPointer<TWPPlacedPictures> m_owner;
    int m_id;
    TWPPlacedPictures::Placement m_before, m_after;
};

TWPPlacedPictures::TWPPlacedPictures(wp::WPDocument *data, TWPPageModel *model, QObject *parent)
    : QObject(parent), m_data(data), m_model(model), m_registered(data->textDocument())
{
    registry().insert(m_registered, this);
    QAbstractTextDocumentLayout *layout = m_data->textDocument()->documentLayout();
    m_inLine = layout->handlerForObject(QTextFormat::ImageObject);
    m_handler = new TWPPictureHandler(this);
    layout->registerHandler(QTextFormat::ImageObject, m_handler);
    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &TWPPlacedPictures::alignWaiting);
    // Anchors are realigned once the changes of an event are through.
    connect(m_data->textDocument(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (m_realigning)
            return;
        if (m_pendingFrom >= 0) {
            // The waiting pictures keep their place in the text; typing puts them off.
            if (position < m_pendingFrom)
                m_pendingFrom = position + removed <= m_pendingFrom ? m_pendingFrom + added - removed : position;
            m_pendingTimer.start(PendingPause);
        }
        const bool scheduled = m_changedFrom >= 0;
        m_changedFrom = scheduled ? std::min(m_changedFrom, position) : position;
        m_changedTo = std::max(m_changedTo, position + added);
        if (!scheduled)
            QTimer::singleShot(0, this, [this] {
                const int from = m_changedFrom, to = m_changedTo;
                m_changedFrom = m_changedTo = -1;
                realign(from, to);
            });
    });
}

TWPPlacedPictures::~TWPPlacedPictures()
{
    // The document may be gone already (it goes with the control too).
    registry().remove(m_registered);
}

TWPPlacedPictures *TWPPlacedPictures::of(const QTextDocument *text)
{
    return registry().value(text);
}

int TWPPlacedPictures::pageOf(qreal y) const
{
    // Half a pixel either way is the same place.
    return std::max(0, int(std::floor((y + 0.5) / m_model->pagePitch())));
}

int TWPPlacedPictures::pageTextStart(int page) const
{
    return m_data->textDocument()->documentLayout()->hitTest(QPointF(0, m_model->bodyRect(page).top()), Qt::FuzzyHit);
}

int TWPPlacedPictures::pageTextEnd(int page) const
{
    return m_data->textDocument()->documentLayout()->hitTest(
        QPointF(1e6, m_model->bodyRect(page).bottom()), Qt::FuzzyHit);
}

QTextDocument *TWPPlacedPictures::text() const
{
    QTextDocument *doc = m_data->textDocument();
    return m_model->document() == doc ? doc : nullptr;
}

bool TWPPlacedPictures::ready() const
{
    const QTextDocument *doc = text();
    return doc && !doc->pageSize().isNull() && (!m_ready || m_ready());
}

wp::WPPicture *TWPPlacedPictures::pictureAt(int anchor) const
{
    return m_data->picture(wp::WPDocument::pictureIdAt(formatAt(m_data->textDocument(), anchor)));
}

QTextFrame *TWPPlacedPictures::floatOf(int anchor) const
{
    QTextDocument *doc = m_data->textDocument();
    QTextFrame *frame = qobject_cast<QTextFrame *>(doc->objectForFormat(formatAt(doc, anchor)));
    return floating(frame) ? frame : nullptr;
}

bool TWPPlacedPictures::isPlaced(int anchor) const
{
    const wp::WPPicture *pic = pictureAt(anchor);
    return pic && pic->position != wp::wpotChar;
}

int TWPPlacedPictures::anchorOf(int pictureId, int hint) const
{
    QTextDocument *doc = m_data->textDocument();
    if (hint >= 0 && wp::WPDocument::pictureIdAt(formatAt(doc, hint)) == pictureId)
        return hint;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (wp::WPDocument::pictureIdAt(f.charFormat()) != pictureId)
                continue;
            const int at = int(f.text().indexOf(QChar::ObjectReplacementCharacter));
            if (at >= 0)
                return f.position() + at;
        }
    return -1;
}

QList<QTextFrame *> TWPPlacedPictures::floatsFor(const QRectF &area) const
{
    QList<QTextFrame *> out;
    QTextDocument *doc = text();
    if (!doc)
        return out;
    int from = 0, to = std::numeric_limits<int>::max() - 1;
    if (!area.isNull()) {
        // A picture stands on the page of its anchor or, at its paragraph, near it: the text of
        // a page above and below the area holds the anchors of what stands in it. Asking the
        // layout for the text at a point takes a while, and drawing asks for the same band
        // several times: the text found for a band serves a band within it as long as the
        // layout stays and the text moves by no more than some typing.
        const qreal slack = m_model->isPaged() ? m_model->pagePitch() : 1000;
        const QTextFrameFormat root = doc->rootFrame()->frameFormat();
        const QRectF page(root.leftMargin(), root.topMargin(), doc->pageSize().width(), doc->pageSize().height());
        const int grown = doc->characterCount() - m_range.characters;
        const bool within = area.top() >= m_range.area.top() && area.bottom() <= m_range.area.bottom() &&
                            m_range.area.height() <= 2 * area.height() + slack;
        if (!within || std::abs(grown) > 200 || m_layoutChanges != m_range.layoutChanges || page != m_range.page) {
            QAbstractTextDocumentLayout *dl = doc->documentLayout();
            m_range.from = std::max(0, dl->hitTest(QPointF(0, area.top() - slack), Qt::FuzzyHit));
            const int end = dl->hitTest(QPointF(1e6, area.bottom() + slack), Qt::FuzzyHit);
            m_range.to = end < 0 ? doc->characterCount() : end;
            m_range.area = area;
            m_range.characters = doc->characterCount();
            m_range.layoutChanges = m_layoutChanges;
            m_range.page = page;
        }
        from = m_range.from;
        to = m_range.to + std::max(0, doc->characterCount() - m_range.characters);
    }
    collectFloats(doc->rootFrame(), from, to, out);
    return out;
}

TWPPlacedPictures::Geometry TWPPlacedPictures::place(
    const wp::WPPicture &pic, qreal lineTop, qreal paraTop, const QRectF &cell) const
{
    Geometry g;
    QTextDocument *doc = m_data->textDocument();
    g.lineTop = lineTop;
    g.paraTop = paraTop;
    g.inCell = !cell.isNull();
    QRectF paper, body;
    const TWPPageHeader &header = m_model->header();
    if (m_model->isPaged()) {
        g.page = pageOf(lineTop);
        paper = m_model->paperRect(g.page);
        body = m_model->bodyRect(g.page);
        g.columnLeft = body.left();
        g.columnRight = body.right();
        g.bodyBottom = body.bottom();
    } else {
        // One endless page as wide as the view: the page's place is the anchor's line.
        const QTextFrameFormat root = doc->rootFrame()->frameFormat();
        g.columnLeft = root.leftMargin();
        g.columnRight = std::max(g.columnLeft, doc->pageSize().width() - root.rightMargin());
        g.bodyBottom = std::numeric_limits<qreal>::max();
        paper = QRectF(g.columnLeft - TWPPageModel::twipsToLayout(header.LeftMargin), lineTop, 0, 0);
        body = QRectF(g.columnLeft, lineTop, 0, 0);
    }
    if (g.inCell) {
        g.columnLeft = cell.left();
        g.columnRight = cell.right();
    }
    const qreal offsetX = twipsToPixels(pic.offsetXTwips);
    const qreal offsetY = twipsToPixels(pic.offsetYTwips);
    const qreal x = pic.horizontalRelation() == wp::WPShapeInfo::Page ? paper.left() + offsetX : g.columnLeft + offsetX;
    qreal y = lineTop;
    switch (pic.verticalRelation()) {
    case wp::WPShapeInfo::ColumnOrParagraph: y = paraTop + offsetY; break;
    case wp::WPShapeInfo::Page: y = m_model->isPaged() ? paper.top() + offsetY : lineTop; break;
    default: y = m_model->isPaged() ? body.top() + offsetY : lineTop; break;
    }
    g.rect = QRectF(x, y, twipsToPixels(pic.widthTwips()), twipsToPixels(pic.heightTwips()));
    const QMargins d = pic.wrapDistanceTwips();
    g.room = g.rect.adjusted(
        -twipsToPixels(d.left()), -twipsToPixels(d.top()), twipsToPixels(d.right()), twipsToPixels(d.bottom()));
    g.valid = true;
    return g;
}

TWPPlacedPictures::Geometry TWPPlacedPictures::geometry(const wp::WPPicture &pic, int anchor) const
{
    QTextDocument *doc = m_data->textDocument();
    const QTextBlock block = doc->findBlock(anchor);
    const QTextLayout *tl = block.isValid() ? block.layout() : nullptr;
    if (!tl || tl->lineCount() == 0 || doc->pageSize().isNull())
        return Geometry();
    const QRectF br = doc->documentLayout()->blockBoundingRect(block);
    if (!tl->lineCount())
        return Geometry();
    const QTextLine line = anchorLine(block, anchor);
    const QRectF cell = qobject_cast<QTextTable *>(doc->frameAt(anchor)) ? br : QRectF();
    return place(pic, br.top() + line.y(), br.top() + tl->lineAt(0).y(), cell);
}

QSizeF TWPPlacedPictures::room(const wp::WPPicture &pic, const Geometry &g, qreal floatTop, bool left) const
{
    if (!pic.makesRoom() || g.inCell)
        return QSizeF(0, 0);
    const QRectF &r = g.room;
    const qreal cl = g.columnLeft, cr = g.columnRight;
    if (cr <= cl || r.right() <= cl || r.left() >= cr)
        return QSizeF(0, 0);
    // From the column's edge on the float's side to the picture's far side; across the column
    // where the text goes above and below.
    qreal width = pic.wrap == wp::wpwrNone ? cr - cl : left ? r.right() - cl : cr - r.left();
    width = std::clamp(width, 0.0, cr - cl);
    // Down to the picture's bottom, but not beyond the page's text: the layout would take the
    // anchor's line to the next page.
    const qreal height = std::min(r.bottom(), g.bodyBottom) - floatTop;
    if (height <= 0 || width <= 0)
        return QSizeF(0, 0);
    return QSizeF(width, height);
}

bool TWPPlacedPictures::floatsLeft(const wp::WPPicture &pic) const
{
    switch (pic.wrap) {
    case wp::wpwrLeft: return false; // the text on the left
    case wp::wpwrRight:
    case wp::wpwrNone: return true;
    default: break;
    }
    // On the wider side (both sides too: a line of the layout is one piece), by the page's
    // column, which the picture's horizontal place does not depend on the text for.
    const wp::WPPageSetup &ps = m_data->pageSetup();
    const bool turned = ps.landscape && ps.pageWidth < ps.pageHeight;
    const qreal cl = twipsToPixels(ps.marginLeft);
    const qreal cr = twipsToPixels((turned ? ps.pageHeight : ps.pageWidth) - ps.marginRight);
    const QMargins d = pic.wrapDistanceTwips();
    const qreal x = twipsToPixels(pic.offsetXTwips) + (pic.horizontalRelation() == wp::WPShapeInfo::Page ? 0 : cl);
    const qreal left = x - twipsToPixels(d.left());
    const qreal right = x + twipsToPixels(pic.widthTwips() + d.right());
    return cr - right >= left - cl;
}

QSizeF TWPPlacedPictures::roomFor(QTextFrame *frame, int position, const wp::WPPicture &pic)
{
    Entry &e = m_entries[frame];
    e.frame = frame;
    e.pictureId = pic.id;
    if (e.sized)
        return e.size;
    // The first layout of this float: the layout has placed the paragraph by now, and most
    // anchors stand in a paragraph's first line. settle() puts the size right later.
    QTextDocument *doc = m_data->textDocument();
    const QTextBlock block = doc->findBlock(position);
    const qreal paraTop = block.layout() ? block.layout()->position().y() : 0;
    const qreal top = m_expectedTop.contains(pic.id) ? m_expectedTop.take(pic.id) : paraTop;
    const QRectF cell = qobject_cast<QTextTable *>(doc->frameAt(position)) ? QRectF(0, 0, 1, 1) : QRectF();
    e.size =
        room(pic, place(pic, top, paraTop, cell), top, frame->frameFormat().position() == QTextFrameFormat::FloatLeft);
    e.sized = true;
    return e.size;
}

QPair<int, int> TWPPlacedPictures::rangeOf(qreal top, qreal bottom, int anchor) const
{
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    int from = dl->hitTest(QPointF(0, top), Qt::FuzzyHit);
    int to = dl->hitTest(QPointF(1e6, bottom), Qt::FuzzyHit);
    if (from < 0)
        from = 0;
    if (to < 0)
        to = doc->characterCount() - 1;
    if (anchor >= 0) {
        from = std::min(from, anchor);
        to = std::max(to, anchor);
    }
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(to);
    const int start = first.isValid() ? first.position() : 0;
    const int end = last.isValid() ? last.position() + last.length() : doc->characterCount();
    return {start, std::max(1, end - start)};
}

void TWPPlacedPictures::settle(const QRectF &area)
{
    settleFloats(area, {});
}

void TWPPlacedPictures::relayout(QList<QPair<int, int>> ranges)
{
    if (ranges.isEmpty())
        return;
    QTextDocument *doc = m_data->textDocument();
    std::sort(ranges.begin(), ranges.end());
    QList<QPair<int, int>> runs{ranges.first()};
    for (int i = 1; i < ranges.size(); ++i) {
        QPair<int, int> &run = runs.last();
        const QPair<int, int> &r = ranges[i];
        if (r.first <= run.first + run.second)
            run.second = std::max(run.first + run.second, r.first + r.second) - run.first;
        else
            runs.append(r);
    }
    // Every range laid out again lays out the rest of the text after it too (moving it, or
    // breaking it anew where it crosses a page's end): past a few ranges one band is cheaper.
    constexpr int FewRanges = 4;
    ++m_layoutChanges;
    if (runs.size() > FewRanges) {
        const int start = runs.first().first;
        doc->markContentsDirty(start, runs.last().first + runs.last().second - start);
        return;
    }
    for (const QPair<int, int> &run : std::as_const(runs))
        doc->markContentsDirty(run.first, run.second);
}

void TWPPlacedPictures::settleFloats(const QRectF &area, const QList<QTextFrame *> &only)
{
    if (m_settling || !ready())
        return;
    QTextDocument *doc = text();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    m_settling = true;
    // A few rounds: a float laid out again may stand a line lower than foreseen.
    for (int round = 0; round < 6; ++round) {
        QList<QPair<int, int>> ranges;
        QList<QTextFrame *> stale;
        // Floats whose picture left the text still narrow the lines where they stood.
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            QTextFrame *frame = it->frame;
            if (frame && frame->parentFrame()) {
                ++it;
                continue;
            }
            const QRectF region = frame ? dl->frameBoundingRect(frame) : it->known ? it->region : QRectF();
            if (!region.isEmpty())
                ranges.append(rangeOf(region.top(), region.bottom(), -1));
            if (frame)
                stale.append(frame);
            it = m_entries.erase(it);
        }
        QList<QTextFrame *> frames;
        if (only.isEmpty())
            frames = floatsFor(area);
        else
            for (QTextFrame *frame : only)
                if (floating(frame) && frame->parentFrame())
                    frames.append(frame);
        for (QTextFrame *frame : std::as_const(frames)) {
            const int anchor = frame->firstPosition() - 1;
            const wp::WPPicture *pic = pictureAt(anchor);
            if (!pic || pic->position == wp::wpotChar)
                continue;
            const Geometry g = geometry(*pic, anchor);
            if (!g.valid)
                continue;
            // A copy: asking the layout may lay text out, which adds entries.
            Entry e = m_entries.value(frame);
            e.frame = frame;
            e.pictureId = pic->id;
            const QRectF actual = dl->frameBoundingRect(frame);
            const bool left = frame->frameFormat().position() == QTextFrameFormat::FloatLeft;
            // The anchor's line moved without the layout moving the float along.
            const bool moved = e.known && !near(g.lineTop, e.lineTop);
            const qreal top = moved ? g.lineTop + (e.floatTop - e.lineTop) : actual.top();
            const QSizeF want = room(*pic, g, top, left);
            if (!moved && e.sized && near(want, e.size) && near(want, actual.size()) &&
                (!e.known || near(actual.top(), e.floatTop))) {
                e.known = true;
                e.lineTop = g.lineTop;
                e.floatTop = actual.top();
                e.region = actual;
                m_entries.insert(frame, e);
                continue;
            }
            // The text where the float stood, where it stands now and where it is to stand is
            // laid out again, the anchor's paragraph with it.
            qreal from = std::min(actual.top(), top), to = std::max(actual.bottom(), top + want.height());
            if (e.known) {
                from = std::min(from, e.region.top());
                to = std::max(to, e.region.bottom());
            }
            ranges.append(rangeOf(from, to, anchor));
            // The layout keeps a float as it was until its line is laid out again, also
            // while it lays out that line: forgotten, it narrows nothing until then.
            stale.append(frame);
            e.size = want;
            e.sized = true;
            e.known = true;
            e.lineTop = g.lineTop;
            e.floatTop = top;
            e.region = QRectF(actual.left(), top, want.width(), want.height());
            m_entries.insert(frame, e);
        }
        if (ranges.isEmpty())
            break;
        for (QTextFrame *frame : std::as_const(stale))
            frame->setLayoutData(nullptr);
        relayout(ranges);
    }
    m_settling = false;
}

QList<TWPPlacedPicture> TWPPlacedPictures::pictures(const QRectF &area)
{
    if (m_pendingFrom >= 0 && (area.isNull() || waitingAbove(area.bottom())))
        finishAlignment();
    settle(area);
    return collect(area);
}

bool TWPPlacedPictures::waitingAbove(qreal y) const
{
    const QTextDocument *doc = text();
    const QTextBlock block = m_pendingFrom >= 0 && doc ? doc->findBlock(m_pendingFrom) : QTextBlock();
    return block.isValid() && doc->documentLayout()->blockBoundingRect(block).top() < y;
}

QList<TWPPlacedPicture> TWPPlacedPictures::collect(const QRectF &area)
{
    QList<TWPPlacedPicture> out;
    QTextDocument *doc = text();
    if (!doc || doc->pageSize().isNull())
        return out;
    const bool settled = ready();
    QList<int> order;
    for (QTextFrame *frame : floatsFor(area)) {
        const int anchor = frame->firstPosition() - 1;
        const wp::WPPicture *pic = pictureAt(anchor);
        if (!pic || pic->position == wp::wpotChar)
            continue;
        const Geometry g = geometry(*pic, anchor);
        if (!g.valid || (!area.isNull() && !g.rect.intersects(area)))
            continue;
        TWPPlacedPicture p;
        p.PictureId = pic->id;
        p.Anchor = anchor;
        p.Rect = g.rect;
        p.Page = g.page;
        p.Behind = pic->underText;
        if (settled) {
            const QRectF room = doc->documentLayout()->frameBoundingRect(frame);
            if (!room.isEmpty())
                p.Room = room;
        }
        out.append(p);
        order.append(std::max(0, pic->shape.z));
    }
    // Lowest first: by the stacking order, else in text order.
    QList<int> index(out.size());
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) { return order[a] < order[b]; });
    QList<TWPPlacedPicture> sorted;
    for (int i : std::as_const(index))
        sorted.append(out[i]);
    return sorted;
}

std::optional<TWPPlacedPicture> TWPPlacedPictures::pictureOf(int anchor)
{
    for (const TWPPlacedPicture &p : pictures())
        if (p.Anchor == anchor)
            return p;
    return std::nullopt;
}

QRectF TWPPlacedPictures::rectOf(int anchor) const
{
    const wp::WPPicture *pic = pictureAt(anchor);
    if (!pic || pic->position == wp::wpotChar || !floatOf(anchor))
        return QRectF();
    const Geometry g = geometry(*pic, anchor);
    return g.valid ? g.rect : QRectF();
}

int TWPPlacedPictures::anchorAt(const QPointF &pos, bool underToo)
{
    const QList<TWPPlacedPicture> list = pictures(QRectF(pos - QPointF(1, 1), QSizeF(2, 2)));
    // Those over the text first, the topmost first.
    for (bool behind : {false, true})
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (it->Behind == behind && (underToo || !behind) && it->Rect.contains(pos))
                return it->Anchor;
    return -1;
}

void TWPPlacedPictures::prepare(const QRectF &area)
{
    settle(area);
    if (!area.isNull()) {
        m_drawnBottom = std::max(m_drawnBottom, area.bottom());
        // Waiting pictures come into view: they are aligned right after this drawing.
        if (m_pendingTimer.remainingTime() != 0 && waitingAbove(area.bottom()))
            m_pendingTimer.start(0);
    }
    // Drawn under and over the text next, from one look at the layout.
    QTextDocument *doc = text();
    m_shown.pictures = collect(area);
    m_shown.area = area;
    m_shown.revision = doc ? doc->revision() : -1;
    m_shown.layoutChanges = m_layoutChanges;
}

void TWPPlacedPictures::draw(QPainter *painter, const QRectF &area, bool behind, const TWPBodyDecorations &decorations)
{
    QTextDocument *doc = text();
    if (!doc)
        return;
    const bool prepared =
        area == m_shown.area && doc->revision() == m_shown.revision && m_layoutChanges == m_shown.layoutChanges;
    if (!prepared)
        settle(area);
    for (const TWPPlacedPicture &p : prepared ? m_shown.pictures : collect(area)) {
        if (p.Behind != behind)
            continue;
        const QTextImageFormat image = formatAt(doc, p.Anchor).toImageFormat();
        const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QImage picture =
            resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage() : resource.value<QImage>();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (!picture.isNull()) {
            painter->drawImage(p.Rect, picture);
        } else {
            // A picture that cannot be shown keeps its place.
            painter->setPen(QPen(Qt::gray, 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(p.Rect);
        }
        if (decorations.SelectionStart <= p.Anchor && p.Anchor < decorations.SelectionEnd &&
            decorations.Highlight.isValid()) {
            QColor shade = decorations.Highlight;
            shade.setAlpha(90);
            painter->fillRect(p.Rect, shade);
            painter->setPen(QPen(decorations.Highlight, 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(p.Rect);
        }
        painter->restore();
    }
}

// --- placement changes ------------------------------------------------------------------------

QRectF TWPPlacedPictures::inLineRect(int anchor, const wp::WPPicture &pic) const
{
    QTextDocument *doc = m_data->textDocument();
    const QTextBlock block = doc->findBlock(anchor);
    const QTextLayout *tl = block.isValid() ? block.layout() : nullptr;
    if (!tl || doc->pageSize().isNull())
        return QRectF();
    const QRectF br = doc->documentLayout()->blockBoundingRect(block);
    const int at = anchor - block.position();
    const QTextLine line = tl->lineForTextPosition(at);
    if (!line.isValid())
        return QRectF();
    const QTextImageFormat image = formatAt(doc, anchor).toImageFormat();
    const qreal w = image.width() > 0 ? image.width() : twipsToPixels(pic.widthTwips());
    const qreal h = image.height() > 0 ? image.height() : twipsToPixels(pic.heightTwips());
    // A picture stands on the line's base line.
    const qreal baseline = br.top() + line.y() + line.ascent();
    return QRectF(br.left() + line.cursorToX(at), baseline - h, w, h);
}

void TWPPlacedPictures::replaceCharacter(int anchor, bool floatingNow, bool left)
{
    // The new character goes in before the old one, which then goes: a range that starts or
    // ends beside the picture (a field's result, a bookmark) keeps it as it did.
    QTextDocument *doc = m_data->textDocument();
    QTextImageFormat image = formatAt(doc, anchor).toImageFormat();
    image.setObjectIndex(-1);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.setPosition(anchor);
    if (floatingNow)
        c.insertImage(image, left ? QTextFrameFormat::FloatLeft : QTextFrameFormat::FloatRight);
    else
        c.insertText(QString(QChar::ObjectReplacementCharacter), image);
    c.setPosition(anchor + 1);
    c.setPosition(anchor + 2, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
}

void TWPPlacedPictures::syncAll()
{
    QTextDocument *doc = m_data->textDocument();
    m_entries.clear();
    m_pendingFrom = -1;
    m_pendingTimer.stop();
    QList<int> anchors;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!wp::WPDocument::pictureIdAt(f.charFormat()))
                continue;
            const QString t = f.text();
            for (int i = 0; i < t.size(); ++i)
                if (t.at(i) == QChar::ObjectReplacementCharacter)
                    anchors.append(f.position() + i);
        }
    // A character put in again keeps its position: the anchors stay valid.
    for (int anchor : std::as_const(anchors)) {
        const wp::WPPicture *pic = pictureAt(anchor);
        if (!pic)
            continue;
        const QTextFrame *frame = floatOf(anchor);
        const bool want = pic->position != wp::wpotChar;
        const bool left = want && floatsLeft(*pic);
        if (want != (frame != nullptr) ||
            (want && left != (frame->frameFormat().position() == QTextFrameFormat::FloatLeft)))
            replaceCharacter(anchor, want, left);
    }
}

void TWPPlacedPictures::apply(int pictureId, const Placement &placement)
{
    wp::WPPicture *pic = m_data->picture(pictureId);
    if (!pic)
        return;
    pic->position = placement.position;
    pic->wrap = placement.wrap;
    pic->underText = placement.underText;
    pic->offsetXTwips = placement.offsetXTwips;
    pic->offsetYTwips = placement.offsetYTwips;
    pic->shape = placement.shape;
}

void TWPPlacedPictures::forget(int pictureId)
{
    for (Entry &e : m_entries)
        if (e.pictureId == pictureId) {
            e.sized = false;
            if (e.frame)
                e.frame->setLayoutData(nullptr);
        }
}

bool TWPPlacedPictures::change(int anchor, const Placement &after)
{
    QTextDocument *doc = m_data->textDocument();
    wp::WPPicture *pic = pictureAt(anchor);
    if (!pic)
        return false;
    Placement before;
    before.position = pic->position;
    before.wrap = pic->wrap;
    before.underText = pic->underText;
    before.offsetXTwips = pic->offsetXTwips;
    before.offsetYTwips = pic->offsetYTwips;
    before.shape = pic->shape;
    const int id = pic->id;
    QTextCursor c(doc);
    c.beginEditBlock();
    apply(id, after);
    doc->appendUndoItem(new TWPPlacementUndo(this, id, before, after));
    const QTextFrame *frame = floatOf(anchor);
    const bool floatingNow = after.position != wp::wpotChar;
    const bool left = floatingNow && floatsLeft(*pic);
    const bool replace = floatingNow != (frame != nullptr) ||
                         (floatingNow && left != (frame->frameFormat().position() == QTextFrameFormat::FloatLeft));
    if (replace)
        replaceCharacter(anchor, floatingNow, left);
    c.endEditBlock();
    if (!replace) {
        forget(id);
        if (QTextFrame *f = floatOf(anchor))
            f->setLayoutData(nullptr);
        doc->markContentsDirty(anchor, 1);
    }
    // The anchor goes where the picture begins, as part of this step.
    m_changedFrom = m_changedTo = -1;
    realign(anchor, anchor + 1);
    return true;
}

bool TWPPlacedPictures::setPlacement(int anchor, wp::TTextObjType position, wp::TTextObjWrap wrap, bool underText)
{
    const wp::WPPicture *pic = pictureAt(anchor);
    if (!pic)
        return false;
    Placement after;
    int drawnPage = -1;
    after.position = position;
    after.wrap = wrap;
    after.underText = underText;
    after.offsetXTwips = pic->offsetXTwips;
    after.offsetYTwips = pic->offsetYTwips;
    after.shape = pic->shape;
    if (wrap != pic->wrap) {
        after.shape.wrapKind = 0;
        after.shape.wrapSide = -1;
    }
    if (position != pic->position) {
        // The relations the file gave belong to the placement it gave.
        after.shape.horizontal = after.shape.vertical = wp::WPShapeInfo::NotGiven;
        after.shape.ignoreHorizontal = after.shape.ignoreVertical = false;
        after.shape.properties.removeIf([](const QPair<QString, QString> &p) {
            return p.first == QLatin1String("posrelh") || p.first == QLatin1String("posrelv") ||
                   p.first == QLatin1String("posh") || p.first == QLatin1String("posv");
        });
        if (position != wp::wpotChar) {
            // Where it is drawn now, in line or placed: the offsets keep it there.
            const QRectF drawn = pic->position == wp::wpotChar ? inLineRect(anchor, *pic) : geometry(*pic, anchor).rect;
            if (!drawn.isNull() && m_model->isPaged())
                drawnPage = pageOf(drawn.top());
            wp::WPPicture moved = *pic;
            moved.position = position;
            moved.shape = after.shape;
            moved.offsetXTwips = moved.offsetYTwips = 0;
            const Geometry origin = geometry(moved, anchor);
            if (!drawn.isNull() && origin.valid) {
                after.offsetXTwips = wp::pixelsToTwips(drawn.left() - origin.rect.left());
                after.offsetYTwips = wp::pixelsToTwips(drawn.top() - origin.rect.top());
                // The normal view has no page to count from: the picture goes to the top of the
                // page's text.
                if (!m_model->isPaged() && moved.verticalRelation() != wp::WPShapeInfo::ColumnOrParagraph)
                    after.offsetYTwips = m_model->header().TopMargin;
            }
        }
    }
    if (after.position == pic->position && after.wrap == pic->wrap && after.underText == pic->underText &&
        after.offsetXTwips == pic->offsetXTwips && after.offsetYTwips == pic->offsetYTwips &&
        after.shape.wrapKind == pic->shape.wrapKind && after.shape.wrapSide == pic->shape.wrapSide)
        return false;
    const int id = pic->id;
    const int page = drawnPage;
    if (!change(anchor, after))
        return false;
    // A line that took room for the picture may fit on the page before once the picture stands
    // beside it: a picture placed on the page goes to the page it was drawn on with its anchor.
    if (position == wp::wpotPage && page >= 0 && ready()) {
        const int now = anchorOf(id);
        const wp::WPPicture *placed = pictureAt(now);
        const Geometry g = placed ? geometry(*placed, now) : Geometry();
        if (g.valid && g.page != page) {
            const qreal top = m_model->bodyRect(page).top();
            const int at = alignedAnchor(*placed, now, place(*placed, top, top, QRectF()));
            if (at >= 0) {
                m_realigning = true;
                moveAnchor(now, at);
                m_realigning = false;
                settle();
            }
        }
    }
    return true;
}

int TWPPlacedPictures::alignedAnchor(const wp::WPPicture &pic, int anchor, const Geometry &g) const
{
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    const qreal top = g.room.top();
    QTextBlock block;
    QTextLine line;
    if (pic.verticalRelation() == wp::WPShapeInfo::ColumnOrParagraph) {
        // The first line of the anchor's paragraph that reaches down to the picture, else its last.
        block = doc->findBlock(anchor);
        const qreal origin = dl->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            line = block.layout()->lineAt(i);
            if (origin + line.y() + line.height() > top)
                break;
        }
    } else {
        // The line of the page beside the picture's top, or the page's first line below it.
        const qreal bodyTop = m_model->isPaged() ? m_model->bodyRect(g.page).top() : g.lineTop;
        const int at = dl->hitTest(QPointF(g.columnLeft + 1, std::max(top, bodyTop) + 0.5), Qt::FuzzyHit);
        if (at < 0 || doc->frameAt(at) != doc->rootFrame())
            return -1;
        block = doc->findBlock(at);
        line = block.layout() ? block.layout()->lineForTextPosition(at - block.position()) : QTextLine();
    }
    if (!line.isValid())
        return -1;
    const qreal lineTop = dl->blockBoundingRect(block).top() + line.y();
    if (m_model->isPaged() && pageOf(lineTop) != g.page)
        return -1; // no text of the picture's page there
    if (lineTop >= g.room.bottom())
        return -1; // no text beside the picture
    return block.position() + line.textStart();
}

bool TWPPlacedPictures::firstLineBelowTop(const wp::WPPicture &pic, int anchor, const Geometry &g) const
{
    // The lines up to the anchor's are laid out as if the picture made no room: where the line
    // before it ends above the picture's top and the anchor's line begins below it, the
    // anchor's line is the one alignedAnchor() finds.
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    const QTextBlock block = doc->findBlock(anchor);
    const QTextLine line = block.layout() ? anchorLine(block, anchor) : QTextLine();
    if (!line.isValid())
        return false;
    // The anchor begins the line (or ends the one before): text before it in the line would
    // stand above the picture's room.
    const int lineStart = block.position() + line.textStart();
    if (anchor != lineStart && anchor + 1 != lineStart)
        return false;
    const bool inParagraph = pic.verticalRelation() == wp::WPShapeInfo::ColumnOrParagraph;
    const qreal bodyTop = !inParagraph && m_model->isPaged() ? m_model->bodyRect(g.page).top() : g.room.top();
    const qreal top = std::max(g.room.top(), bodyTop);
    const qreal lineTop = dl->blockBoundingRect(block).top() + line.y();
    if (lineTop < top - 0.5)
        return false;
    if (m_model->isPaged() && !inParagraph && pageOf(lineTop) != g.page)
        return false;
    qreal before = -std::numeric_limits<qreal>::max(); // bottom of the line before
    if (line.lineNumber() > 0) {
        const QTextLine previous = block.layout()->lineAt(line.lineNumber() - 1);
        before = dl->blockBoundingRect(block).top() + previous.y() + previous.height();
    } else if (!inParagraph) {
        const QTextBlock previous = block.previous();
        if (previous.isValid()) {
            if (doc->frameAt(previous.position()) != doc->frameAt(block.position()) || !previous.layout() ||
                previous.layout()->lineCount() == 0)
                return false; // a table before it: left to alignedAnchor()
            const QTextLine last = previous.layout()->lineAt(previous.layout()->lineCount() - 1);
            before = dl->blockBoundingRect(previous).top() + last.y() + last.height();
        }
    }
    return before <= top + 0.5;
}

void TWPPlacedPictures::moveAnchor(int source, int target)
{
    m_movedFrom = std::min({m_movedFrom, source, target});
    m_movedTo = std::max({m_movedTo, source, target});
    QTextDocument *doc = m_data->textDocument();
    const QTextFrame *frame = floatOf(source);
    const bool left = !frame || frame->frameFormat().position() == QTextFrameFormat::FloatLeft;
    QTextImageFormat image = formatAt(doc, source).toImageFormat();
    image.setObjectIndex(-1);
    QTextCursor c(doc);
    c.joinPreviousEditBlock();
    c.setPosition(target);
    c.insertImage(image, left ? QTextFrameFormat::FloatLeft : QTextFrameFormat::FloatRight);
    const int old = target <= source ? source + 1 : source;
    c.setPosition(old);
    c.setPosition(old + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
}

bool TWPPlacedPictures::looksAligned(
    QTextFrame *frame, const wp::WPPicture &pic, int anchor, const Geometry &g, bool settled) const
{
    // In line: the float begins with the line that the picture's top stands beside. A float not
    // settled yet may still stand where its line was: it goes along with the line.
    QAbstractTextDocumentLayout *dl = m_data->textDocument()->documentLayout();
    const qreal top = settled ? dl->frameBoundingRect(frame).top() : g.lineTop;
    const QTextLine line = anchorLine(m_data->textDocument()->findBlock(anchor), anchor);
    const qreal lineHeight = line.isValid() ? line.height() : 0;
    if (top <= g.room.top() + 0.5 && g.room.top() < top + lineHeight - 0.5)
        return true;
    if (firstLineBelowTop(pic, anchor, g))
        return true;
    // Looked at before as it stands now (typing elsewhere in the text leaves most pictures
    // so): the anchor stays.
    const Entry &e = m_entries.value(frame);
    return e.steady && near(e.steadyTop, top) && e.steadyRoom == g.room;
}

QList<QTextFrame *> TWPPlacedPictures::realignCandidates(int first, int last) const
{
    // A picture at its paragraph moves with it: only a change in the paragraph itself moves its
    // anchor's line. One on the page moves with any change before it.
    QTextDocument *doc = m_data->textDocument();
    QList<QTextFrame *> candidates;
    collectFloats(doc->rootFrame(), first, last, candidates);
    QSet<const QTextFrame *> seen(candidates.cbegin(), candidates.cend());
    QList<QTextFrame *> onPage;
    for (const Entry &e : std::as_const(m_entries)) {
        const wp::WPPicture *pic = m_data->picture(e.pictureId);
        if (e.frame && pic && pic->verticalRelation() != wp::WPShapeInfo::ColumnOrParagraph &&
            !seen.contains(e.frame) && e.frame->firstPosition() - 1 >= first)
            onPage.append(e.frame);
    }
    std::sort(onPage.begin(), onPage.end(),
        [](const QTextFrame *a, const QTextFrame *b) { return a->firstPosition() < b->firstPosition(); });
    candidates += onPage;
    return candidates;
}

bool TWPPlacedPictures::alignAnchors(const QList<QTextFrame *> &frames, int windowFrom, int windowTo)
{
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    bool moved = false;
    QSet<const QTextFrame *> tried;
    QList<QPointer<QTextFrame>> candidates(frames.cbegin(), frames.cend());
    // One anchor at a time: each move changes the text positions after it, and the lines.
    for (int round = 0; round < 64; ++round) {
        int source = -1, target = -1;
        for (const QPointer<QTextFrame> &frame : std::as_const(candidates)) {
            if (!frame || !floating(frame) || !frame->parentFrame())
                continue;
            const int anchor = frame->firstPosition() - 1;
            if (anchor < windowFrom || anchor >= windowTo)
                continue;
            const wp::WPPicture *pic = pictureAt(anchor);
            if (!pic || !pic->makesRoom())
                continue;
            // Where the layout has the float once it is settled.
            settleFloats(QRectF(), {frame});
            const Geometry g = geometry(*pic, anchor);
            if (!g.valid || g.inCell || looksAligned(frame, *pic, anchor, g, true) || tried.contains(frame))
                continue;
            tried.insert(frame);
            if (g.lineTop > g.room.top() + 0.5) {
                // The anchor's line stands below the picture's top: the lines before it are
                // laid out as if the picture took no room, and the one it belongs in is
                // among them.
                const int at = alignedAnchor(*pic, anchor, g);
                if (at >= 0 && at != anchor && at != anchor + 1) {
                    // The lines its float narrows now are laid out again once it is gone.
                    Entry &e = m_entries[frame];
                    e.frame = frame;
                    e.pictureId = pic->id;
                    e.known = true;
                    e.region = dl->frameBoundingRect(frame);
                    e.lineTop = g.lineTop;
                    e.floatTop = e.region.top();
                    source = anchor;
                    target = at;
                    break;
                }
            }
            // The line is found with the text laid out as if the picture took no room: the
            // lines before the one the room then begins with stay as they are.
            const QRectF region = dl->frameBoundingRect(frame);
            {
                Entry &e = m_entries[frame];
                e.frame = frame;
                e.pictureId = pic->id;
                e.size = QSizeF(0, 0);
                e.sized = true;
                e.known = false;
            }
            frame->setLayoutData(nullptr);
            const QPair<int, int> range = rangeOf(region.top(), region.bottom(), anchor);
            ++m_layoutChanges;
            doc->markContentsDirty(range.first, range.second);
            const Geometry clean = geometry(*pic, anchor);
            const int at = clean.valid ? alignedAnchor(*pic, anchor, clean) : -1;
            if (at < 0 || at == anchor || at == anchor + 1) {
                // It stays: its room as before.
                m_entries[frame].sized = false;
                frame->setLayoutData(nullptr);
                doc->markContentsDirty(range.first, range.second);
                settleFloats(QRectF(), {frame});
                const Geometry now = geometry(*pic, anchor);
                Entry &e = m_entries[frame];
                e.steady = now.valid;
                e.steadyRoom = now.room;
                e.steadyTop = dl->frameBoundingRect(frame).top();
                continue;
            }
            source = anchor;
            target = at;
            break;
        }
        if (source < 0)
            break;
        {
            // The float begins at the line of the target: its room is known before the
            // layout asks for it.
            const QTextBlock block = doc->findBlock(target);
            const QTextLine line =
                block.layout() ? block.layout()->lineForTextPosition(target - block.position()) : QTextLine();
            if (const wp::WPPicture *pic = pictureAt(source); pic && line.isValid())
                m_expectedTop.insert(pic->id, dl->blockBoundingRect(block).top() + line.y());
        }
        moveAnchor(source, target);
        // The moved picture's new character takes its place among the candidates.
        if (QTextFrame *now = floatOf(target <= source ? target : target - 1))
            candidates.append(now);
        moved = true;
    }
    return moved;
}

void TWPPlacedPictures::realign(int from, int to)
{
    realignWithin(from, to, true);
}

void TWPPlacedPictures::finishAlignment()
{
    if (m_pendingFrom < 0 || m_realigning || !ready() || text()->isRedoAvailable())
        return;
    m_pendingTimer.stop();
    const int from = m_pendingFrom;
    m_pendingFrom = -1;
    realignWithin(from, -1, false);
}

int TWPPlacedPictures::shownHorizon() const
{
    if (!m_model->isPaged() || m_shownBottom < 0)
        return std::numeric_limits<int>::max();
    // The page after the lowest one drawn as well: typing at a page's end brings it into view.
    const int page = pageOf(m_shownBottom) + 1;
    if (page >= m_model->pageCount())
        return std::numeric_limits<int>::max();
    const int at = pageTextEnd(page);
    return at < 0 ? std::numeric_limits<int>::max() : at;
}

void TWPPlacedPictures::alignWaiting()
{
    if (m_pendingFrom < 0 || m_realigning)
        return;
    if (!ready()) {
        m_pendingTimer.start(PendingPause);
        return;
    }
    QTextDocument *doc = text();
    // Moving an anchor now would drop the undone steps: the pictures wait for the next change.
    if (doc->isRedoAvailable())
        return;
    const int first = doc->findBlock(std::min(m_pendingFrom, doc->characterCount() - 1)).position();
    const QList<QTextFrame *> candidates = realignCandidates(first, doc->characterCount());
    // The first picture that stands away from its line, and the others of its page.
    int windowFrom = -1, windowTo = -1;
    for (QTextFrame *frame : candidates) {
        const int anchor = frame->firstPosition() - 1;
        const wp::WPPicture *pic = pictureAt(anchor);
        if (!floating(frame) || !pic || !pic->makesRoom())
            continue;
        const Geometry g = geometry(*pic, anchor);
        if (!g.valid || g.inCell || looksAligned(frame, *pic, anchor, g, false))
            continue;
        windowFrom = anchor;
        const int page = std::max(g.page, pageOf(g.lineTop));
        const int end = m_model->isPaged() ? pageTextEnd(page) : -1;
        windowTo = std::max(anchor + 1, end + 1);
        break;
    }
    if (windowFrom < 0) {
        m_pendingFrom = -1;
        return;
    }
    const bool quiet = !doc->isModified() && !doc->isUndoAvailable();
    m_realigning = true;
    m_movedFrom = std::numeric_limits<int>::max();
    m_movedTo = -1;
    if (alignAnchors(candidates, windowFrom, windowTo)) {
        // The floats of this page; the later ones are looked at in their own step.
        settleMoves(
            [&] {
            QList<QTextFrame *> window;
            collectFloats(doc->rootFrame(), windowFrom, windowTo, window);
            if (!window.isEmpty())
                settleFloats(QRectF(), window);
            },
            windowTo);
        if (quiet) {
            doc->clearUndoRedoStacks();
            doc->setModified(false);
        }
    }
    m_realigning = false;
    // A move leaves the text positions after both of its ends as they were.
    m_pendingFrom = windowTo;
    m_pendingTimer.start(0);
}

void TWPPlacedPictures::realignWithin(int from, int to, bool waitBeyondShown)
{
    if (m_realigning || !ready())
        return;
    QTextDocument *doc = text();
    const bool quiet = !doc->isModified() && !doc->isUndoAvailable();
    if (m_drawnBottom >= 0) {
        m_shownBottom = m_drawnBottom;
        m_drawnBottom = -1;
    }
    // A load lays out and aligns all at once; so does a text not shown in pages.
    const int horizon = waitBeyondShown && !quiet ? shownHorizon() : std::numeric_limits<int>::max();
    m_realigning = true;
    const int first = doc->findBlock(std::max(0, from)).position();
    const QTextBlock lastBlock = doc->findBlock(to < 0 ? doc->characterCount() - 1 : to);
    const int last = lastBlock.isValid() ? lastBlock.position() + lastBlock.length() : doc->characterCount();
    m_movedFrom = std::numeric_limits<int>::max();
    m_movedTo = -1;
    if (doc->isRedoAvailable()) {
        // An undone step puts anchors back where they were: nothing moves, but the lines the
        // floats narrowed before are laid out again.
        if (to >= 0 && !realignCandidates(first, last).isEmpty()) {
            m_movedFrom = first;
            m_movedTo = last - 1;
            relayoutMoved();
            settle();
        }
        m_realigning = false;
        return;
    }
    const QList<QTextFrame *> candidates = realignCandidates(first, last);
    // Pictures placed on the page after a change that moved their lines: each move of an anchor
    // lays the text after it out again, so that many of them would cost as many layouts of the
    // rest of the text. The text from the first of them on is laid out anew in pieces instead,
    // and each piece's pictures find their lines before the next piece is laid out: a move
    // then lays out the text up to the end of its piece only.
    int misplaced = 0, restart = -1, later = -1;
    for (QTextFrame *frame : candidates) {
        const int anchor = frame->firstPosition() - 1;
        if (anchor > horizon) {
            // Beyond the pages shown: left for later, looked at then.
            later = later < 0 ? anchor : std::min(later, anchor);
            continue;
        }
        const wp::WPPicture *pic = pictureAt(anchor);
        if (!floating(frame) || !pic || !pic->makesRoom() ||
            pic->verticalRelation() == wp::WPShapeInfo::ColumnOrParagraph)
            continue;
        const Geometry g = geometry(*pic, anchor);
        if (!g.valid || g.inCell || looksAligned(frame, *pic, anchor, g, false))
            continue;
        if (restart < 0 && m_model->isPaged())
            restart = std::max(0, pageTextStart(g.page));
        ++misplaced;
    }
    bool moved = false;
    constexpr int ManyMisplaced = 3;
    if (misplaced >= ManyMisplaced && restart >= 0) {
        moved = alignInPieces(doc->findBlock(restart).position());
        // The pieces run to the end of the text.
        if (m_pendingFrom < 0 || m_pendingFrom >= restart)
            later = m_pendingFrom = -1;
    } else {
        moved = alignAnchors(candidates, 0, horizon == std::numeric_limits<int>::max() ? horizon : horizon + 1);
        if (horizon == std::numeric_limits<int>::max() && m_pendingFrom >= first)
            m_pendingFrom = -1;
    }
    if (later >= 0) {
        m_pendingFrom = m_pendingFrom < 0 ? later : std::min(m_pendingFrom, later);
        m_pendingTimer.start(PendingPause);
    }
    if (moved) {
        // The layout narrows the lines beside a float as it stands when they are laid out and
        // leaves them so when the float goes elsewhere: the lines from the first moved anchor to
        // the end of the last one's page are laid out again with the floats as they stand now.
        settleMoves([this] { settle(); }, horizon == std::numeric_limits<int>::max() ? doc->characterCount() : horizon);
        if (quiet) {
            // Part of the load: nothing to undo, nothing changed.
            doc->clearUndoRedoStacks();
            doc->setModified(false);
        }
    }
    m_realigning = false;
}

void TWPPlacedPictures::relayoutMoved()
{
    if (m_movedTo < m_movedFrom)
        return;
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    int to = m_movedTo;
    if (m_model->isPaged()) {
        const int page = pageOf(dl->blockBoundingRect(doc->findBlock(m_movedTo)).top());
        to = std::max(to, pageTextEnd(page));
    }
    const QTextBlock last = doc->findBlock(to);
    const int start = doc->findBlock(m_movedFrom).position();
    const int end = last.isValid() ? last.position() + last.length() : doc->characterCount();
    relayout({{start, std::max(1, end - start)}});
}

void TWPPlacedPictures::settleMoves(const std::function<void()> &settleFloats, int upTo)
{
    QTextDocument *doc = m_data->textDocument();
    for (int pass = 0;; ++pass) {
        const int from = m_movedFrom, to = m_movedTo;
        relayoutMoved();
        settleFloats();
        // A move whose float the layout never asked about leaves no guess for a later one.
        m_expectedTop.clear();
        // Laid out again, an anchor found for the line beside its picture's top can end up at the
        // end of that line or of a line below it: its float then begins lower, and the lines
        // between run across the picture. Such an anchor goes to the start of the line beside
        // the picture's top.
        constexpr int Passes = 4;
        if (pass == Passes || to < from)
            return;
        QAbstractTextDocumentLayout *dl = doc->documentLayout();
        // Those after them too, up to upTo: a line that went to the next page moves its lines.
        QList<QTextFrame *> moved;
        collectFloats(doc->rootFrame(), from, std::max(to, upTo), moved);
        QList<QPair<int, int>> moves;
        for (QTextFrame *frame : std::as_const(moved)) {
            const int anchor = frame->firstPosition() - 1;
            const wp::WPPicture *pic = pictureAt(anchor);
            if (!pic || !pic->makesRoom())
                continue;
            const Geometry g = geometry(*pic, anchor);
            const QTextBlock block = doc->findBlock(anchor);
            if (!g.valid || g.inCell || !block.layout() || dl->frameBoundingRect(frame).top() <= g.room.top() + 0.5)
                continue;
            // Back from the line the float begins with to the one beside the picture's top.
            QTextBlock before = block;
            int index = anchorLine(block, anchor).lineNumber();
            qreal top = 0;
            bool found = false;
            for (int steps = 0; steps < 16; ++steps) {
                if (--index < 0) {
                    before = before.previous();
                    if (!before.isValid() || doc->frameAt(before.position()) != doc->frameAt(block.position()) ||
                        !before.layout() || before.layout()->lineCount() == 0)
                        break;
                    index = before.layout()->lineCount() - 1;
                }
                const QTextLine previous = before.layout()->lineAt(index);
                top = dl->blockBoundingRect(before).top() + previous.y();
                if (top <= g.room.top() + 0.5) {
                    found = g.room.top() < top + previous.height() - 0.5;
                    break;
                }
            }
            if (found && (!m_model->isPaged() || pageOf(top) == g.page))
                moves.append({anchor, before.position() + before.layout()->lineAt(index).textStart()});
        }
        m_movedFrom = std::numeric_limits<int>::max();
        m_movedTo = -1;
        if (moves.isEmpty())
            return;
        // The last first: a move shifts only the text between its two ends.
        for (auto it = moves.crbegin(); it != moves.crend(); ++it)
            moveAnchor(it->first, it->second);
    }
}

bool TWPPlacedPictures::alignInPieces(int start)
{
    QTextDocument *doc = m_data->textDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    // The text after start loses its lines; its floats stand nowhere until their lines are
    // laid out again. The layout then passes over paragraphs without lines at little cost.
    for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next())
        b.clearLayout();
    QList<QTextFrame *> later;
    collectFloats(doc->rootFrame(), start, doc->characterCount(), later);
    for (QTextFrame *frame : std::as_const(later)) {
        frame->setLayoutData(nullptr);
        auto it = m_entries.find(frame);
        if (it != m_entries.end())
            it->known = false;
    }
    ++m_layoutChanges;
    bool moved = false;
    constexpr int PieceBlocks = 200;
    int front = start;   // laid out up to here
    int aligned = start; // the pictures before here stand where they belong
    while (front < doc->characterCount()) {
        QTextBlock end = doc->findBlock(front);
        for (int i = 1; i < PieceBlocks && end.next().isValid(); ++i)
            end = end.next();
        const bool whole = !end.next().isValid();
        const int pieceEnd = end.position() + end.length();
        doc->markContentsDirty(front, pieceEnd - front);
        // The pictures of the pages this piece completed: the last page may go on in the next.
        int upTo = doc->characterCount();
        if (!whole && m_model->isPaged()) {
            const int page = pageOf(dl->blockBoundingRect(end).bottom() - 1);
            upTo = std::max(aligned, pageTextStart(page));
        }
        if (upTo > aligned) {
            QList<QTextFrame *> window;
            collectFloats(doc->rootFrame(), aligned, upTo - 1, window);
            moved |= alignAnchors(window, aligned, upTo);
            // Their rooms as their lines now ask, before the next piece is laid out.
            QList<QTextFrame *> done;
            collectFloats(doc->rootFrame(), aligned, upTo - 1, done);
            if (!done.isEmpty())
                settleFloats(QRectF(), done);
            aligned = upTo;
        }
        front = pieceEnd;
    }
    return moved;
}

bool TWPPlacedPictures::moveTo(int anchor, const QPointF &topLeft, int *anchorAfter)
{
    if (anchorAfter)
        *anchorAfter = anchor;
    const wp::WPPicture *pic = pictureAt(anchor);
    if (!pic || pic->position == wp::wpotChar)
        return false;
    wp::WPPicture origin = *pic;
    origin.offsetXTwips = origin.offsetYTwips = 0;
    const Geometry g = geometry(origin, anchor);
    if (!g.valid)
        return false;
    Placement after;
    after.position = pic->position;
    after.wrap = pic->wrap;
    after.underText = pic->underText;
    after.offsetXTwips = wp::pixelsToTwips(topLeft.x() - g.rect.left());
    after.offsetYTwips = wp::pixelsToTwips(topLeft.y() - g.rect.top());
    after.shape = pic->shape;
    if (after.offsetXTwips == pic->offsetXTwips && after.offsetYTwips == pic->offsetYTwips)
        return false;
    const int id = pic->id;
    if (!change(anchor, after))
        return false;
    if (anchorAfter)
        *anchorAfter = anchorOf(id, anchor);
    return true;
}

#include "WPPlacedPictures.moc"
