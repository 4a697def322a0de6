/*
 * Turns each painter call into one line of text appended to the public calls list, then either
 * fills a rectangle or answers from a public setting. The small text helpers give enums, flags,
 * colours and rectangles a fixed spelling, so a test can compare whole strings; changing a
 * spelling changes what those comparisons see. Drawing goes through fill(), which touches the
 * canvas only when a fill colour is set. The scoped class at the end puts such a painter in force
 * through two shared objects, the painters manager and the root look and feel, and undoes both in
 * its destructor.
 */
#include "RecordingPainter.h"

#include "Canvas.h"
#include "LookAndFeel.h"
#include "PaintersManager.h"

#include <memory>

namespace qn {

namespace {
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString positionText(GroupBoxCaptionPosition position)
{
    // There is no default label, so a compiler can warn when an enumerator is added without a text
    // here; a value outside the enum falls through to the empty string.
    switch (position) {
    case GroupBoxCaptionPosition::Top: return QStringLiteral("Top");
    case GroupBoxCaptionPosition::Bottom: return QStringLiteral("Bottom");
    case GroupBoxCaptionPosition::Left: return QStringLiteral("Left");
    case GroupBoxCaptionPosition::Right: return QStringLiteral("Right");
    case GroupBoxCaptionPosition::NoCaption: return QStringLiteral("NoCaption");
    }
    return QString();
}

QString cornerText(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft: return QStringLiteral("TopLeft");
    case Corner::TopRight: return QStringLiteral("TopRight");
    case Corner::BottomLeft: return QStringLiteral("BottomLeft");
    case Corner::BottomRight: return QStringLiteral("BottomRight");
    }
    return QString();
}
} // namespace

RecordingPainter::RecordingPainter(const QString &name, bool isSkin) : m_name(name), m_isSkin(isSkin) {}

QString RecordingPainter::rectText(const QRect &r)
{
    // Adds the width and height instead of using right() and bottom(), which in QRect lie one
    // less: a 100 by 40 rectangle at (10,5) is written [10,5,110,45].
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height());
}

QString RecordingPainter::stateText(ButtonState state)
{
    switch (state) {
    case ButtonState::Default: return QStringLiteral("Default");
    case ButtonState::Normal: return QStringLiteral("Normal");
    case ButtonState::Hot: return QStringLiteral("Hot");
    case ButtonState::Pressed: return QStringLiteral("Pressed");
    case ButtonState::Disabled: return QStringLiteral("Disabled");
    }
    return QString();
}

QString RecordingPainter::colorText(const QColor &color)
{
    // name() gives #rrggbb without the alpha, so colours that differ only in opacity are written
    // alike.
    return color.isValid() ? color.name() : QStringLiteral("default");
}

void RecordingPainter::fill(Canvas &canvas, const QRect &rect)
{
    if (fillColor.isValid())
        canvas.fillRect(rect, fillColor);
}

void RecordingPainter::DrawPanelContent(Canvas &canvas, const QRect &rect, bool border)
{
    calls << QStringLiteral("DrawPanelContent(%1, border=%2)").arg(rectText(rect), flag(border));
    fill(canvas, rect);
}

void RecordingPainter::DrawWindowContent(Canvas &canvas, const QRect &rect)
{
    calls << QStringLiteral("DrawWindowContent(%1)").arg(rectText(rect));
    fill(canvas, rect);
}

QColor RecordingPainter::ButtonSymbolColor(ButtonState state, const QColor &defaultColor)
{
    calls << QStringLiteral("ButtonSymbolColor(%1, %2)").arg(stateText(state), colorText(defaultColor));
    // The default is recorded above even when symbolColor overrides it, so the text shows what the
    // caller passed, not what it got back.
    return symbolColor.isValid() ? symbolColor : defaultColor;
}

int RecordingPainter::ButtonBorderSize(ButtonState state)
{
    calls << QStringLiteral("ButtonBorderSize(%1)").arg(stateText(state));
    return borderSizes.value(state, 2);
}

