/*
 * Presents a rich text editor to screen readers as plain text with offsets, answers queries and
 * edits on it, and sends notices when text, caret, selection or file name change. Document
 * positions and accessible offsets differ, because the marks of tables take a position but show no
 * character. TWPAccessibleText converts between the two; it is a snapshot, built anew for a call
 * and not kept. TWPRichTextAccessible uses it to turn offsets into cursor and layout positions and
 * back. TWPAccessibleNotifier follows the document and its text control, and keeps a copy of the
 * text near the caret, since Qt reports a removal only once the text is gone.
 */
#include "WPRichTextAccessible.h"

#include "SlotGuard.h"
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QMetaMethod>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// The marks of the frames (tables) that stand as a paragraph of their own, in document order:
// a frame's mark is the character just before its first position.
void collectFrameMarks(const QTextDocument *doc, const QTextFrame *frame, QList<int> &marks)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (const QTextFrame *child : children) {
        const int mark = child->firstPosition() - 1;
        const QTextBlock block = doc->findBlock(mark);
        // A mark that also ends a paragraph with text stays out of the list and reads as that
        // paragraph's newline: after "abc" at positions 0 to 2 the mark is 3, but its block starts
        // at 0 and has length 4.
        if (mark >= 0 && block.position() == mark && block.length() == 1)
            marks.append(mark);
        // A frame's own mark goes in before those nested in it, which lie further on. The list
        // must be ascending for the binary searches and the early break in positionOf.
        collectFrameMarks(doc, child, marks);
    }
}

// The text around the caret kept to tell what a change removes, at most this many positions.
constexpr int MaxNearText = 1 << 16;

} // namespace

// ---------------------------------------------------------------------------
// The accessible text of a document

TWPAccessibleText::TWPAccessibleText(const QTextDocument *doc)
    : m_doc(doc), m_end(std::max(0, doc->characterCount() - 1))
{
    // Marks and end are taken once, here. An edit of the document makes both stale, so offsets
    // must be converted before the edit.
    collectFrameMarks(doc, doc->rootFrame(), m_hidden);
}

bool TWPAccessibleText::hidden(int position) const
{
    return std::binary_search(m_hidden.cbegin(), m_hidden.cend(), position);
}

// The final paragraph end has no character, so its offset equals the number of characters. Valid
// caret offsets run from 0 up to and including this value.
int TWPAccessibleText::length() const
{
    return offsetOf(m_end);
}

// Takes off the marks strictly before the position. With one mark at 5, position 4 gives 4, while
// 5 and 6 both give 5: a mark shares the offset of what follows it.
int TWPAccessibleText::offsetOf(int position) const
{
    position = std::clamp(position, 0, m_end);
    return position - int(std::lower_bound(m_hidden.cbegin(), m_hidden.cend(), position) - m_hidden.cbegin());
}

// The inverse of offsetOf, landing past a mark and not on it. Each mark is compared with the
// position already moved on, so neighbouring marks are skipped together: with marks at 5 and 6,
// offset 4 stays 4 and offset 5 becomes 7.
int TWPAccessibleText::positionOf(int offset) const
{
    int position = std::max(0, offset);
    for (const int mark : m_hidden) {
        if (mark > position)
            break;
        ++position;
    }
    return std::min(position, m_end);
}

// Index i of the result is position block.position() + i. The paragraph end counts as a newline
// except in the last paragraph, so an empty result means an empty last paragraph.
QString TWPAccessibleText::blockText(const QTextBlock &block) const
{
    QString text = block.text();
    text.replace(QChar::LineSeparator, u'\n');
    if (block.position() + block.length() - 1 < m_end)
        text += u'\n';
    return text;
}

