/*
 * Converts design lengths to screen pixels. ScaleToScreenDPI takes the screen resolution from
 * ScreenPixelsPerInch and the design resolution from the form found by GetTopParentForm, then
 * leaves the rounding to MulDiv.
 */
#include "_QNDPIScaling.h"

#include "ComponentState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <limits>

namespace {
std::function<int()> &screenSource()
{
    static std::function<int()> source;
    return source;
}
} // namespace

int ScreenPixelsPerInch()
{
    // An empty function counts as no source, so setting one restores the real screen's value.
    // Without a primary screen the result is 96.
    if (const auto &source = screenSource())
        return source();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInch());
    return 96;
}

void SetScreenPixelsPerInchSource(std::function<int()> source)
{
    screenSource() = std::move(source);
}

int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(value) * numerator;
    const unsigned long long divisor = static_cast<unsigned long long>(std::llabs(denominator));
    // Adding half the divisor to the magnitude rounds both signs alike: for 5 * 1 / 2 this is (10
    // + 2) / 4 = 3, and -5 gives -3.
    const unsigned long long magnitude =
        (static_cast<unsigned long long>(std::llabs(product)) * 2 + divisor) / (2 * divisor);
    const long long signedMagnitude = static_cast<long long>(magnitude);
    const long long result = ((product < 0) != (denominator < 0)) ? -signedMagnitude : signedMagnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

QWidget *GetTopParentForm(const QWidget *AControl)
{
    if (!AControl)
        return nullptr;
    QWidget *parent = AControl->parentWidget();
    if (!parent)
        return nullptr;
    while (parent->parentWidget())
        parent = parent->parentWidget();
    // A plain top-level container is no form: its controls scale from 96.
    return qn::isForm(parent) ? parent : nullptr;
}

int ScaleToScreenDPI(const QWidget *AControl, int Value)
{
    const int screen = ScreenPixelsPerInch();
    const QWidget *form = GetTopParentForm(AControl);
    if (!form)
        return MulDiv(Value, screen, 96);
    // A missing or non-positive property falls back to the screen value, which leaves Value
    // unchanged. With 96 on the form and 120 on the screen, 10 becomes 12.5 and rounds to 13.
    const int formPixelsPerInch = form->property("PixelsPerInch").toInt();
    return MulDiv(Value, screen, formPixelsPerInch > 0 ? formPixelsPerInch : screen);
}
