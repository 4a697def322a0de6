/*
 * Presents a QTextDocument as separate pages for drawing, text extraction and position lookup. Qt
 * lays the pages out as one tall column, so page n begins at n times the paper height, and the
 * methods convert between page and layout coordinates on that basis. SetupDocument() sets the page
 * size that the others read back. The document is held by plain pointer and isn't owned; without
 * one the results are empty or zero.
 */
#include "WPPageSource.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

void TWPTextDocumentPages::SetupDocument(QTextDocument *document, const QSizeF &paper,
                                         qreal leftMargin, qreal topMargin, qreal rightMargin,
                                         qreal bottomMargin)
{
    document->setPageSize(paper);
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    // setMargin() also overwrites the four side margins, so it must come before them.
    format.setMargin(0);
    format.setLeftMargin(leftMargin);
    format.setTopMargin(topMargin);
    format.setRightMargin(rightMargin);
    format.setBottomMargin(bottomMargin);
    document->rootFrame()->setFrameFormat(format);
}

int TWPTextDocumentPages::PageCount() const
{
    return FDocument ? qMax(1, FDocument->pageCount()) : 0;
}

QSizeF TWPTextDocumentPages::PaperSize(int) const
{
    return FDocument ? FDocument->pageSize() : QSizeF();
}

QPointF TWPTextDocumentPages::PageOrigin(int page) const
{
    return {0, page * PaperSize(page).height()};
}

int TWPTextDocumentPages::PageOfPosition(int position) const
{
    if (!FDocument)
        return 0;
    const QTextBlock block = FDocument->findBlock(position);
    // A position outside the text counts as lying on the last page.
    if (!block.isValid())
        return qMax(0, PageCount() - 1);
    const QRectF blockRect = FDocument->documentLayout()->blockBoundingRect(block);
    qreal y = blockRect.top();
    // A block can run over a page break, so the line's own offset decides the page, not the
    // block's top.
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y();
    }
    const qreal height = PaperSize(0).height();
    // With a height of 1000, y = 2300 gives page 2, counted from 0.
    return height > 0 ? qBound(0, int(y / height), PageCount() - 1) : 0;
}

void TWPTextDocumentPages::DrawPage(QPainter *painter, int page, const QRectF &clip, bool) const
{
    if (!FDocument || page < 0 || page >= PageCount())
        return;
    const QSizeF paper = PaperSize(page);
    const QRectF paperRect(QPointF(0, 0), paper);
    const QRectF area = clip.isNull() ? paperRect : clip.intersected(paperRect);
    if (area.isEmpty())
        return;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    // The clip above is in page coordinates, so it is set before this shift. For page 2 at height
    // 1000, layout y 2000 moves to 0.
    painter->translate(0, -page * paper.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout expects its clip in document coordinates, hence the opposite shift.
    context.clip = area.translated(0, page * paper.height());
    context.palette.setColor(QPalette::Text, Qt::black);
    FDocument->documentLayout()->draw(painter, context);
    painter->restore();
}

QString TWPTextDocumentPages::PageText(int page) const
{
    if (!FDocument || page < 0 || page >= PageCount())
        return {};
    const qreal height = PaperSize(page).height();
    const qreal top = page * height;
    QStringList lines;
    for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QRectF blockRect = FDocument->documentLayout()->blockBoundingRect(block);
        if (blockRect.bottom() < top || blockRect.top() >= top + height)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal y = blockRect.top() + line.y();
            // The range is half open, so a line starting exactly on a page boundary is listed on
            // the later page only.
            if (y >= top && y < top + height)
                lines.append(block.text().mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    return lines.join(QLatin1Char('\n'));
}