// Gives one character per position, with NoCharacter for marks and for the document's final end,
// so an index into the result plus fromPosition is a document position. The notifier's kept text
// depends on this; text() drops the placeholders.
QString TWPAccessibleText::rawText(int fromPosition, int toPosition) const
{
    QString out;
    if (toPosition <= fromPosition)
        return out;
    out.reserve(toPosition - fromPosition);
    for (QTextBlock b = m_doc->findBlock(fromPosition); b.isValid() && b.position() < toPosition; b = b.next()) {
        QString text = b.text();
        text.replace(QChar::LineSeparator, u'\n');
        const int end = b.position() + b.length() - 1;
        text += end == m_end || hidden(end) ? NoCharacter : QChar(u'\n');
        // The bounds become indexes within the paragraph. For a paragraph at 10 with length 6 and
        // a request for 12 to 40, from is 2 and to is 6, which takes in the character for the
        // paragraph end.
        const int from = std::max(fromPosition, b.position()) - b.position();
        const int to = std::min(toPosition, b.position() + b.length()) - b.position();
        out += QStringView(text).mid(from, to - from);
    }
    return out;
}

QString TWPAccessibleText::text(int fromPosition, int toPosition) const
{
    return rawText(fromPosition, toPosition).remove(NoCharacter);
}

// Returns a half-open range of document positions, not offsets. Except for NoBoundary the search
// stays within one paragraph, so a word, sentence or line does not run across a paragraph end.
QPair<int, int> TWPAccessibleText::itemAt(int position, QAccessible::TextBoundaryType type) const
{
    if (type == QAccessible::NoBoundary)
        return {0, m_end};
    const QTextBlock block = m_doc->findBlock(position);
    const int start = block.position();
    const QString text = blockText(block);
    if (text.isEmpty())
        return {start, start};
    int at = position - start;
    if (at >= text.size()) {
        // The end of the document: no character, but the last word, line or paragraph.
        if (type == QAccessible::CharBoundary)
            return {position, position};
        at = int(text.size()) - 1;
    }
    switch (type) {
    case QAccessible::ParagraphBoundary: return {start, start + int(text.size())};
    case QAccessible::LineBoundary: {
        // Lines as laid out; the last one takes the paragraph's newline.
        m_doc->documentLayout()->blockBoundingRect(block);
        // The call above is made for its side effect: Qt lays documents out lazily, and asking for
        // the rectangle brings the lines of this paragraph up to date.
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() <= 1)
            return {start, start + int(text.size())};
        QTextLine line = layout->lineForTextPosition(at);
        if (!line.isValid())
            line = layout->lineAt(layout->lineCount() - 1);
        // A line reaches to the start of the next, so blanks at a wrap belong to the line before
        // it. With lines starting at 0 and 12 in a text of 20, the items are 0 to 12 and 12 to 20.
        const int next = line.lineNumber() + 1;
        return {start + line.textStart(),
            start + (next < layout->lineCount() ? layout->lineAt(next).textStart() : int(text.size()))};
    }
    case QAccessible::WordBoundary: {
        // Words and the runs between them, as Qt's own text interfaces count them.
        const auto items = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(at);
        int from = at;
        // The finder also stops between punctuation and blanks; such stops are passed over unless
        // a word starts or ends there. In "ab, cd" position 3 goes back to 2 and on to 4, so ", "
        // is one item.
        if (!finder.isAtBoundary() || !(finder.boundaryReasons() & items)) {
            do
                from = int(finder.toPreviousBoundary());
            while (from > 0 && !(finder.boundaryReasons() & items));
        }
        finder.setPosition(at);
        // toNextBoundary gives -1 when there is nothing further. The loop ends on that too, and
        // the range then reaches to the end of the text.
        int to;
        do
            to = int(finder.toNextBoundary());
        while (to > 0 && to < text.size() && !(finder.boundaryReasons() & items));
        return {start + std::max(0, from), start + (to < 0 ? int(text.size()) : to)};
    }
    case QAccessible::CharBoundary:
    case QAccessible::SentenceBoundary:
    default: {
        // Types without a case of their own count as characters, meaning graphemes: a surrogate
        // pair or a letter with combining marks is one item, so an item can span several offsets.
        QTextBoundaryFinder finder(
            type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence : QTextBoundaryFinder::Grapheme,
            text);
        finder.setPosition(at);
        const int from = finder.isAtBoundary() ? at : int(finder.toPreviousBoundary());
        finder.setPosition(at);
        const int to = int(finder.toNextBoundary());
        return {start + std::max(0, from), start + (to < 0 ? int(text.size()) : to)};
    }
    }
}

