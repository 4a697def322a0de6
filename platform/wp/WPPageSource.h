#pragma once

// The pages of a document as the print preview, the printer and PDF output see
// them, and what the preview asks of the editor whose document it shows.

#include "WPPrintTypes.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QIODevice;
class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

// Pages of a laid-out document, in layout pixels (96 per inch).
class TWPPageSource
{
public:
    virtual ~TWPPageSource() = default;

    virtual int PageCount() const = 0;
    virtual QSizeF PaperSize(int page) const = 0;
    // Draws a page with the painter's origin at the paper's top-left corner, one unit
    // per layout pixel; clip limits the work (null: the whole page).
    virtual void DrawPage(QPainter *painter, int page, const QRectF &clip,
                          bool grayHeaderFooter) const = 0;
    // The text document and where a page's paper lies in its layout coordinates;
    // used to place the caret and to find the text under the mouse.
    virtual QTextDocument *Document() const = 0;
    virtual QPointF PageOrigin(int page) const = 0;
    // The page on which a text position lies.
    virtual int PageOfPosition(int position) const = 0;
    // The body text of a page, its lines joined with line breaks.
    virtual QString PageText(int page) const = 0;
};

// Pages of a QTextDocument laid out by Qt's own pagination: the document's page
// size is the paper, the root frame's margins are the page margins.
class TWPTextDocumentPages : public TWPPageSource
{
public:
    explicit TWPTextDocumentPages(QTextDocument *document) : FDocument(document) {}

    // Sets paper size and margins (layout pixels) on the document.
    static void SetupDocument(QTextDocument *document, const QSizeF &paper, qreal leftMargin,
                              qreal topMargin, qreal rightMargin, qreal bottomMargin);

    int PageCount() const override;
    QSizeF PaperSize(int page) const override;
    void DrawPage(QPainter *painter, int page, const QRectF &clip,
                  bool grayHeaderFooter) const override;
    QTextDocument *Document() const override { return FDocument; }
    QPointF PageOrigin(int page) const override;
    int PageOfPosition(int position) const override;
    QString PageText(int page) const override;

private:
    QTextDocument *FDocument;
};

// Print settings an editor hands on to a preview or a copy of itself.
struct TWPPrintParameter
{
    QString Title;
    int Copies = 1;
    bool operator==(const TWPPrintParameter &) const = default;
};

// What the print preview and its dialog component ask of an editor control.
class TWPPreviewEditor
{
public:
    virtual ~TWPPreviewEditor() = default;

    // The control itself (its lifetime decides the editor's).
    virtual QWidget *EditorWidget() = 0;
    virtual const TWPPageSource *Pages() const = 0;

    virtual WPPrint::TWPCustomRtfEditDialogs AvailableDialogs() const = 0;
    // Opens one of the editor's dialogs (print, printer setup, save as ...).
    virtual bool OpenDialog(WPPrint::TWPCustomRtfEditDialog dialog) = 0;

    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool value) = 0;
    virtual WPPrint::TWPViewOptions ViewOptions() const = 0;
    virtual void SetViewOptions(WPPrint::TWPViewOptions value) = 0;
    virtual QColor PaperColor() const = 0;
    virtual void SetPaperColor(const QColor &value) = 0;
    virtual int CPPosition() const = 0;
    virtual void SetCPPosition(int value) = 0;

    virtual TWPPrintParameter PrintParameter() const = 0;
    // Takes page layout and print settings of another editor.
    virtual void AssignPrintProperties(TWPPreviewEditor *source) = 0;

    // The document by format name; "WPTOOLS" is the lossless native format.
    virtual bool SaveToStream(QIODevice *stream, const QString &formatName) = 0;
    virtual bool LoadFromStream(QIODevice *stream, const QString &formatName, bool withClear) = 0;
    virtual void ReformatAll(bool initializeAll, bool repaint) = 0;

    // A new, empty editor of the same kind, owned by owner.
    virtual TWPPreviewEditor *CreateEditor(QWidget *owner) = 0;
};
