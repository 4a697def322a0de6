/*
 * Paints panels, buttons, group boxes, splitters and size grips as plain fills and frames on a
 * Canvas. Colours are read from the application palette at each call, so a palette change shows at
 * the next paint. The kind given at construction affects only the painter's name and its button
 * border size. The native painter inherits all this, but hands ordinary buttons to the
 * application's QStyle and returns to the plain drawing for requests outside that path.
 */
#include "StandardLookAndFeelPainter.h"

#include "Canvas.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>

namespace qn {

namespace {
QPalette palette()
{
    return QApplication::palette();
}
} // namespace

StandardLookAndFeelPainter::StandardLookAndFeelPainter(LookAndFeelKind kind) : m_kind(kind) {}

QString StandardLookAndFeelPainter::kindName(LookAndFeelKind kind)
{
    switch (kind) {
    case LookAndFeelKind::Flat: return QStringLiteral("Flat");
    case LookAndFeelKind::Standard: return QStringLiteral("Standard");
    case LookAndFeelKind::UltraFlat: return QStringLiteral("UltraFlat");
    case LookAndFeelKind::Office11: return QStringLiteral("Office11");
    }
    // Reached only by a value outside the enum. With no default case in the switch, the compiler
    // can warn about a kind that has no name.
    return QString();
}

QString StandardLookAndFeelPainter::LookAndFeelName() const
{
    return kindName(m_kind);
}

void StandardLookAndFeelPainter::DrawPanelContent(Canvas &canvas, const QRect &rect, bool border)
{
    canvas.fillRect(rect, palette().window().color());
    if (border)
        canvas.frameRect(rect, palette().mid().color());
}

void StandardLookAndFeelPainter::DrawWindowContent(Canvas &canvas, const QRect &rect)
{
    canvas.fillRect(rect, palette().window().color());
}

QColor StandardLookAndFeelPainter::ButtonSymbolColor(ButtonState state, const QColor &defaultColor)
{
    // The disabled colour wins even over a valid default colour from the caller.
    if (state == ButtonState::Disabled)
        return palette().color(QPalette::Disabled, QPalette::ButtonText);
    return defaultColor.isValid() ? defaultColor : palette().buttonText().color();
}

int StandardLookAndFeelPainter::ButtonBorderSize(ButtonState)
{
    return m_kind == LookAndFeelKind::Standard ? 2 : 1;
}

QColor StandardLookAndFeelPainter::faceColor(ButtonState state) const
{
    const QPalette p = palette();
    switch (state) {
    // The factors are percentages of brightness: a grey of 200 becomes about 216 when hot and
    // about 179 when pressed. Black stays black in both states.
    case ButtonState::Hot: return p.button().color().lighter(108);
    case ButtonState::Pressed: return p.button().color().darker(112);
    case ButtonState::Disabled: return p.color(QPalette::Disabled, QPalette::Button);
    // Normal and Default share this face; DrawButton tells them apart by the border colour.
    default: return p.button().color();
    }
}

void StandardLookAndFeelPainter::DrawButton(Canvas &canvas, const QRect &rect, const QString &caption,
    ButtonState state, bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool, ButtonPart)
{
    // A valid colour replaces the state's face, so such a button looks the same hot or pressed.
    canvas.fillRect(rect, color.isValid() ? color : faceColor(state));
    if (drawBorder) {
        const QPalette p = palette();
        canvas.frameRect(rect, state == ButtonState::Default ? p.highlight().color() : p.dark().color());
    }
    if (!caption.isEmpty()) {
        // The font colour belongs to the canvas and outlives this call, so it is put back after
        // the caption is drawn.
        const QColor saved = canvas.fontColor();
        // A valid text colour is used even for a disabled button; otherwise ButtonSymbolColor
        // picks the colour for the state.
        canvas.setFontColor(textColor.isValid() ? textColor : ButtonSymbolColor(state, QColor()));
        canvas.drawText(caption, rect, Qt::AlignCenter | (wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine));
        canvas.setFontColor(saved);
    }
}

QRect StandardLookAndFeelPainter::ButtonFocusRect(Canvas &, const QRect &rect)
{
    // One pixel inside the border. For the Standard kind that is 2 + 1 = 3, so a 75 x 25 button
    // gets a focus rectangle of 69 x 19. The border size is a virtual call, so the native
    // painter's frame width is used here too.
    const int inset = ButtonBorderSize(ButtonState::Default) + 1;
    return rect.adjusted(inset, inset, -inset, -inset);
}

void StandardLookAndFeelPainter::DrawGroupBoxBackground(Canvas &canvas, const QRect &, const QRect &rect)
{
    canvas.fillRect(rect, palette().window().color());
}

void StandardLookAndFeelPainter::DrawGroupBoxCaption(
    Canvas &canvas, const QRect &captionRect, const QRect &, GroupBoxCaptionPosition)
{
    canvas.fillRect(captionRect, DefaultHeaderBackgroundColor());
}

QColor StandardLookAndFeelPainter::GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition)
{
    // An invalid colour for an enabled box leaves the choice to the caller.
    return enabled ? QColor() : palette().color(QPalette::Disabled, QPalette::WindowText);
}

