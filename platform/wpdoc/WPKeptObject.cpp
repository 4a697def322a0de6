#include "WPKeptObject.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextDocument>

namespace wp {

QSizeF WPKeptObjectMarker::intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format)
{
    Q_UNUSED(posInDocument);
    const QFontMetricsF fm(format.toCharFormat().font(), doc->documentLayout()->paintDevice());
    const qreal side = qMax(3.0, fm.ascent() / 2);
    return QSizeF(side + 2, fm.ascent());
}

void WPKeptObjectMarker::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument, const QTextFormat &format)
{
    Q_UNUSED(doc);
    Q_UNUSED(posInDocument);
    Q_UNUSED(format);
    // A small hollow square at the top of the line, like a reference mark.
    const qreal side = rect.width() - 2;
    const QRectF box(rect.left() + 1, rect.top(), side, side);
    painter->save();
    painter->setPen(QPen(Qt::gray, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    painter->restore();
}

void WPKeptObjectMarker::install(QTextDocument *doc)
{
    static WPKeptObjectMarker marker;
    auto registerWith = [](QAbstractTextDocumentLayout *layout) {
        if (!layout->handlerForObject(KeptObjectType))
            layout->registerHandler(KeptObjectType, &marker);
    };
    // The document's layout is not made here: laying out a document while it is read
    // costs more than the reading. The marker joins the layout when there is one.
    if (auto *layout = doc->findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly)) {
        registerWith(layout);
        return;
    }
    if (doc->property("wpKeptMarker").toBool())
        return;
    doc->setProperty("wpKeptMarker", true);
    QObject::connect(doc, &QTextDocument::documentLayoutChanged, &marker,
        [doc, registerWith] { registerWith(doc->documentLayout()); });
}

} // namespace wp
