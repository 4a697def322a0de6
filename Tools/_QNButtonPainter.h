// All drawing of a push button, and the size it takes when it sizes itself. Faces, borders,
// focus frames and colours come from the look-and-feel painter that the button's look and feel
// selects; this class decides the layout: which state is drawn, when a face is drawn, where
// the glyph and the caption go, and how design sizes scale to the screen.
#pragma once

#include "_QNButtonGlyph.h"
#include "Canvas.h"
#include "ControlAlign.h"

#include <QFont>
#include <QRect>

#include <memory>

class QWidget;
namespace qn {
class ImageList;
class LookAndFeel;
} // namespace qn

class TQNCustomButtonPainter
{
public:
    TQNCustomButtonPainter();
    ~TQNCustomButtonPainter();
    TQNCustomButtonPainter(const TQNCustomButtonPainter &) = delete;
    TQNCustomButtonPainter &operator=(const TQNCustomButtonPainter &) = delete;

    qn::Canvas *Canvas() const { return m_canvas.get(); }
    TQNButtonGlyph *Glyph() const { return m_glyph.get(); }
    qn::LookAndFeel *LookAndFeel() const { return m_lookAndFeel.get(); }
    // Copies the given look and feel's settings; the owned object is never replaced.
    void SetLookAndFeel(const qn::LookAndFeel *value);

    // X, a length designed at the resolution of the control's form, at the screen's.
    int ScaleDesignDimToDPI(const QWidget *AControl, int X) const;

    // The automatic size. False, with ABounds untouched, when AutoSize is off; otherwise
    // ABounds is rewritten and true returned. AFont null means the canvas font.
    bool Calcualte(const QWidget *AControl, bool AutoSize, const QFont *AFont, const QString &Caption,
        const qn::ImageList *ImageList, TAnchors Anchors, QRect &ABounds, TAlign Align);

    // Paints the whole button into ClientRect. APainter null keeps the painter the canvas
    // already draws on; AFont null keeps the canvas font.
    void PaintButton(QWidget *AControl, QPainter *APainter, const QFont *AFont, const QString &Caption,
        bool ShowBoarder, bool Down, bool MouseOver, bool MouseOverBoarder, bool Focused, bool Enabled,
        const QRect &ClientRect, qn::ImageList *ImageList, int ImageIndex, bool WordWrap, bool AIsToolButton);

    // The state drawn for the flags: disabled before pressed before hot before focused.
    static qn::ButtonState StateFor(bool Enabled, bool Down, bool MouseOver, bool Focused);

private:
    std::unique_ptr<qn::LookAndFeel> m_lookAndFeel;
    std::unique_ptr<qn::Canvas> m_canvas;
    std::unique_ptr<TQNButtonGlyph> m_glyph;
};
