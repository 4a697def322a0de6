/*
 * Works out, paragraph by paragraph, which stretches of a document show as hidden text or as
 * links, and keeps the result in the paragraphs' layouts and visibility flags. Changes of the
 * document, the hiding switch, the link style or the link source end in applyAll, while edits and
 * a moved hot range go through applyRange for the paragraphs concerned. applyRange asks lookOf for
 * the wanted look, writes what differs and marks that span for a new layout. A separate copy of
 * the text gets the hidden look alone, through applyHiddenTo.
 */
#include "WPDisplayFormats.h"

#include "WPTypes.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// What a piece of a paragraph shows as.
enum class Look
{
    Own,
    Hidden,
    Link,
    HotLink
};

// The size hidden text is laid out at: with no spacing between its letters it takes no width,
// and its glyphs are too small to show even where a selection colours them.
constexpr qreal HiddenPointSize = 0.1;

// Both ranges are half-open, so ranges that merely touch do not overlap: 3..5 against 5..9 gives
// false because 5 > 5 fails.
bool overlaps(const QPair<int, int> &range, int start, int end)
{
    return range.first < end && range.second > start;
}

} // namespace

TWPDisplayFormats::TWPDisplayFormats(QObject *parent) : QObject(parent) {}

void TWPDisplayFormats::setDocument(QTextDocument *doc)
{
    if (m_doc == doc)
        return;
    // Otherwise edits of the old text would still arrive at contentsChange, and their positions
    // would be applied to the new one.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    // The cursor belongs to the old document, so its positions mean nothing in the new one.
    m_hot = QTextCursor();
    if (!m_doc)
        return;
    // The layout of a changed paragraph follows this signal, so that it is laid out with the
    // display formats set here.
    connect(m_doc, &QTextDocument::contentsChange, this, &TWPDisplayFormats::contentsChange);
    applyAll();
}

void TWPDisplayFormats::setHideHiddenText(bool on)
{
    if (m_hideHidden == on)
        return;
    m_hideHidden = on;
    applyAll();
}

void TWPDisplayFormats::setLinkStyle(const TWPTextStyleAttr &style)
{
    if (m_link == style)
        return;
    m_link = style;
    applyAll();
}

void TWPDisplayFormats::setLinkSource(LinkSource source)
{
    m_linkSource = std::move(source);
    // Function objects cannot be compared with each other, so there is no early return here as in
    // the other setters.
    applyAll();
}

QPair<int, int> TWPDisplayFormats::hotRange() const
{
    // The cursor moves with edits, so when the link's text is deleted its selection collapses and
    // the range reads as none.
    if (m_hot.isNull() || !m_hot.hasSelection())
        return {-1, -1};
    return {m_hot.selectionStart(), m_hot.selectionEnd()};
}

void TWPDisplayFormats::setHotRange(int start, int end)
{
    if (!m_doc)
        return;
    // The count includes the final paragraph end: "abc" counts 4 and its last cursor position is
    // 3. A range reaching past that is taken as none, not shortened.
    const int last = m_doc->characterCount() - 1;
    const QPair<int, int> hot =
        start < 0 || end <= start || end > last ? QPair<int, int>(-1, -1) : QPair<int, int>(start, end);
    const QPair<int, int> old = hotRange();
    if (hot == old)
        return;
    if (hot.first < 0) {
        m_hot = QTextCursor();
    } else {
        // The first position sets the anchor and the second extends the selection from it;
        // hotRange reads the two ends back.
        m_hot = QTextCursor(m_doc);
        m_hot.setPosition(hot.first);
        m_hot.setPosition(hot.second, QTextCursor::KeepAnchor);
    }
    // m_hot is already replaced here, so applying the old range takes the hot look away and
    // applying the new one adds it. The call stands before "|| any" so that a change in the old
    // range cannot skip the new one.
    bool any = false;
    for (const QPair<int, int> &r : {old, hot})
        if (r.first >= 0)
            any = applyRange(r.first, r.second, true) || any;
    if (any)
        emit changed();
}

bool TWPDisplayFormats::linkRangeAt(int position, int *start, int *end) const
{
    if (!m_doc || position < 0)
        return false;
    // Ranges from the link source come before anchors, and where they overlap the one that starts
    // first wins. The outputs are written just when the result is true.
    for (const QPair<int, int> &r : sortedLinks())
        if (position >= r.first && position < r.second) {
            *start = r.first;
            *end = r.second;
            return true;
        }
    // An anchor: the fragments of the paragraph around the position with the same target.
    const QTextBlock block = m_doc->findBlock(position);
    QList<QTextFragment> fragments;
    int at = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(position) && position < f.position() + f.length())
            at = int(fragments.size());
        fragments.append(f);
    }
    if (at < 0 || !fragments[at].charFormat().isAnchor())
        return false;
    const QString href = fragments[at].charFormat().anchorHref();
    // A fragment has a single format, so a link that is partly bold spans several. With fragments
    // 10..14 and 14..18 of the same target, a position of 15 walks back to the first one and gives
    // 10..18.
    auto same = [&](int i) {
        const QTextCharFormat f = fragments[i].charFormat();
        return f.isAnchor() && f.anchorHref() == href;
    };
    int first = at, last = at;
    while (first > 0 && same(first - 1))
        --first;
    while (last + 1 < fragments.size() && same(last + 1))
        ++last;
    *start = fragments[first].position();
    *end = fragments[last].position() + fragments[last].length();
    return true;
}

