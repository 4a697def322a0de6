#pragma once

#include <functional>

class QWidget;

// The form at the top of a control's parent chain: the outermost parent when it
// is a form (a dialog, a main window or a widget marked as a form), else nullptr.
// The control itself is never the result.
QWidget *GetTopParentForm(const QWidget *AControl);

// Scales a length designed at the form's resolution to the screen's: Value times
// the screen's logical pixels per inch over the form's PixelsPerInch (its
// "PixelsPerInch" property, else the screen's value), or over 96 without a form.
// Rounded to the nearest integer, halves away from zero. Qt's device-pixel ratio
// scales on top of logical pixels, so lengths are never scaled twice.
int ScaleToScreenDPI(const QWidget *AControl, int Value);

// The screen's logical pixels per inch; a test may put its own source in place.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInchSource(std::function<int()> source);

// Value * numerator / denominator with a 64-bit product, rounded half away from
// zero; -1 for a zero denominator or a result beyond 32 bits.
int MulDiv(int value, int numerator, int denominator);
