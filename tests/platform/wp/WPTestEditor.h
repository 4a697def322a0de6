/*
 * An editor for the print preview's tests, made of a widget and a QTextDocument that FPages
 * presents as pages. FillPages gives it known text, and the setters only store what the getters
 * return. Opened dialogs, saves, loads and reformats are logged in public fields, so a test drives
 * the preview and then reads those fields. Whatever clears the document must call SetupPage before
 * the pages are used again.
 */
#pragma once

// A small editor for the preview's tests: a QTextDocument paginated by Qt on A4
// paper, with the settings and the calls the preview and its dialog make on an
// editor recorded where a test needs to see them.

#include "WPPageSource.h"

#include <QIODevice>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QWidget>

class TWPTestEditor : public QWidget, public TWPPreviewEditor
{
public:
    // A4 at 96 pixels per inch, one-inch margins.
    static constexpr qreal PaperWidth = 794;
    // A4 is 210 by 297 mm: 297 / 25.4 * 96 = 1122.5, rounded up to 1123, and the width is 793.7,
    // rounded to 794.
    static constexpr qreal PaperHeight = 1123;

    // FPages is built from Document, so Document must stay declared before it: members are
    // initialised in the order of their declaration, not of this list.
    explicit TWPTestEditor(QWidget *owner = nullptr)
        : QWidget(owner), Document(new QTextDocument(this)), FPages(Document)
    {
        SetupPage();
    }

    // Clearing the document resets its frame, so the page is set up again after it.
    void SetupPage()
    {
        TWPTextDocumentPages::SetupDocument(Document, QSizeF(PaperWidth, PaperHeight), 96, 96,
                                            96, 96);
    }

    // Pages of numbered paragraphs: "Page N line M", each page ended by a page break.
    void FillPages(int pages, int linesPerPage = 5)
    {
        Document->clear();
        SetupPage();
        QTextCursor cursor(Document);
        for (int page = 1; page <= pages; ++page) {
            for (int line = 1; line <= linesPerPage; ++line) {
                // The break belongs to the first line of each page after the first: FillPages(3)
                // gives 15 paragraphs with breaks before the 6th and the 11th. The very first line
                // uses the empty block of the cleared document.
                if (page > 1 && line == 1) {
                    QTextBlockFormat format;
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    cursor.insertBlock(format);
                } else if (page > 1 || line > 1) {
                    cursor.insertBlock(QTextBlockFormat());
                }
                cursor.insertText(QStringLiteral("Page %1 line %2").arg(page).arg(line));
            }
        }
    }

    QWidget *EditorWidget() override { return this; }
    const TWPPageSource *Pages() const override { return &FPages; }
    WPPrint::TWPCustomRtfEditDialogs AvailableDialogs() const override { return Dialogs; }
    bool OpenDialog(WPPrint::TWPCustomRtfEditDialog dialog) override
    {
        OpenedDialogs.append(dialog);
        return true;
    }
    bool WordWrap() const override { return FWordWrap; }
    void SetWordWrap(bool value) override { FWordWrap = value; }
    WPPrint::TWPViewOptions ViewOptions() const override { return FViewOptions; }
    void SetViewOptions(WPPrint::TWPViewOptions value) override { FViewOptions = value; }
    QColor PaperColor() const override { return FPaperColor; }
    void SetPaperColor(const QColor &value) override { FPaperColor = value; }
    int CPPosition() const override { return FCPPosition; }
    void SetCPPosition(int value) override { FCPPosition = value; }
    TWPPrintParameter PrintParameter() const override { return Parameter; }
    // Takes over print parameter, page size and margins, but no text.
    void AssignPrintProperties(TWPPreviewEditor *source) override
    {
        Parameter = source->PrintParameter();
        const QTextDocument *other = source->Pages()->Document();
        Document->setPageSize(other->pageSize());
        Document->rootFrame()->setFrameFormat(other->rootFrame()->frameFormat());
    }
    // The format name is only recorded; the stream gets HTML in UTF-8 whatever was asked for, and
    // LoadFromStream reads the same.
    bool SaveToStream(QIODevice *stream, const QString &formatName) override
    {
        SavedFormats.append(formatName);
        return stream->write(Document->toHtml().toUtf8()) >= 0;
    }
    bool LoadFromStream(QIODevice *stream, const QString &formatName, bool withClear) override
    {
        LoadedFormats.append(formatName);
        if (withClear) {
            Document->clear();
            SetupPage();
        }
        QTextCursor cursor(Document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(QString::fromUtf8(stream->readAll()));
        return true;
    }
    void ReformatAll(bool, bool) override { ++ReformatCount; }
    TWPPreviewEditor *CreateEditor(QWidget *owner) override { return new TWPTestEditor(owner); }

    QTextDocument *Document;
    WPPrint::TWPCustomRtfEditDialogs Dialogs;
    QList<WPPrint::TWPCustomRtfEditDialog> OpenedDialogs;
    QStringList SavedFormats;
    QStringList LoadedFormats;
    TWPPrintParameter Parameter;
    int ReformatCount = 0;

private:
    TWPTextDocumentPages FPages;
    bool FWordWrap = false;
    WPPrint::TWPViewOptions FViewOptions;
    QColor FPaperColor = Qt::white;
    int FCPPosition = 0;
};
