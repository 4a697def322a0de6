// The painters that need no skin data: the standard kinds (standard, flat, ultra-flat,
// office) drawn with plain shapes, and the native painter drawn with the desktop's style.
#pragma once

#include "LookAndFeelPainter.h"

namespace qn {

// Identifies a standard painter and serves as its key in PaintersManager. A new value also needs a
// case in kindName and an entry in the list of the manager's constructor, or looking it up there
// throws.
enum class LookAndFeelKind
{
    Flat,
    Standard,
    UltraFlat,
    Office11
};

// Needs only the palette and a Canvas. Derived painters override single operations and inherit the
// rest, as the native one does.
class StandardLookAndFeelPainter : public LookAndFeelPainter
{
public:
    explicit StandardLookAndFeelPainter(LookAndFeelKind kind = LookAndFeelKind::Standard);

    LookAndFeelKind kind() const { return m_kind; }
    static QString kindName(LookAndFeelKind kind);

    QString LookAndFeelName() const override;
    void DrawPanelContent(Canvas &canvas, const QRect &rect, bool border) override;
    void DrawWindowContent(Canvas &canvas, const QRect &rect) override;
    QColor ButtonSymbolColor(ButtonState state, const QColor &defaultColor) override;
    // The base class's default argument is not repeated here, so a call through this type must
    // pass a state, while one through LookAndFeelPainter may omit it.
    int ButtonBorderSize(ButtonState state) override;
    void DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state, bool drawBorder,
        const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton, ButtonPart part) override;
    QRect ButtonFocusRect(Canvas &canvas, const QRect &rect) override;
    void DrawGroupBoxBackground(Canvas &canvas, const QRect &bounds, const QRect &rect) override;
    void DrawGroupBoxCaption(
        Canvas &canvas, const QRect &captionRect, const QRect &textRect, GroupBoxCaptionPosition position) override;
    QColor GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition position) override;
    void DrawSplitter(Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal) override;
    void DrawSizeGrip(Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner corner) override;
    QColor DefaultSizeGripAreaColor() override;
    // Also the fill behind group box captions.
    QColor DefaultHeaderBackgroundColor() override;

protected:
    // Lets a derived painter change button faces without rewriting DrawButton, which asks for it
    // only when the caller gives no valid colour.
    virtual QColor faceColor(ButtonState state) const;

private:
    // Set once by the constructor; there is no setter.
    LookAndFeelKind m_kind;
};

// Draws buttons, frames and focus rectangles with the application's QStyle.
class NativeLookAndFeelPainter : public StandardLookAndFeelPainter
{
public:
    // Passes Standard to the base, so kind() reports Standard here; tell this painter apart by
    // IsNativePainter or its name.
    NativeLookAndFeelPainter();
    QString LookAndFeelName() const override;
    bool IsNativePainter() const override { return true; }
    int ButtonBorderSize(ButtonState state) override;
    void DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state, bool drawBorder,
        const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton, ButtonPart part) override;
};

} // namespace qn