bool TWPDisplayFormats::hides(const QTextCharFormat &format) const
{
    return m_hideHidden && format.boolProperty(wp::CharHidden);
}

bool TWPDisplayFormats::isHiddenAt(int position) const
{
    if (!m_doc || position < 0 || position >= m_doc->characterCount())
        return false;
    const QTextBlock block = m_doc->findBlock(position);
    if (!block.isValid())
        return false;
    // In a paragraph left out of the layout, its end counts as hidden too.
    if (!block.isVisible())
        return true;
    if (!m_hideHidden || position >= block.position() + block.length() - 1)
        return false; // the end of a paragraph that is shown
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length())
            return hides(f.charFormat());
    }
    return false;
}

QTextCharFormat TWPDisplayFormats::hiddenFormat() const
{
    // These formats are laid over the text's own, and a property not set here keeps the text's
    // value; that is why underline, strike-out and overline are switched off explicitly.
    QTextCharFormat f;
    // Without the percentage type the 0 would be an absolute extra spacing, which leaves the
    // letters at their normal width.
    f.setFontLetterSpacingType(QFont::PercentageSpacing);
    f.setFontLetterSpacing(0);
    f.setFontWordSpacing(0);
    f.setFontPointSize(HiddenPointSize);
    f.setForeground(QColor(Qt::transparent));
    f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    f.setFontStrikeOut(false);
    f.setFontOverline(false);
    return f;
}

QTextCharFormat TWPDisplayFormats::linkFormat(bool hot) const
{
    QTextCharFormat f;
    // While the hot style is inactive, a hot link takes the normal link style below. An active one
    // is underlined whatever Underline says, and without a valid hot colour it shows the text's
    // own colour, not TextColor.
    if (hot && m_link.HotStyleIsActive) {
        if (m_link.HotTextColor.isValid())
            f.setForeground(m_link.HotTextColor);
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (m_link.HotUnderlineColor.isValid())
            f.setUnderlineColor(m_link.HotUnderlineColor);
        return f;
    }
    if (m_link.TextColor.isValid())
        f.setForeground(m_link.TextColor);
    if (m_link.Underline) {
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (m_link.UseUnderlineColor && m_link.UnderlineColor.isValid())
            f.setUnderlineColor(m_link.UnderlineColor);
    }
    return f;
}

// Gives the source's links without empty or reversed ranges, ordered by start and then by end. The
// binary search in lookOf relies on this order.
QList<QPair<int, int>> TWPDisplayFormats::sortedLinks() const
{
    QList<QPair<int, int>> links = m_linkSource && m_doc ? m_linkSource(m_doc) : QList<QPair<int, int>>();
    links.removeIf([](const QPair<int, int> &r) { return r.second <= r.first; });
    std::sort(links.begin(), links.end());
    return links;
}

