#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextFormat>

#include "WPDisplayFormats.h"
#include "WPTypes.h"

#include <QAbstractTextDocumentLayout>

#include <functional>

class QPainter;
class QTextBlock;
class QTextLine;
class QPagedPaintDevice;
class QPrinter;
#include <QTextDocument>

// Page size and margins of a document, in twips (1/1440 inch).
struct TWPPageHeader
{
    int PageWidth = 11906;
    int PageHeight = 16838;
    int LeftMargin = 1440;
    int TopMargin = 1440;
    int RightMargin = 1440;
    int BottomMargin = 1440;
    int DefaultLeftMargin = 1440;
    int DefaultTopMargin = 1440;
    int DefaultRightMargin = 1440;
    int DefaultBottomMargin = 1440;
    // Distance of the header's top from the paper's top edge and of the footer's bottom
    // from the paper's bottom edge.
    int MarginHeader = 720;
    int MarginFooter = 720;

    bool operator==(const TWPPageHeader &) const = default;
};

// Which pages a header or footer text is printed on.
enum class TWPPagePropertyRange
{
    wpraOnAllPages,
    wpraOnFirstPage,
    wpraOnOddPages,
    wpraOnEvenPages
};

enum class TWPPagePropertyKind
{
    wpIsHeader,
    wpIsFooter
};

// Text properties that tie text to the page model.
namespace WPTextProperty {
// Character property (QString): a field whose result depends on the page it is drawn on,
// e.g. "PAGE", "NUMPAGES", "NEXTPAGE", "PRIORPAGE". The fragment's text is the shown result.
constexpr int PageField = QTextFormat::UserProperty + 0x5701;
// Block property (int): the number of the section that starts with this block; headers and
// footers of that section apply from the page the block is on.
constexpr int SectionStart = wp::ParaSectionId;
} // namespace WPTextProperty

// The result of a page field on the given page (1-based) of a document of pageCount pages.
QString WPPageFieldResult(const QString &code, int page, int pageCount);

// How the pages of a section are numbered: from StartAt on (-1: on from the page before),
// shown in Format.
struct TWPPageNumbering
{
    int StartAt = -1;
    wp::NumberFormat Format = wp::NumberFormat::Decimal;
};

// A page number as shown in a format: decimal, roman (up to 3999, decimal beyond) or letters
// (a..z, then aa..zz and so on).
QString WPFormatPageNumber(int number, wp::NumberFormat format);

// A page field inside a header or footer text: its shown result spans Start..End.
struct TWPPageFieldRange
{
    int Start = 0;
    int End = 0;
    QString Code;
};

// A header or footer text. The text document belongs to whoever registers it.
struct TWPHeaderFooter
{
    TWPPagePropertyKind Kind = TWPPagePropertyKind::wpIsHeader;
    TWPPagePropertyRange Range = TWPPagePropertyRange::wpraOnAllPages;
    int Section = 0;
    QPointer<QTextDocument> Text;
};

// What the screen shows besides the text on the body lines the page model draws itself.
struct TWPBodyDecorations
{
    int SelectionStart = -1;
    int SelectionEnd = -1;
    int CursorPosition = -1; // -1: no caret
    QColor Text = Qt::black;
    QColor Highlight;
    QColor HighlightedText;
};

// Objects drawn on the pages beside the body text, under it or over it (pictures placed on
// the page). The page model draws them with the body, in document coordinates.
class TWPPageObjects
{
public:
    virtual ~TWPPageObjects() = default;
    // Brings the objects within area up to date with the layout before they are drawn.
    virtual void prepare(const QRectF &area) = 0;
    // Draws the objects within area that stand under the text (behind) or over it.
    virtual void draw(QPainter *painter, const QRectF &area, bool behind, const TWPBodyDecorations &decorations) = 0;
};

