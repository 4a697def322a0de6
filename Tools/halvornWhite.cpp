/*
 * Paints panels, buttons, group boxes, splitters and size grips in one fixed palette, and puts the
 * painter into the painters manager. RegisterSkinPainters asks IsSkinDrawingSupported first, then
 * creates one painter per name in halvornWhiteSkinNames; UnregisterSkinPainters walks the same
 * names. The drawing methods keep no state between calls and read their colours through C(). The
 * only changeable shared state is the replaceable support check, which has to be set before
 * registration to have an effect on it.
 */
#include "halvornWhite.h"

#include "Canvas.h"
#include "PaintersManager.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <memory>

using namespace qn;

const HalvornWhiteColors &halvornWhiteColors()
{
    // Built on first use, so the palette is ready even for callers that run during static
    // initialization; the reference stays valid until the program ends.
    static const HalvornWhiteColors colors;
    return colors;
}

namespace {

const HalvornWhiteColors &C()
{
    return halvornWhiteColors();
}

std::function<bool()> &drawingSupportCheck()
{
    static std::function<bool()> check;
    return check;
}

struct FaceColors
{
    QColor top, bottom, border;
};

FaceColors faceColors(ButtonState state)
{
    switch (state) {
    case ButtonState::Hot: return {C().hotTop, C().hotBottom, C().hotBorder};
    case ButtonState::Pressed: return {C().pressedTop, C().pressedBottom, C().pressedBorder};
    case ButtonState::Disabled: return {C().disabledFace, C().disabledFace, C().disabledBorder};
    case ButtonState::Default: return {C().buttonTop, C().buttonBottom, C().defaultBorder};
    // Leaving the switch instead of returning lets the last line serve Normal and also a value
    // outside the enumerators.
    case ButtonState::Normal: break;
    }
    return {C().buttonTop, C().buttonBottom, C().buttonBorder};
}

// A rounded frame of one pixel inside `rect`, filled with a vertical gradient.
void drawRoundedFace(
    QPainter &painter, const QRect &rect, const QColor &top, const QColor &bottom, const QColor &border, qreal radius)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the line on whole
    // pixels. For a rect 20 wide at 0 the path runs from 0.5 to 19.5 and the stroke covers pixels
    // 0 and 19 sharply.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    // An invalid border colour is the signal for no outline; DrawButton relies on it for
    // borderless and flat buttons.
    painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

} // namespace

TdxSkinhalvornWhitePainter::TdxSkinhalvornWhitePainter(const QString &skinName) : m_skinName(skinName) {}

QString TdxSkinhalvornWhitePainter::LookAndFeelName() const
{
    return QStringLiteral("halvornWhite");
}

void TdxSkinhalvornWhitePainter::DrawPanelContent(Canvas &canvas, const QRect &rect, bool border)
{
    canvas.fillRect(rect, C().panel);
    if (border)
        canvas.frameRect(rect, C().panelBorder);
}

void TdxSkinhalvornWhitePainter::DrawWindowContent(Canvas &canvas, const QRect &rect)
{
    canvas.fillRect(rect, C().window);
}

QColor TdxSkinhalvornWhitePainter::ButtonSymbolColor(ButtonState state, const QColor &)
{
    // The skin's text colours stand, whatever the control's font says.
    return state == ButtonState::Disabled ? C().buttonTextDisabled : C().buttonText;
}

int TdxSkinhalvornWhitePainter::ButtonBorderSize(ButtonState)
{
    // Covers the outer border and the default button's inner line. The caption inset in DrawButton
    // and ButtonFocusRect use the same 2, so the three belong together.
    return 2;
}