// ---------------------------------------------------------------------------
// The accessible interface

namespace {

// One attribute of the IAccessible2 text attributes, the form Qt's bridges read.
QString attribute(const char *name, const QString &value)
{
    return QLatin1String(name) + u':' + value + u';';
}

QString rgb(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// attributes() joins fragments whose strings from here are equal. A format difference that is not
// written out here therefore does not split a run, and a new attribute makes runs finer.
QString attributesOf(const QTextCharFormat &format, const QTextBlock &block, const QFont &defaultFont)
{
    // What the format leaves unset comes from the document's default font, so text without a font
    // of its own still reports one.
    const QFont font = format.font().resolve(defaultFont);
    QString out;
    QString family = font.families().value(0, font.family());
    // Colon and semicolon delimit the attribute string, so a family name containing them would
    // break it apart.
    family.remove(u':').remove(u';');
    if (!family.isEmpty())
        out += attribute("font-family", family);
    // A font sized in pixels has a point size of -1; no size is reported then.
    if (font.pointSizeF() > 0)
        out += attribute("font-size", QString::number(font.pointSizeF()) + QLatin1String("pt"));
    out += attribute("font-weight", font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    out += attribute("font-style", font.style() == QFont::StyleItalic    ? QStringLiteral("italic")
                                   : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                                         : QStringLiteral("normal"));
    // An explicit underline style wins; a bare underline flag on the font counts as a single
    // underline.
    QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
    if (underline == QTextCharFormat::NoUnderline && font.underline())
        underline = QTextCharFormat::SingleUnderline;
    if (underline != QTextCharFormat::NoUnderline) {
        QString style = QStringLiteral("solid");
        switch (underline) {
        case QTextCharFormat::DashUnderline: style = QStringLiteral("dash"); break;
        case QTextCharFormat::DotLine: style = QStringLiteral("dotted"); break;
        case QTextCharFormat::DashDotLine: style = QStringLiteral("dot-dash"); break;
        case QTextCharFormat::DashDotDotLine: style = QStringLiteral("dot-dot-dash"); break;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline: style = QStringLiteral("wave"); break;
        default: break;
        }
        out += attribute("text-underline-style", style);
        out += attribute("text-underline-type", QStringLiteral("single"));
    }
    if (font.strikeOut())
        out += attribute("text-line-through-type", QStringLiteral("single"));
    // Text without a colour of its own is painted black.
    const QBrush foreground = format.foreground();
    out += attribute("color", rgb(foreground.style() != Qt::NoBrush ? foreground.color() : QColor(Qt::black)));
    const QBrush background = format.background();
    if (background.style() != Qt::NoBrush)
        out += attribute("background-color", rgb(background.color()));
    const QTextCharFormat::VerticalAlignment position = format.verticalAlignment();
    out += attribute("text-position", position == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                                      : position == QTextCharFormat::AlignSubScript ? QStringLiteral("sub")
                                                                                    : QStringLiteral("baseline"));
    // Left and right in a block format follow the text direction: in a right-to-left paragraph
    // AlignLeft comes out as right, unless AlignAbsolute is set.
    const Qt::Alignment align = QStyle::visualAlignment(block.textDirection(), block.blockFormat().alignment());
    out += attribute("text-align", align & Qt::AlignJustify   ? QStringLiteral("justify")
                                   : align & Qt::AlignHCenter ? QStringLiteral("center")
                                   : align & Qt::AlignRight   ? QStringLiteral("right")
                                                              : QStringLiteral("left"));
    return out;
}

} // namespace

// The role is the same for a read-only editor; state() tells the two apart.
TWPRichTextAccessible::TWPRichTextAccessible(TWPCustomRtfEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

// Tests the object itself and not the class name, so subclasses of the editor are served too. Null
// is the normal answer for other objects and lets Qt ask further factories.
QAccessibleInterface *TWPRichTextAccessible::factory(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    if (auto *edit = qobject_cast<TWPCustomRtfEdit *>(object))
        return new TWPRichTextAccessible(edit);
    return nullptr;
}

// The cast is unchecked; it holds because the constructor takes no other type of widget.
TWPCustomRtfEdit *TWPRichTextAccessible::edit() const
{
    return static_cast<TWPCustomRtfEdit *>(widget());
}

QTextDocument *TWPRichTextAccessible::document() const
{
    return edit()->document();
}

bool TWPRichTextAccessible::editable() const
{
    return !edit()->ReadOnly();
}

QString TWPRichTextAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        // A name set on the widget wins over the file name. fileNameChanged relies on this order
        // when it decides whether to send a notice.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? QFileInfo(edit()->LastFileName()).fileName() : name;
    }
    case QAccessible::Value: return text(0, characterCount());
    default: return QAccessibleWidget::text(t);
    }
}