void StandardLookAndFeelPainter::DrawSplitter(Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool)
{
    const QPalette p = palette();
    // Clicked takes precedence over highlighted when both are set.
    canvas.fillRect(rect, clicked ? p.mid().color() : (highlighted ? p.midlight().color() : p.button().color()));
}

void StandardLookAndFeelPainter::DrawSizeGrip(Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner)
{
    canvas.fillRect(rect, backgroundColor.isValid() ? backgroundColor : DefaultSizeGripAreaColor());
    // Diagonal dots towards the corner.
    const QColor dot = palette().mid().color();
    for (int i = 0; i < 3; ++i)
        canvas.fillRect(QRect(rect.right() - 2 - 3 * i, rect.bottom() - 2, 2, 2), dot);
}

QColor StandardLookAndFeelPainter::DefaultSizeGripAreaColor()
{
    return palette().button().color();
}
QColor StandardLookAndFeelPainter::DefaultHeaderBackgroundColor()
{
    return palette().button().color();
}

// ---------------------------------------------------------------------------------------------

NativeLookAndFeelPainter::NativeLookAndFeelPainter() : StandardLookAndFeelPainter(LookAndFeelKind::Standard) {}

QString NativeLookAndFeelPainter::LookAndFeelName() const
{
    return QStringLiteral("Native");
}

int NativeLookAndFeelPainter::ButtonBorderSize(ButtonState)
{
    return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void NativeLookAndFeelPainter::DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state,
    bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton, ButtonPart part)
{
    // The style needs a QPainter, draws the border itself and takes the face from the palette. A
    // canvas without a painter, a borderless button or one with its own colour is therefore drawn
    // plainly.
    if (!canvas.painter() || !drawBorder || color.isValid()) {
        // The qualified name bypasses virtual dispatch; a plain call would come back here and
        // recurse without end.
        StandardLookAndFeelPainter::DrawButton(
            canvas, rect, caption, state, drawBorder, color, textColor, wordWrap, isToolButton, part);
        return;
    }
    QStyleOptionButton option;
    option.rect = rect;
    option.text = caption;
    option.palette = QApplication::palette();
    option.state = QStyle::State_Raised;
    if (state != ButtonState::Disabled)
        option.state |= QStyle::State_Enabled;
    if (state == ButtonState::Hot)
        option.state |= QStyle::State_MouseOver;
    // Raised and sunken exclude each other, so one is swapped for the other while the remaining
    // flags survive: a pressed button ends up enabled and sunken.
    if (state == ButtonState::Pressed)
        option.state = (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    if (state == ButtonState::Default)
        option.features |= QStyleOptionButton::DefaultButton;
    // Asks the style to leave off the raised bevel.
    if (isToolButton)
        option.features |= QStyleOptionButton::Flat;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &option, canvas.painter());
}

} // namespace qn
