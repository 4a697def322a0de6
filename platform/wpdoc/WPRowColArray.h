// The cells of one table as a grid of rows and cell indexes, for writers that need to
// look at a table as a whole before they write it; and the screen-pixel measure of
// widths that such writers use.
#pragma once

#include "WPParagraphView.h"

#include <QList>
#include <QtGlobal>

namespace wp {

// The word processor's screen resolution: Qt's layout unit, 96 pixels per inch.
constexpr int WPScreenPixelsPerInch = 96;

// value * numerator / denominator in 64 bits, rounded to the nearest integer with halves
// away from zero; -1 when denominator is 0 or the result does not fit 32 bits.
int MulDiv(int value, int numerator, int denominator);
// Twips to whole screen pixels, rounded as MulDiv rounds.
inline int twipsToScreenPixels(int twips)
{
    return MulDiv(twips, WPScreenPixelsPerInch, 1440);
}

struct TWPRowColEntry
{
    const WPParNode *Cell = nullptr; // none where the row has fewer cells
    qintptr A = 0;                   // two values for the array's user; A holds a pointer
    qint32 B = 0;
};

class TWPRowColArray
{
public:
    // Rows are the table's row nodes, cells their cell nodes (merged cells included).
    explicit TWPRowColArray(const WPParNode &table);
    virtual ~TWPRowColArray() = default;

    const WPParNode &Table() const { return *m_table; }
    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    // The entry at a row and cell index; an empty entry outside the array.
    TWPRowColEntry &Entry(int row, int col);
    const TWPRowColEntry &Entry(int row, int col) const;

private:
    const WPParNode *m_table;
    int m_rows = 0;
    int m_cols = 0;
    QList<TWPRowColEntry> m_entries;
    TWPRowColEntry m_outside;
};

} // namespace wp