// The value is the whole text, so setting it goes through replaceText: a read-only editor ignores
// it, and otherwise it is one undo step.
void TWPRichTextAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State TWPRichTextAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.editable = editable();
    s.readOnly = !editable();
    return s;
}

// The pointer leaves as void*, and with several base classes the text interfaces can lie at other
// addresses than this, so the casts must name the exact interface.
void *TWPRichTextAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// Both results stay -1 without a selection or for an index other than 0. The start is the lower
// end whichever way the user selected; cursorPosition tells on which side the caret is.
void TWPRichTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const QTextCursor c = edit()->textCursor();
    if (selectionIndex != 0 || !c.hasSelection())
        return;
    const TWPAccessibleText text(document());
    *startOffset = text.offsetOf(c.selectionStart());
    *endOffset = text.offsetOf(c.selectionEnd());
}

int TWPRichTextAccessible::selectionCount() const
{
    return edit()->textCursor().hasSelection() ? 1 : 0;
}

void TWPRichTextAccessible::addSelection(int startOffset, int endOffset)
{
    // The text has one selection: a new one takes the place of the old.
    setSelection(0, startOffset, endOffset);
}

void TWPRichTextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor c = edit()->textCursor();
    // The caret stays where it is; the anchor moves to it.
    c.clearSelection();
    edit()->setTextCursor(c);
}

// The start becomes the anchor and the end the caret, so an end below the start selects backwards.
// An end of -1 means the end of the text; positionOf brings other values into range.
void TWPRichTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const TWPAccessibleText text(document());
    if (endOffset == -1)
        endOffset = text.length();
    QTextCursor c(document());
    c.setPosition(text.positionOf(startOffset));
    c.setPosition(text.positionOf(endOffset), QTextCursor::KeepAnchor);
    edit()->setTextCursor(c);
}

int TWPRichTextAccessible::cursorPosition() const
{
    return TWPAccessibleText(document()).offsetOf(edit()->textCursor().position());
}

// The new cursor has its anchor at the caret, so moving the caret this way also drops the
// selection.
void TWPRichTextAccessible::setCursorPosition(int position)
{
    const TWPAccessibleText text(document());
    QTextCursor c(document());
    c.setPosition(text.positionOf(position == -1 ? text.length() : position));
    edit()->setTextCursor(c);
}

// Bounds are clamped, not refused. In a text of 10 characters, 7 to 3 becomes the empty range 7 to
// 7, and -5 to -1 becomes the whole text.
QString TWPRichTextAccessible::text(int startOffset, int endOffset) const
{
    const TWPAccessibleText text(document());
    const int length = text.length();
    if (endOffset == -1)
        endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
    return text.text(text.positionOf(startOffset), text.positionOf(endOffset));
}

int TWPRichTextAccessible::characterCount() const
{
    return TWPAccessibleText(document()).length();
}

