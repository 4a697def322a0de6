/*
 * Lays a table node's cells out as a row-major grid and supplies the rounded division used for
 * widths. The grid points into the paragraph view's nodes, so the view has to outlive it.
 */
#include "WPRowColArray.h"

#include <limits>

namespace wp {

int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(value) * numerator;
    // Division truncates toward zero: -5 / 2 gives -2 with rest -1, which the rounding below turns
    // into -3.
    qint64 quotient = product / denominator;
    const qint64 rest = product % denominator;
    // Halves round away from zero.
    if (2 * qAbs(rest) >= qAbs(qint64(denominator)))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

TWPRowColArray::TWPRowColArray(const WPParNode &table) : m_table(&table)
{
    m_rows = int(table.children.size());
    // The widest row sets the column count; shorter rows keep entries with a null Cell at their
    // end.
    for (const auto &row : table.children)
        m_cols = qMax(m_cols, int(row->children.size()));
    m_entries.resize(qsizetype(m_rows) * m_cols);
    for (int r = 0; r < m_rows; ++r) {
        const auto &cells = table.children[size_t(r)]->children;
        for (int c = 0; c < int(cells.size()); ++c)
            m_entries[qsizetype(r) * m_cols + c].Cell = cells[size_t(c)].get();
    }
}

TWPRowColEntry &TWPRowColArray::Entry(int row, int col)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) {
        // Resets the shared spare entry, so values written outside the grid are gone at the next
        // such access.
        m_outside = TWPRowColEntry();
        return m_outside;
    }
    return m_entries[qsizetype(row) * m_cols + col];
}

const TWPRowColEntry &TWPRowColArray::Entry(int row, int col) const
{
    return const_cast<TWPRowColArray *>(this)->Entry(row, col);
}

} // namespace wp