void TdxSkinhalvornWhitePainter::DrawButton(Canvas &canvas, const QRect &rect, const QString &caption,
    ButtonState state, bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton,
    ButtonPart part)
{
    QPainter *painter = canvas.painter();
    if (!painter || rect.isEmpty())
        return;
    FaceColors face = faceColors(state);
    // A colour given by the caller replaces the face (not the border); the default keeps the skin's.
    if (color.isValid() && color != QColor(Qt::transparent)) {
        // lighter(104) raises the brightness by 4 percent, so a grey of 200 gets a top of 208 and
        // a caller's colour still shows a slight gradient.
        face.top = color.lighter(104);
        face.bottom = color;
    }
    if (!drawBorder)
        face.border = QColor();
    // Tool buttons are flat until they are hot or pressed.
    if (isToolButton && (state == ButtonState::Normal || state == ButtonState::Default))
        face = {QColor(Qt::transparent), QColor(Qt::transparent), QColor()};
    // A flat tool button arrives here with transparent colours and no border, which also discards
    // a colour given by the caller; only its arrow and caption become visible.
    drawRoundedFace(*painter, rect, face.top, face.bottom, face.border, 2.5);
    // The default button gets a second, inner line so that it reads as the one Enter presses.
    if (state == ButtonState::Default && drawBorder && !isToolButton) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        QColor inner = C().defaultBorder;
        inner.setAlpha(70);
        painter->setPen(QPen(inner, 1));
        painter->setBrush(Qt::NoBrush);
        // An inset of 1.5 puts this line on the second pixel from the edge, just inside the
        // border; the radius shrinks by the same one pixel, from 2.5 to 1.5, to keep the corners
        // parallel.
        painter->drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
        painter->restore();
    }
    if (part == ButtonPart::DropDown) {
        // A small arrow in the middle of the part.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        // QRectF gives the exact centre, where QRect::center() would round to a whole pixel.
        const QPointF c = QRectF(rect).center();
        QPainterPath arrow;
        arrow.moveTo(c.x() - 3, c.y() - 1.5);
        arrow.lineTo(c.x() + 3, c.y() - 1.5);
        arrow.lineTo(c.x(), c.y() + 1.5);
        arrow.closeSubpath();
        // The arrow follows the state's symbol colour; textColor affects the caption alone.
        painter->fillPath(arrow, ButtonSymbolColor(state));
        painter->restore();
    }
    if (!caption.isEmpty()) {
        // The canvas belongs to the caller, so its font colour is put back after the caption.
        const QColor previous = canvas.fontColor();
        canvas.setFontColor(textColor.isValid() ? textColor : ButtonSymbolColor(state));
        // With TextShowMnemonic a caption "&Close" is drawn as "Close" with an underlined C.
        int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (wordWrap)
            flags |= Qt::TextWordWrap;
        canvas.drawText(caption, rect.adjusted(2, 2, -2, -2), flags);
        canvas.setFontColor(previous);
    }
}

QRect TdxSkinhalvornWhitePainter::ButtonFocusRect(Canvas &, const QRect &rect)
{
    return rect.adjusted(2, 2, -2, -2);
}

void TdxSkinhalvornWhitePainter::DrawGroupBoxBackground(Canvas &canvas, const QRect &, const QRect &rect)
{
    // Only the inner rect is filled; the box's full bounds are not used.
    canvas.fillRect(rect, C().groupBackground);
}

void TdxSkinhalvornWhitePainter::DrawGroupBoxCaption(
    Canvas &canvas, const QRect &captionRect, const QRect &, GroupBoxCaptionPosition position)
{
    if (position == GroupBoxCaptionPosition::NoCaption || captionRect.isEmpty())
        return;
    canvas.fillRect(captionRect, C().groupCaption);
    // An accent line on the side that faces the content.
    QRect line = captionRect;
    // QRect edges are inclusive, so moving one edge onto the opposite one leaves a line one pixel
    // thick. A top caption on rows 0 to 19 gets its line on row 19.
    switch (position) {
    case GroupBoxCaptionPosition::Top: line.setTop(captionRect.bottom()); break;
    case GroupBoxCaptionPosition::Bottom: line.setBottom(captionRect.top()); break;
    case GroupBoxCaptionPosition::Left: line.setLeft(captionRect.right()); break;
    case GroupBoxCaptionPosition::Right: line.setRight(captionRect.left()); break;
    case GroupBoxCaptionPosition::NoCaption: break;
    }
    canvas.fillRect(line, C().groupCaptionLine);
}