// Wraps the position-based itemAt in offsets and leaves start and end untouched when it returns
// false. An offset equal to the length is refused for characters only, because the last word, line
// or paragraph still answers for a caret there.
bool TWPRichTextAccessible::itemAt(
    const TWPAccessibleText &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const int length = text.length();
    if (offset < 0 || offset > length || (type == QAccessible::CharBoundary && offset == length))
        return false;
    const QPair<int, int> item = text.itemAt(text.positionOf(offset), type);
    *start = text.offsetOf(item.first);
    *end = text.offsetOf(item.second);
    return true;
}

// In Qt's text interfaces -1 stands for the end of the text and -2 for the caret. Other negative
// values pass through and are refused by itemAt.
int TWPRichTextAccessible::resolvedOffset(const TWPAccessibleText &text, int offset) const
{
    if (offset == -2)
        return cursorPosition();
    if (offset == -1)
        return text.length();
    return offset;
}

QString TWPRichTextAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const TWPAccessibleText text(document());
    offset = resolvedOffset(text, offset);
    int start, end;
    if (!itemAt(text, offset, boundaryType, &start, &end))
        return QString();
    *startOffset = start;
    *endOffset = end;
    return text.text(text.positionOf(start), text.positionOf(end));
}

// Finds the item at the offset, then the one holding the character before its start. For words in
// "ab cd", offset 4 lies in 3 to 5, so offset 2 is asked next and gives the blank, 2 to 3.
// Characters step back directly, as the end of the text has no character item to start from.
QString TWPRichTextAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    if (boundaryType == QAccessible::NoBoundary)
        return QString();
    const TWPAccessibleText text(document());
    offset = resolvedOffset(text, offset);
    int start, end;
    if (boundaryType == QAccessible::CharBoundary) {
        if (offset <= 0 || !itemAt(text, offset - 1, boundaryType, &start, &end))
            return QString();
    } else {
        // The second call receives start - 1 by value before it writes to start. The caller's
        // outputs are set after both succeed, so a failure leaves them at -1.
        if (!itemAt(text, offset, boundaryType, &start, &end) || start <= 0 ||
            !itemAt(text, start - 1, boundaryType, &start, &end))
            return QString();
    }
    *startOffset = start;
    *endOffset = end;
    return text.text(text.positionOf(start), text.positionOf(end));
}

// An item's end is exclusive and so is also the offset of the next item. An item that reaches the
// end of the text has no follower, and the outputs stay -1.
QString TWPRichTextAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    if (boundaryType == QAccessible::NoBoundary)
        return QString();
    const TWPAccessibleText text(document());
    offset = resolvedOffset(text, offset);
    int start, end;
    if (!itemAt(text, offset, boundaryType, &start, &end) || end >= text.length() ||
        !itemAt(text, end, boundaryType, &start, &end))
        return QString();
    *startOffset = start;
    *endOffset = end;
    return text.text(text.positionOf(start), text.positionOf(end));
}

QRect TWPRichTextAccessible::characterRect(int offset) const
{
    // The end of the text counts too: there the caret stands after the last character.
    const TWPAccessibleText text(document());
    if (offset == -2)
        offset = cursorPosition();
    // Here -1 does not mean the end of the text; it gives an empty rectangle.
    if (offset < 0 || offset > text.length())
        return QRect();
    const int position = text.positionOf(offset);
    const QTextBlock block = document()->findBlock(position);
    const QRectF box = document()->documentLayout()->blockBoundingRect(block);
    if (!block.layout() || box.isNull())
        return QRect();
    // A text layout counts from the start of its paragraph, and its lines are placed relative to
    // the paragraph's box.
    const int at = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(at);
    if (!line.isValid())
        return QRect();
    const qreal x = line.cursorToX(at);
    // A paragraph end has no width of its own; it shows as a narrow box after the line.
    const qreal next = at < line.textStart() + line.textLength() ? line.cursorToX(at + 1) : x + line.height() / 4;
    // In right-to-left text the next caret position lies to the left, hence the smaller x and the
    // absolute distance: x 50 and next 42 give a box from 42 with width 8. The minimum of 1 keeps
    // a character without width from giving an empty box.
    const QRectF inDocument(
        box.left() + std::min(x, next), box.top() + line.y(), std::max<qreal>(1, std::abs(next - x)), line.height());
    const QRect inViewport = edit()->documentRectToViewport(inDocument);
    if (inViewport.isNull())
        return QRect();
    return QRect(edit()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

// A negative position from the editor is passed on as -1; offsetOf would clamp it to 0 and name
// the first character.
int TWPRichTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const int position = edit()->positionAtViewportPoint(edit()->viewport()->mapFromGlobal(point));
    return position < 0 ? -1 : TWPAccessibleText(document()).offsetOf(position);
}

// Brings the boxes of the first and last characters into view. The end is exclusive, hence the
// step back; for an empty range the start character alone counts.
void TWPRichTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    QRect area = characterRect(startIndex);
    if (area.isNull())
        return;
    const QRect last = characterRect(std::max(startIndex, endIndex - 1));
    if (!last.isNull())
        area |= last;
    // characterRect answers in screen coordinates and ensureVisible takes scene coordinates, so
    // the area goes back through the viewport.
    const QRect inViewport(edit()->viewport()->mapFromGlobal(area.topLeft()), area.size());
    edit()->ensureVisible(edit()->mapToScene(inViewport).boundingRect(), 16, 16);
}

