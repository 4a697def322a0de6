// Groups of an RTF file the document keeps without modelling them (footnotes, comments,
// text boxes) stand in the text as object characters; this draws them as a small marker.
#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace wp {

// Object type of a kept group's character (its format holds CharKeptRtf).
constexpr int KeptObjectType = QTextFormat::UserObject + 1;

class WPKeptObjectMarker : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;

    // Makes the document's layout draw kept groups with the marker.
    static void install(QTextDocument *doc);
};

} // namespace wp