void RecordingPainter::DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state,
    bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton, ButtonPart part)
{
    // All nine texts go into a single arg() call, which replaces the markers in one pass; a
    // caption that itself contains "%3" is therefore kept as it is, where chained calls would
    // substitute into it.
    calls << QStringLiteral("DrawButton(%1, '%2', %3, border=%4, color=%5, text=%6, wrap=%7, tool=%8, part=%9)")
                 .arg(rectText(rect), caption, stateText(state), flag(drawBorder), colorText(color),
                     colorText(textColor), flag(wordWrap), flag(isToolButton),
                     part == ButtonPart::Button ? QStringLiteral("Button") : QStringLiteral("DropDown"));
    fill(canvas, rect);
}

QRect RecordingPainter::ButtonFocusRect(Canvas &, const QRect &rect)
{
    calls << QStringLiteral("ButtonFocusRect(%1)").arg(rectText(rect));
    // With the default inset of 3, [0,0,100,40] becomes [3,3,97,37].
    return rect.adjusted(focusRectInset, focusRectInset, -focusRectInset, -focusRectInset);
}

void RecordingPainter::DrawGroupBoxBackground(Canvas &canvas, const QRect &bounds, const QRect &rect)
{
    calls << QStringLiteral("DrawGroupBoxBackground(%1, %2)").arg(rectText(bounds), rectText(rect));
    // Both rectangles are recorded, but only the second is filled, not the whole bounds.
    fill(canvas, rect);
}

void RecordingPainter::DrawGroupBoxCaption(
    Canvas &canvas, const QRect &captionRect, const QRect &textRect, GroupBoxCaptionPosition position)
{
    calls << QStringLiteral("DrawGroupBoxCaption(%1, %2, %3)")
                 .arg(rectText(captionRect), rectText(textRect), positionText(position));
    fill(canvas, captionRect);
}

QColor RecordingPainter::GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition position)
{
    calls << QStringLiteral("GroupBoxTextColor(enabled=%1, %2)").arg(flag(enabled), positionText(position));
    return groupBoxTextColor;
}

void RecordingPainter::DrawSplitter(Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal)
{
    calls << QStringLiteral("DrawSplitter(%1, highlighted=%2, clicked=%3, horizontal=%4)")
                 .arg(rectText(rect), flag(highlighted), flag(clicked), flag(horizontal));
    fill(canvas, rect);
}

void RecordingPainter::DrawSizeGrip(Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner corner)
{
    calls << QStringLiteral("DrawSizeGrip(%1, %2, %3)")
                 .arg(rectText(rect), colorText(backgroundColor), cornerText(corner));
    fill(canvas, rect);
}

QColor RecordingPainter::DefaultSizeGripAreaColor()
{
    calls << QStringLiteral("DefaultSizeGripAreaColor()");
    return sizeGripAreaColor;
}

QColor RecordingPainter::DefaultHeaderBackgroundColor()
{
    calls << QStringLiteral("DefaultHeaderBackgroundColor()");
    return headerBackgroundColor;
}

// The old skin name, and whether it was assigned at all, are read before the body changes them.
// Nested scopes must end in reverse order, since each one restores what it found.
ScopedRecordingSkin::ScopedRecordingSkin(const QString &name)
    : m_name(name), m_previousSkin(LookAndFeel::root()->skinName()),
      m_previousAssigned(LookAndFeel::root()->assignedValues() & LookAndFeel::SkinNameValue)
{
    auto painter = std::make_unique<RecordingPainter>(name, true);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty; from then on
    // m_painter does not own the painter.
    m_painter = painter.get();
    PaintersManager::instance()->Register(std::move(painter));
    // The name is set only after registering, so that a painter is already there under it.
    LookAndFeel::root()->setSkinName(name);
}

ScopedRecordingSkin::~ScopedRecordingSkin()
{
    // Switches away from the recording skin before unregistering it, so the root does not name a
    // painter that has been removed.
    LookAndFeel::root()->setSkinName(m_previousSkin);
    // Putting the old name back is itself an assignment, so a name that was not assigned before is
    // reset as well.
    if (!m_previousAssigned)
        LookAndFeel::root()->reset(LookAndFeel::SkinNameValue);
    if (PaintersManager::exists())
        PaintersManager::instance()->Unregister(m_name);
}

} // namespace qn
