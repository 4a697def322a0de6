// How the rich-text control shows kinds of text on top of the text's own formats, without a
// change of the document: hidden text takes no room and is not drawn, hyperlinks show in the
// control's link style and the link under the pointer in its hot style.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>

class QTextBlock;
class QTextDocument;

// How a kind of text is shown (the insertion point's text, hyperlinks, hidden text).
struct TWPTextStyleAttr
{
    bool Hidden = false; // insertion points: the field markers are not shown;
                         // hidden text: it is not shown
    QColor TextColor;    // invalid: the text's own colour
    bool Underline = false;
    bool UseUnderlineColor = false;
    QColor UnderlineColor;
    bool HotStyleIsActive = false; // a hyperlink under the pointer shows the hot colours
    QColor HotTextColor;
    QColor HotUnderlineColor;

    bool operator==(const TWPTextStyleAttr &) const = default;
};

// Keeps the display formats of one text as the additional formats of its paragraphs' layouts,
// which the document layout draws and measures by but which are no part of the document: they
// are not saved, copied or undone. Paragraphs are brought up to date as the text changes.
//
// Hidden text (wp::CharHidden), while it is hidden, is laid out without width and drawn in no
// colour; a paragraph whose every character is hidden is left out of the layout altogether.
class TWPDisplayFormats : public QObject
{
    Q_OBJECT

public:
    explicit TWPDisplayFormats(QObject *parent = nullptr);

    // The text; none lets go of it (formats already set stay with its paragraphs).
    QTextDocument *document() const { return m_doc; }
    void setDocument(QTextDocument *doc);

    bool hidesHiddenText() const { return m_hideHidden; }
    void setHideHiddenText(bool on);
    const TWPTextStyleAttr &linkStyle() const { return m_link; }
    void setLinkStyle(const TWPTextStyleAttr &style);

    // The ranges of the text's hyperlinks besides its anchor formats (hyperlink fields).
    using LinkSource = std::function<QList<QPair<int, int>>(const QTextDocument *text)>;
    void setLinkSource(LinkSource source);
    // The hyperlink shown in its hot style: start..end of the text, which follows edits of the
    // text; (-1, -1) for none.
    QPair<int, int> hotRange() const;
    void setHotRange(int start, int end);
    // The hyperlink range at a text position, when there is one there.
    bool linkRangeAt(int position, int *start, int *end) const;

    // Whether the character at a position is out of sight: hidden text while hidden text is
    // hidden, and every character of a paragraph left out.
    bool isHiddenAt(int position) const;
    // Whether a character format is of hidden text that is out of sight.
    bool hides(const QTextCharFormat &format) const;

    // Brings every paragraph up to date, e.g. after a load that was not followed paragraph by
    // paragraph.
    void applyAll();

    // Hidden text of another text (a copy made for drawing) laid out and drawn as in this one.
    void applyHiddenTo(QTextDocument *text) const;

signals:
    // Paragraphs were laid out anew for new display formats.
    void changed();

private:
    struct BlockLook
    {
        QList<QTextLayout::FormatRange> formats;
        bool visible = true;
    };
    // The display formats of a paragraph; linkLooks: with the link and hot styles.
    BlockLook lookOf(const QTextBlock &block, const QList<QPair<int, int>> &links, bool linkLooks) const;
    QList<QPair<int, int>> sortedLinks() const;
    // Brings the paragraphs from..to (positions) up to date; True when any changed.
    bool applyRange(int from, int to, bool markDirty);
    void contentsChange(int from, int removed, int added);
    QTextCharFormat hiddenFormat() const;
    QTextCharFormat linkFormat(bool hot) const;

    QPointer<QTextDocument> m_doc;
    bool m_hideHidden = false;
    TWPTextStyleAttr m_link;
    LinkSource m_linkSource;
    QTextCursor m_hot; // its selection
};