QString TWPRichTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const TWPAccessibleText text(document());
    const int length = text.length();
    if (offset == -2)
        offset = cursorPosition();
    // The end of the text (where the caret may stand) has the attributes of the last character.
    if (offset == -1 || (offset == length && length > 0))
        offset = length - 1;
    // In an empty document offset 0 passes and is answered from the paragraph's own format, while
    // -1 stays -1 and yields nothing.
    if (offset < 0 || offset > length)
        return QString();
    const int position = text.positionOf(offset);
    const QTextBlock block = document()->findBlock(position);
    const QFont font = document()->defaultFont();
    // The runs of the paragraph: neighbouring fragments with the same attributes join; the
    // paragraph end goes with the last of them.
    struct Run
    {
        int start = 0;
        int end = 0;
        QString attributes;
    } run;
    bool haveRun = false;
    // True once the run of the position is complete.
    const auto add = [&](int from, int to, const QTextCharFormat &format) {
        // Other attributes close the current run. If it reaches past the position it is the
        // answer; if not, a new run starts. With plain 10 to 14, bold 14 to 18 and bold 18 to 20,
        // position 15 drops the first run and joins the others into 14 to 20.
        const QString attributes = attributesOf(format, block, font);
        if (haveRun && attributes == run.attributes) {
            run.end = to;
            return false;
        }
        if (haveRun && run.end > position)
            return true;
        run = {from, to, attributes};
        haveRun = true;
        return false;
    };
    // Serves an empty paragraph, which has no fragments; otherwise the loop leaves the format of
    // the last fragment visited here.
    QTextCharFormat last = block.charFormat();
    bool done = false;
    for (auto it = block.begin(); !done && !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        last = fragment.charFormat();
        done = add(fragment.position(), fragment.position() + fragment.length(), last);
    }
    // The paragraph end is one more position in the last format, so it lengthens the last run, or
    // forms the only run of an empty paragraph. Without it a query on the newline would get a run
    // that does not contain it.
    if (!done)
        add(block.position() + block.length() - 1, block.position() + block.length(), last);
    *startOffset = text.offsetOf(run.start);
    *endOffset = text.offsetOf(run.end);
    return run.attributes;
}

void TWPRichTextAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TWPRichTextAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

// Insertion and deletion end up here as well, with equal offsets or an empty text, so the
// read-only check, the meaning of -1 and the clamping are the same for all three.
void TWPRichTextAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (!editable())
        return;
    const TWPAccessibleText accessible(document());
    const int length = accessible.length();
    if (startOffset == -1)
        startOffset = length;
    if (endOffset == -1)
        endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
    // One undo step, in the attributes of the text before.
    QTextCursor c(document());
    // Within an edit block the document announces removal and insertion as one change, so the
    // notifier sees a single replacement.
    c.beginEditBlock();
    c.setPosition(accessible.positionOf(startOffset));
    c.setPosition(accessible.positionOf(endOffset), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // QTextCursor starts a new paragraph at each newline in the inserted text.
    c.insertText(text);
    c.endEditBlock();
}