// Cuts the paragraph at the edges of fragments, links and the hot range, so that each piece
// between two cuts has one look, and joins neighbours of the same look. Ranges in the result count
// from the paragraph's start: for a paragraph at 100 with 10 characters and a link at 103..107 the
// cuts are 100, 103, 107 and 110, and the one range starts at 3 with length 4.
TWPDisplayFormats::BlockLook TWPDisplayFormats::lookOf(
    const QTextBlock &block, const QList<QPair<int, int>> &links, bool linkLooks) const
{
    BlockLook look;
    const int start = block.position();
    const int end = start + block.length() - 1; // the paragraph's end is not one of its characters
    // An empty paragraph has length 1, just its end, and so stays visible even while hidden text
    // is hidden.
    if (end <= start)
        return look;
    // A link style that sets nothing makes links look like plain text, so they need no search.
    const bool styled = linkLooks && (!linkFormat(false).isEmpty() || !linkFormat(true).isEmpty());
    // Most paragraphs hold nothing to show otherwise: they are done without cutting them up.
    QList<QPair<int, int>> blockLinks;
    if (styled) {
        auto it = std::lower_bound(links.cbegin(), links.cend(), start,
            [](const QPair<int, int> &r, int position) { return r.first < position; });
        if (it != links.cbegin())
            --it; // one that starts before the paragraph may reach into it
        for (; it != links.cend() && it->first < end; ++it)
            if (overlaps(*it, start, end))
                blockLinks.append(*it);
    }
    struct Piece
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    bool special = !blockLinks.isEmpty();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        pieces.append({f.position(), f.position() + f.length(), cf});
        special = special || hides(cf) || (styled && cf.isAnchor());
    }
    // The default look has no formats and is visible, which lets applyRange clear what an earlier
    // state left on the paragraph.
    if (!special)
        return look;

    QList<int> cuts;
    for (const Piece &p : std::as_const(pieces))
        cuts << p.start << p.end;
    // A link may reach beyond the paragraph: 95..104 in a paragraph 100..110 gives the cuts 100
    // and 104.
    for (const QPair<int, int> &r : std::as_const(blockLinks))
        cuts << std::clamp(r.first, start, end) << std::clamp(r.second, start, end);
    const QPair<int, int> hotLink = hotRange();
    const bool hot = styled && hotLink.first >= 0 && overlaps(hotLink, start, end);
    if (hot)
        cuts << std::clamp(hotLink.first, start, end) << std::clamp(hotLink.second, start, end);
    std::sort(cuts.begin(), cuts.end());
    // Equal cuts would make pieces of no length.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    bool allHidden = true;
    Look last = Look::Own;
    int piece = 0;
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const int from = cuts[i], to = cuts[i + 1];
        // Cuts and fragments both ascend, so the index just moves forward. As fragment edges are
        // cuts themselves, from..to lies within one fragment.
        while (piece + 1 < pieces.size() && pieces[piece].end <= from)
            ++piece;
        const QTextCharFormat &cf = pieces[piece].format;
        Look kind = Look::Own;
        // Hidden is tested before link, so a hidden link stays out of sight.
        if (hides(cf)) {
            kind = Look::Hidden;
        } else {
            allHidden = false;
            const bool link =
                styled &&
                (cf.isAnchor() || std::any_of(blockLinks.cbegin(), blockLinks.cend(),
                                      [&](const QPair<int, int> &r) { return from >= r.first && from < r.second; }));
            // The hot range colours just those pieces that are links; other text within it keeps
            // its own look.
            if (link)
                kind = hot && from >= hotLink.first && from < hotLink.second ? Look::HotLink : Look::Link;
        }
        if (kind == Look::Own) {
            last = kind;
            continue;
        }
        // Two link pieces 103..105 and 105..107 of a paragraph at 100 meet here: the last range,
        // start 3 and length 2, ends at 5, which equals 105 - 100, so it grows to length 4.
        if (kind == last && !look.formats.isEmpty() &&
            look.formats.last().start + look.formats.last().length == from - start) {
            look.formats.last().length += to - from;
            continue;
        }
        last = kind;
        QTextLayout::FormatRange range;
        range.start = from - start;
        range.length = to - from;
        range.format = kind == Look::Hidden ? hiddenFormat() : linkFormat(kind == Look::HotLink);
        // With just the hot style set, a link that is not hot has an empty format and needs no
        // range.
        if (!range.format.isEmpty())
            look.formats.append(range);
    }
    look.visible = !allHidden;
    return look;
}

bool TWPDisplayFormats::applyRange(int from, int to, bool markDirty)
{
    if (!m_doc)
        return false;
    // Fetched once for the whole run, since the source delivers the links of the entire text.
    const QList<QPair<int, int>> links = sortedLinks();
    QTextBlock block = m_doc->findBlock(std::max(0, from));
    // applyAll passes the character count, one past the last position. Unclipped, no block would
    // be found there, and the loop could not stop at it.
    const QTextBlock last = m_doc->findBlock(std::clamp(to, 0, std::max(0, m_doc->characterCount() - 1)));
    int dirtyFrom = -1, dirtyTo = -1;
    for (; block.isValid(); block = block.next()) {
        const BlockLook look = lookOf(block, links, true);
        QTextLayout *layout = block.layout();
        bool different = false;
        // Comparing first keeps paragraphs that already look right from being written and laid out
        // again.
        if (layout && layout->formats() != look.formats) {
            layout->setFormats(look.formats);
            different = true;
        }
        if (block.isVisible() != look.visible) {
            block.setVisible(look.visible);
            different = true;
        }
        if (different) {
            if (dirtyFrom < 0)
                dirtyFrom = block.position();
            // The dirty span runs from the first changed paragraph to the end of the last one,
            // including unchanged ones between them.
            dirtyTo = block.position() + block.length();
        }
        if (block == last)
            break;
    }
    if (dirtyFrom < 0)
        return false;
    if (markDirty)
        m_doc->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
    return true;
}

// The removed count is not needed: after a pure deletion added is 0, and applyRange still handles
// the whole paragraph that holds from.
void TWPDisplayFormats::contentsChange(int from, int, int added)
{
    // Within this signal the marked paragraphs join the change the layout is about to follow.
    applyRange(from, from + added, true);
}

void TWPDisplayFormats::applyAll()
{
    if (m_doc && applyRange(0, m_doc->characterCount(), true))
        emit changed();
}

// Uses this object's hiding switch on another text. It passes no links and turns link looks off,
// so the hot range, whose positions belong to m_doc, has no effect on the copy.
void TWPDisplayFormats::applyHiddenTo(QTextDocument *text) const
{
    if (!text || !m_hideHidden)
        return;
    bool any = false;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const BlockLook look = lookOf(block, {}, false);
        // Paragraphs with nothing hidden are passed over, so formats they already carry stay.
        if (look.formats.isEmpty() && look.visible)
            continue;
        block.layout()->setFormats(look.formats);
        block.setVisible(look.visible);
        any = true;
    }
    if (any)
        text->markContentsDirty(0, text->characterCount());
}
