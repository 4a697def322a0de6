// The numbers and bullets of list paragraphs as text, for writers: what a level counts in,
// the number of an item, and the label the item shows before its text.
#pragma once

#include "WPTypes.h"

#include <QString>

class QTextBlock;
class QTextListFormat;

namespace wp {

// The level (0..8) of a list: the level it was given, else the one its indent shows.
int listLevel(const QTextListFormat &format);
// What a list counts in: the number format it was given, else the one its style shows.
NumberFormat listNumberFormat(const QTextListFormat &format);
// A list that shows a bullet rather than a number.
bool isBulletList(const QTextListFormat &format);
// The number of a list item: its place in its list, counted from the list's start.
int listItemNumber(const QTextBlock &block);
// A number as a level of that format shows it: letters (a..z, then aa..zz), roman
// numerals (1..3999), else decimal.
QString listNumberText(int number, NumberFormat format);
// The label of a list item: its bullet, or its level's text with each place filled with
// the number of that level (this item's, or that of the last item of the level before it
// in the same list); a level without text shows its number and a full stop. Empty for a
// paragraph outside a list.
QString listItemLabel(const QTextBlock &block);

} // namespace wp
