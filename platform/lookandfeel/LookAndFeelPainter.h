// The drawing operations that the framework's controls paint through. A look-and-feel object
// selects one painter (standard, native or a skin); controls never draw faces, borders or
// backgrounds of their own.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

namespace qn {

class Canvas;

enum class ButtonState
{
    Default,
    Normal,
    Hot,
    Pressed,
    Disabled
};
enum class ButtonPart
{
    Button,
    DropDown
};
enum class GroupBoxCaptionPosition
{
    Top,
    Bottom,
    Left,
    Right,
    NoCaption
};
enum class Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

class LookAndFeelPainter
{
public:
    virtual ~LookAndFeelPainter() = default;

    // The name under which the painters manager knows the painter.
    virtual QString LookAndFeelName() const = 0;
    // True for a painter that draws a skin.
    virtual bool IsSkinPainter() const { return false; }
    // True for the painter that draws with the desktop's own style.
    virtual bool IsNativePainter() const { return false; }

    // Panels and windows.
    virtual void DrawPanelContent(Canvas &canvas, const QRect &rect, bool border) = 0;
    virtual void DrawWindowContent(Canvas &canvas, const QRect &rect) = 0;

    // Buttons. An invalid colour stands for "the painter's default".
    virtual QColor ButtonSymbolColor(ButtonState state, const QColor &defaultColor = QColor()) = 0;
    virtual int ButtonBorderSize(ButtonState state = ButtonState::Normal) = 0;
    virtual void DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state,
        bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton,
        ButtonPart part) = 0;
    virtual QRect ButtonFocusRect(Canvas &canvas, const QRect &rect) = 0;

    // Group boxes.
    virtual void DrawGroupBoxBackground(Canvas &canvas, const QRect &bounds, const QRect &rect) = 0;
    virtual void DrawGroupBoxCaption(
        Canvas &canvas, const QRect &captionRect, const QRect &textRect, GroupBoxCaptionPosition position) = 0;
    virtual QColor GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition position) = 0;

    // Splitters and size grips.
    virtual void DrawSplitter(Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal) = 0;
    virtual void DrawSizeGrip(Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner corner) = 0;
    virtual QColor DefaultSizeGripAreaColor() = 0;

    // Colours.
    virtual QColor DefaultHeaderBackgroundColor() = 0;
};

} // namespace qn
