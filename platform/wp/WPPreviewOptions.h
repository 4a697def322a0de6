#pragma once

// Settings of the print preview beside those the editor control shares with it.

#include "WPRichText.h"

#include <QFlags>

// Centres the pages in the preview when they are narrower than its window. A view
// option of the preview alone, kept apart from the editor's own options.
constexpr TWPViewOption wpCenterPaintPages = TWPViewOption(1u << 24);

// What the user may do in a page view.
enum TWPEditOptionEx : unsigned
{
    wpDisableSelection = 1u << 0,
    wpDisableCaret = 1u << 1,
};
Q_DECLARE_FLAGS(TWPEditOptionsEx, TWPEditOptionEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPEditOptionsEx)
