// The canvas wrapper through which controls and painters draw: a QPainter that a control
// hands over for one paint, with the font colour, clip-region saving and the text and
// rectangle operations the painters use.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>

class QPainter;
class QWidget;

namespace qn {

class Canvas
{
public:
    Canvas() = default;
    explicit Canvas(QPainter *painter) : m_painter(painter) {}

    // The painter drawn through; not owned. Controls set it at the start of each paint.
    QPainter *painter() const { return m_painter; }
    void setPainter(QPainter *painter);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // The colour text is drawn in.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    QColor brushColor() const { return m_brushColor; }
    // An invalid colour is a clear brush.
    void setBrushColor(const QColor &color) { m_brushColor = color; }

    // Clip regions: saved on a stack and restored in reverse order.
    void saveClipRegion();
    void restoreClipRegion();
    void setClipRegion(const QRegion &region);
    void intersectClipRect(const QRect &rect);
    QRegion clipRegion() const;

    void fillRect(const QRect &rect, const QColor &color);
    void frameRect(const QRect &rect, const QColor &color, int width = 1);
    void drawFocusRect(const QRect &rect);
    // Text in the canvas font and font colour; `flags` are Qt alignment and text flags.
    void drawText(const QString &text, const QRect &rect, int flags);
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    // The rectangle the text takes when drawn from `rect`'s top-left corner.
    QRect textExtent(const QString &text, const QRect &rect, int flags) const;
    void drawImage(const QPoint &position, const QImage &image);

private:
    QPainter *m_painter = nullptr;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    QColor m_brushColor;
    QList<QRegion> m_savedClips;
    QList<bool> m_savedClipping;
};

// Draws what `control`'s parent shows behind the control over `rect` (control coordinates).
void drawParentBackground(QPainter &painter, QWidget *control, const QRect &rect);

// An image with an alpha channel that painters draw into and that is then tinted.
class AlphaBitmap
{
public:
    bool isEmpty() const { return m_image.isNull(); }
    void setSize(const QSize &size);
    void clear() { m_image = QImage(); }
    QSize size() const { return m_image.size(); }
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // Every pixel opaque.
    void makeOpaque();
    // Lightens every colour channel 30 per cent of the way to white.
    void transformDingy();
    // Every pixel opaque, each colour channel less by `amount`, down to 0.
    void darken(int amount);
    void draw(QPainter &painter, const QPoint &position) const;

private:
    QImage m_image;
};

// `value` * `numerator` / `denominator`, rounded to the nearest integer, halves away from zero.
int mulDiv(int value, int numerator, int denominator);

} // namespace qn
