// HTML writer base: walks the paragraph view and writes HTML. Derived writers change
// the output through the hooks (header, style sheet, paragraph start and end, column
// spans) and register themselves with the format registry.
#pragma once

#include "WPFormats.h"
#include "WPParagraphView.h"

#include <QStack>

class QTextList;

namespace wp {

class WPHTMLWriter : public WPTextWriter
{
public:
    explicit WPHTMLWriter(WPDocument *document);
    static QString className() { return QStringLiteral("WPHTMLWriter"); }
    static bool UseForFormatName(const QString &name);
    bool write(QIODevice *device) override;

protected:
    virtual void WriteHeader();
    virtual bool NeedStyleSheet();
    virtual void WriteStyleSheet();
    virtual bool WriteParagraphStart(const WPParNode &par, TWPParagraphType type);
    virtual bool WriteParagraphEnd(const WPParNode &par, TWPParagraphType type);
    // Column span of a cell: merged cells that follow it plus itself, or -1 when the
    // cell is not a table cell or is itself merged. A span > 0 is written.
    virtual void CalcColSpan(const WPParNode &cell, int &colSpan);

    void WriteString(const QString &text);
    static QString escape(const QString &text);
    // The document's default text attributes. The font name keeps no character that could
    // end a CSS rule or the style block it stands in.
    QString defaultFontName() const;
    double defaultFontSize() const;
    QColor defaultTextColor() const;
    // A font name as a CSS string: 'Times New Roman'.
    static QString cssFontFamily(const QString &name);

    QChar LastChar;

private:
    // A list the writer has opened and not yet closed; its last item is open too.
    struct OpenList
    {
        const QTextList *list;
        int level;
        bool ordered;
        int nextNumber; // the number the list's next item has to have to follow on
    };

    void node(const WPParNode &n);
    void paragraphText(const QTextBlock &block);
    QString charStyle(const QTextCharFormat &cf) const;
    // Before a paragraph of the body: closes the lists it does not continue and opens the
    // one it starts; true when it is written as a list item (<li>).
    bool listItemStart(const QTextBlock &block);
    void closeLists(int aboveLevel = -1);
    // The label of a list item as text, followed by a blank; nothing outside a list.
    void listLabel(const QTextBlock &block);
    // The type of an HTML ordered list ("1", "a", "A", "i", "I") that shows the item's
    // label as the document does; empty when none does.
    static QString orderedListType(const QTextBlock &block);

    QByteArray m_out;
    QList<QPair<QTextCursor, QString>> m_links;
    QList<OpenList> m_lists;
    bool m_listItem = false; // the paragraph being written is a list item
};

} // namespace wp