// The page model: it lays a QTextDocument out in pages of the page header's size and
// margins and draws those pages with their headers and footers. The page view, the print
// preview, the printer and PDF output all draw through it, so that the page breaks are the
// same everywhere.
//
// The document is laid out at a fixed 96 dots per inch whatever the screen, in "layout
// pixels". In page layout the pages stand one below the other in the document's coordinates,
// each one paper height plus the gap between sheets high; the gap lies above each sheet.
class TWPPageModel : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal LayoutDpi = 96.0;
    static constexpr qreal DefaultPageGap = 24.0;

    explicit TWPPageModel(QObject *parent = nullptr);
    ~TWPPageModel() override;

    QTextDocument *document() const { return m_doc; }
    void setDocument(QTextDocument *doc);

    const TWPPageHeader &header() const { return m_header; }
    void setHeader(const TWPPageHeader &header);

    // Paged layout, or one endless page as wide as wrapWidth (layout pixels; <= 0: no wrapping).
    bool isPaged() const { return m_paged; }
    void setPaged(bool paged);
    qreal wrapWidth() const { return m_wrapWidth; }
    void setWrapWidth(qreal width);

    qreal pageGap() const { return m_gap; }
    void setPageGap(qreal gap);

    // The display formats of the text (hidden text, the looks of hyperlinks), kept for the
    // document the model lays out.
    TWPDisplayFormats *displayFormats() const { return m_display; }
    // Hidden text hidden: it takes no room and is neither drawn nor printed, nor does it count
    // in the pages; in headers and footers too.
    bool hidesHiddenText() const { return m_display->hidesHiddenText(); }
    void setHideHiddenText(bool on);

    QColor paperColor() const { return m_paperColor; }
    void setPaperColor(const QColor &color) { m_paperColor = color; }

    // Headers and footers; the model keeps only a guarded pointer to the texts.
    QList<TWPHeaderFooter> headersFooters() const { return m_headerFooters; }
    void setHeadersFooters(const QList<TWPHeaderFooter> &list);
    void addHeaderFooter(const TWPHeaderFooter &item);
    // Where the page fields of a header or footer text are, besides the fragments marked with
    // WPTextProperty::PageField.
    using FieldSource = std::function<QList<TWPPageFieldRange>(const QTextDocument *text)>;
    void setFieldSource(FieldSource source);
    // How each section (by number) numbers its pages; without a source pages count from 1.
    using NumberingSource = std::function<TWPPageNumbering(int section)>;
    void setNumberingSource(NumberingSource source);

    static qreal twipsToLayout(int twips) { return twips * LayoutDpi / 1440.0; }
    static int layoutToTwips(qreal px) { return qRound(px * 1440.0 / LayoutDpi); }

    qreal paperWidth() const { return twipsToLayout(m_header.PageWidth); }
    qreal paperHeight() const { return twipsToLayout(m_header.PageHeight); }
    // Distance from one sheet's top to the next one's in document coordinates.
    qreal pagePitch() const { return paperHeight() + m_gap; }

    // Applies page size and margins to the document's layout. Runs by itself on changes.
    void apply();

    int pageCount() const;
    // The last paragraph that the layout gives lines to (paragraphs of hidden text get none).
    static QTextBlock lastShownBlock(const QTextDocument *doc);
    // The sheet of a page (0-based) and its body (the sheet less the margins), in document
    // coordinates.
    QRectF paperRect(int page) const;
    QRectF bodyRect(int page) const;
    // The page on which a document y coordinate or a text position lies.
    int pageAt(qreal y) const;
    int pageOfPosition(int position) const;
    // The first text position on a page, -1 beyond the end.
    int firstPositionOfPage(int page) const;
    // The body text of a page as shown, its lines joined with line breaks.
    QString pageText(int page) const;
    // The section a page belongs to: the section start property of the last block starting
    // at or before the page's first line, 0 without one.
    int sectionOfPage(int page) const;

    // The header or footer text that applies to a page, nullptr without one.
    QTextDocument *headerFooterFor(TWPPagePropertyKind kind, int page) const;

    // The value of a page field on a page (0-based); SECTIONPAGES counts the pages of the
    // page's section.
    QString pageFieldValue(const QString &code, int page) const;
    // The number a page (0-based) shows, counted through its sections' numbering.
    int pageNumber(int page) const;

    // The objects drawn with the body; none by default. The model does not own them.
    TWPPageObjects *pageObjects() const { return m_objects; }
    void setPageObjects(TWPPageObjects *objects) { m_objects = objects; }

    // Draws the body within area (document coordinates), with the page objects under and over
    // it. The lines that hold page fields are
    // drawn by the model, each field showing its value on the page its line stands on; the
    // rest is left to drawBand, one band at a time, which must leave the lines outside the band
    // undrawn (as the document layout does when the band is its paint context's clip).
    using BandPainter = std::function<void(const QRectF &band)>;
    void drawBody(QPainter *painter, const QRectF &area, const BandPainter &drawBand,
        const TWPBodyDecorations &decorations = TWPBodyDecorations()) const;

    enum DrawFlag
    {
        DrawPaper = 1,
        DrawBody = 2,
        DrawHeaderFooter = 4,
        DrawMarginLines = 8
    };
    Q_DECLARE_FLAGS(DrawFlags, DrawFlag)
    // Draws a page with the painter's origin at the top-left corner of the paper and one unit
    // per layout pixel; clip (in the same coordinates) limits the work, null for all. An editor
    // passes bodyContext to draw the body text with its cursor and selections; its clip is
    // set here.
    void drawPage(QPainter *painter, int page, DrawFlags flags, const QRectF &clip = QRectF(),
        bool grayHeaderFooter = false, const QAbstractTextDocumentLayout::PaintContext *bodyContext = nullptr) const;

    // Prints every page (or from..to, 1-based inclusive) to a printer or PDF writer whose
    // page size the model sets from the page header; a hyperlink under the pointer prints in
    // its usual look. Returns False when painting fails.
    bool print(QPrinter *printer, int fromPage = 0, int toPage = 0) const;