QColor TdxSkinhalvornWhitePainter::GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition)
{
    return enabled ? C().groupText : C().groupTextDisabled;
}

void TdxSkinhalvornWhitePainter::DrawSplitter(
    Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal)
{
    // Clicked outranks highlighted when both are set.
    canvas.fillRect(rect, clicked ? C().splitterClicked : highlighted ? C().splitterHot : C().splitter);
    // Three dots in the middle, along the splitter.
    const QPoint c = rect.center();
    for (int i = -1; i <= 1; ++i) {
        // Dots of 2 by 2 pixels at steps of 5: with the centre at x = 50 a horizontal splitter has
        // them at 44, 49 and 54.
        const QPoint p = horizontal ? QPoint(c.x() + i * 5 - 1, c.y() - 1) : QPoint(c.x() - 1, c.y() + i * 5 - 1);
        // The light dot goes first, one pixel down and right, so that the darker dot covers all
        // but its lower right edge.
        canvas.fillRect(QRect(p + QPoint(1, 1), QSize(2, 2)), C().gripDotLight);
        canvas.fillRect(QRect(p, QSize(2, 2)), C().gripDot);
    }
}

void TdxSkinhalvornWhitePainter::DrawSizeGrip(
    Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner corner)
{
    canvas.fillRect(rect, backgroundColor.isValid() ? backgroundColor : C().sizeGripArea);
    // Six dots in a triangle that points into the corner.
    const bool right = corner == Corner::BottomRight || corner == Corner::TopRight;
    const bool bottom = corner == Corner::BottomRight || corner == Corner::BottomLeft;
    for (int row = 0; row < 3; ++row) {
        // The bound leaves 3, 2 and 1 dots in rows 0, 1 and 2, with row 0 and column 0 nearest the
        // corner.
        for (int col = 0; row + col < 3; ++col) {
            // In a rect from 0 to 11 the right-hand corners give x = 9, 5 and 1, the left-hand
            // ones 1, 5 and 9.
            const int x = right ? rect.right() - 2 - col * 4 : rect.left() + 1 + col * 4;
            const int y = bottom ? rect.bottom() - 2 - row * 4 : rect.top() + 1 + row * 4;
            // In a small rect a dot that does not fit whole is left out, while its highlight is
            // merely clipped.
            if (rect.contains(QRect(x, y, 2, 2))) {
                canvas.fillRect(QRect(x + 1, y + 1, 2, 2).intersected(rect), C().gripDotLight);
                canvas.fillRect(QRect(x, y, 2, 2), C().gripDot);
            }
        }
    }
}

QColor TdxSkinhalvornWhitePainter::DefaultSizeGripAreaColor()
{
    return C().sizeGripArea;
}

QColor TdxSkinhalvornWhitePainter::DefaultHeaderBackgroundColor()
{
    return C().headerBackground;
}

QStringList halvornWhiteSkinNames()
{
    return {QStringLiteral("halvornWhite")};
}

bool IsSkinDrawingSupported()
{
    // An empty function counts as false here and falls through to the real check.
    if (const auto &check = drawingSupportCheck())
        return check();
    // The cast of a null instance is null, so the answer is false until a GUI application object
    // exists; registration has to come after it.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

void SetSkinDrawingSupportCheck(std::function<bool()> check)
{
    drawingSupportCheck() = std::move(check);
}

void RegisterSkinPainters()
{
    // The check never reports: without drawing support the skin is simply not there.
    if (!IsSkinDrawingSupported())
        return;
    for (const QString &name : halvornWhiteSkinNames())
        PaintersManager::instance()->Register(std::make_unique<TdxSkinhalvornWhitePainter>(name));
}

void UnregisterSkinPainters()
{
    // Tested before instance() is touched, so a call after the manager is gone does nothing. The
    // drawing support is not asked again, as it may have ended since registration.
    if (!PaintersManager::exists())
        return;
    for (const QString &name : halvornWhiteSkinNames())
        PaintersManager::instance()->Unregister(name);
}