// ---------------------------------------------------------------------------
// The notices to assistive technology

TWPAccessibleNotifier::TWPAccessibleNotifier(TWPCustomRtfEdit *edit, QGraphicsTextItem *body)
    : QObject(edit), m_edit(edit)
{
    // The static initialiser runs once per process, with the first editor, however many are
    // created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&TWPRichTextAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    connect(edit->document(), &QTextDocument::contentsChange, this,
        qn::guarded(this, &TWPAccessibleNotifier::contentsChange));
    // The caret and the selection move in the body item's text control, which is Qt's own and
    // not public: it is found among the item's children by its signals.
    const QList<QObject *> children = body->children();
    for (QObject *child : children) {
        const QMetaObject *meta = child->metaObject();
        const int caret = meta->indexOfSignal("cursorPositionChanged()");
        const int selection = meta->indexOfSignal("selectionChanged()");
        if (caret < 0 || selection < 0)
            continue;
        // Signals and slots are matched by name at run time: a renamed slot, or one no longer
        // declared as a slot, still compiles but is not connected.
        connect(
            child, meta->method(caret), this, staticMetaObject.method(staticMetaObject.indexOfSlot("caretMoved()")));
        connect(child, meta->method(selection), this,
            staticMetaObject.method(staticMetaObject.indexOfSlot("selectionMoved()")));
        break;
    }
}

// A connection by QMetaMethod takes no functor, so the guard is applied inside the slot and not at
// the connection as for contentsChange.
void TWPAccessibleNotifier::caretMoved()
{
    qn::guarded([this] { reportCaret(); })();
}

void TWPAccessibleNotifier::selectionMoved()
{
    qn::guarded([this] { reportSelection(); })();
}

// Needs a matching endReset, since changes, caret and selection go unreported until then. The
// state is a flag, not a counter: the first endReset ends nested resets too. The length is read
// now because the old text will be gone; -1 records that accessibility was inactive.
void TWPAccessibleNotifier::beginReset()
{
    m_resetting = true;
    m_lengthBeforeReset = QAccessible::isActive() ? TWPAccessibleText(m_edit->document()).length() : -1;
}