signals:
    void layoutChanged();
    // The margins changed through the document (undo or redo of a page setup).
    void headerChanged();

private:
    void invalidateResolved();
    void syncFromDocument();
    QTextDocument *resolvedFor(QTextDocument *src, int page) const;
    // Whether the layout reached the end of the text, so that the page count costs nothing.
    bool layoutFinished() const;
    // Whether a page (0-based) is one of pageCount()'s; while the layout runs on, the text is
    // laid out only up to the page's top for the answer.
    bool hasPage(int page) const;
    void forgetPageSections() const;
    QList<TWPPageFieldRange> pageFields(const QTextDocument *text) const;
    const QList<TWPPageFieldRange> &bodyFields() const;
    void drawFieldLine(
        QPainter *painter, const QTextBlock &block, const QTextLine &line, const TWPBodyDecorations &decorations) const;
    // The body text alone, as drawBody draws it.
    void drawBodyText(QPainter *painter, const QRectF &area, const BandPainter &drawBand,
        const TWPBodyDecorations &decorations) const;

    QPointer<QTextDocument> m_doc;
    TWPPageObjects *m_objects = nullptr;
    TWPDisplayFormats *m_display;
    TWPPageHeader m_header;
    bool m_paged = true;
    bool m_applying = false;
    qreal m_wrapWidth = -1;
    qreal m_gap = DefaultPageGap;
    QColor m_paperColor = Qt::white;
    QList<TWPHeaderFooter> m_headerFooters;
    FieldSource m_fieldSource;
    // A header or footer text with the page fields showing their values on one page.
    struct Resolved
    {
        QTextDocument *Text = nullptr;
        QStringList Values; // of the page fields, in the order pageFields() gives them
    };
    mutable QHash<QPair<QTextDocument *, int>, Resolved> m_resolved;
    mutable int m_knownPageCount = -1;             // when the text last changed, -1: unknown
    mutable QList<TWPPageFieldRange> m_bodyFields; // sorted by start
    mutable bool m_bodyFieldsValid = false;
    mutable QList<int> m_pageSections; // section of the first pages, made on demand
    mutable QList<int> m_pageNumbers;  // shown number of the first pages, made on demand
    mutable QList<wp::NumberFormat> m_pageNumberFormats;
    NumberingSource m_numberingSource;
    // Up to a page (0-based) or to the last one, whichever comes first.
    void ensurePageSections(int upTo) const;
    void ensurePageNumbers(int upTo) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TWPPageModel::DrawFlags)