void TWPAccessibleNotifier::endReset()
{
    // The flag must be cleared before reportCaret, which would otherwise return at once. The kept
    // text still describes the replaced document, so it is invalidated here and renewed by that
    // same call.
    m_resetting = false;
    m_nearCount = -1;
    if (!QAccessible::isActive())
        return;
    const QTextDocument *doc = m_edit->document();
    const QString inserted = TWPAccessibleText(doc).text(0, doc->characterCount());
    // What a load replaced is gone: as Qt's text edits do, blanks of its length stand for it.
    const QString removed(std::max(0, m_lengthBeforeReset), u' ');
    // An empty side makes this a plain insertion or removal. A length of -1 counts as nothing
    // removed, so a load begun while accessibility was inactive is told as an insertion.
    if (!removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextUpdateEvent event(m_edit, 0, removed, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(m_edit, 0, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(m_edit, 0, removed);
        QAccessible::updateAccessibility(&event);
    }
    reportCaret();
}

void TWPAccessibleNotifier::fileNameChanged()
{
    const QString name = QFileInfo(m_edit->LastFileName()).fileName();
    if (name == m_name)
        return;
    // Remembered even when no notice goes out, so the next comparison is with the current name.
    // The folder is not compared: the same file name elsewhere sends nothing.
    m_name = name;
    if (QAccessible::isActive() && m_edit->accessibleName().isEmpty()) {
        QAccessibleEvent event(m_edit, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TWPAccessibleNotifier::contentsChange(int from, int removed, int added)
{
    if (m_resetting)
        return;
    if (!QAccessible::isActive()) {
        // The kept text would miss this change, so it must not be used once accessibility becomes
        // active again.
        m_nearCount = -1;
        return;
    }
    const QTextDocument *doc = m_edit->document();
    const TWPAccessibleText text(doc);
    // Text before the change is untouched, so the marks before it are too, and this offset fits
    // the removed text as well as the inserted.
    const int offset = text.offsetOf(from);
    const QString inserted = text.text(from, from + added);
    // The removed text from what was kept around the caret before the change; where that does
    // not reach, blanks of its length stand for it, as in Qt's text edits.
    const int countBefore = doc->characterCount() - added + removed;
    // The count ties the kept text to the state just before this change: 11 positions now, 1 added
    // and 0 removed make 10, and a copy taken at any other count is not used. The copy must also
    // cover the whole removed range.
    QString removedText;
    // The blanks leave out the document's final end, which has no character: removing all 10 of 10
    // positions gives 9 blanks.
    if (m_nearCount == countBefore && from >= m_nearFrom && from + removed <= m_nearFrom + m_near.size())
        removedText = m_near.mid(from - m_nearFrom, removed).remove(TWPAccessibleText::NoCharacter);
    else
        removedText = QString(std::max(0, removed - (from + removed >= countBefore ? 1 : 0)), u' ');
    // Qt reports a format change as the same stretch removed and added, so equal strings tell it
    // from an edit. When both are empty no notice is sent.
    if (removedText == inserted) {
        // Only the format changed.
        if (!inserted.isEmpty()) {
            QAccessibleEvent event(m_edit, QAccessible::TextAttributeChanged);
            QAccessible::updateAccessibility(&event);
        }
    } else if (removedText.isEmpty()) {
        QAccessibleTextInsertEvent event(m_edit, offset, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(m_edit, offset, removedText);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(m_edit, offset, removedText, inserted);
        QAccessible::updateAccessibility(&event);
    }
    keepNearText();
}

void TWPAccessibleNotifier::reportCaret()
{
    if (m_resetting)
        return;
    if (!QAccessible::isActive()) {
        m_nearCount = -1;
        return;
    }
    const TWPAccessibleText text(m_edit->document());
    QAccessibleTextCursorEvent event(m_edit, text.offsetOf(m_edit->textCursor().position()));
    QAccessible::updateAccessibility(&event);
    // The caret may have reached other paragraphs, so the copy is renewed for the next removal
    // there.
    keepNearText();
}

void TWPAccessibleNotifier::reportSelection()
{
    if (m_resetting)
        return;
    if (!QAccessible::isActive()) {
        m_nearCount = -1;
        return;
    }
    const TWPAccessibleText text(m_edit->document());
    const QTextCursor c = m_edit->textCursor();
    QAccessibleTextSelectionEvent event(m_edit, text.offsetOf(c.selectionStart()), text.offsetOf(c.selectionEnd()));
    // The event takes the end of the selection as its caret by default; a selection made backwards
    // has the caret at its start.
    event.setCursorPosition(text.offsetOf(c.position()));
    QAccessible::updateAccessibility(&event);
    keepNearText();
}

void TWPAccessibleNotifier::keepNearText()
{
    // Invalid until the last line sets the count, so the early return for a long stretch leaves no
    // old copy in use; contentsChange then falls back to blanks.
    m_nearCount = -1;
    const QTextDocument *doc = m_edit->document();
    const QTextCursor c = m_edit->textCursor();
    // The paragraphs of the selection and two before (a table's mark is one of its own), one
    // after: what typing, Backspace, Delete and cutting remove.
    QTextBlock first = doc->findBlock(c.selectionStart());
    for (int i = 0; i < 2 && first.previous().isValid(); ++i)
        first = first.previous();
    QTextBlock last = doc->findBlock(c.selectionEnd());
    if (last.next().isValid())
        last = last.next();
    const int from = first.position();
    const int to = last.position() + last.length();
    if (to - from > MaxNearText)
        return;
    // Raw text keeps one character per position, which lets contentsChange index it directly: in a
    // copy from 100, a removal at 104 is read from index 4.
    m_near = TWPAccessibleText(doc).rawText(from, to);
    m_nearFrom = from;
    m_nearCount = doc->characterCount();
}
