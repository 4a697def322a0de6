/*
 * Writes a document as HTML with link and background style rules and with an explicit column grid
 * for each table. When a table starts, a TQNWPRowColArray is pushed on FTables, its CalcColumns
 * merges the cell widths of all rows into common columns, and those are printed ahead of the rows.
 * The row and cell counters then follow the paragraphs as they are written, so that CalcColSpan
 * can look up the current cell's span; the table's end pops the array. Nested tables work because
 * the last array is the one in use.
 */
#include "_QNWPHTMLWriter.h"

#include "WPDocument.h"
#include "WPDocumentIO.h"
#include "WPFormats.h"

// ---------------------------------------------------------------------------------------
// THTMLTableData

THTMLColumn *THTMLTableData::GetColumn(int Index) const
{
    return Index >= 0 && Index < Count() ? m_columns[size_t(Index)].get() : nullptr;
}

int THTMLTableData::IndexOf(const THTMLColumn *Column) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)].get() == Column)
            return i;
    return -1;
}

THTMLColumn *THTMLTableData::InsertColumn(THTMLColumn *Before, int Width)
{
    auto column = std::make_unique<THTMLColumn>();
    column->Width = Width;
    THTMLColumn *made = column.get();
    const int at = Before ? IndexOf(Before) : -1;
    if (at < 0)
        m_columns.push_back(std::move(column));
    else
        m_columns.insert(m_columns.begin() + at, std::move(column));
    return made;
}

// With widths 100 and 50, Pos 99 gives the first column, 100 the second and 150 none: a position
// on a border belongs to the column on its right.
THTMLColumn *THTMLTableData::ColumnAt(int Pos) const
{
    int sum = 0;
    for (const auto &column : m_columns) {
        sum += column->Width;
        if (sum > Pos)
            return column.get();
    }
    return nullptr;
}

THTMLColumn *THTMLTableData::ColumnEndingAtOrAfter(int Pos) const
{
    // Here a border belongs to the column on its left: with widths 100 and 50, Pos 100 gives the
    // first column.
    int sum = 0;
    for (const auto &column : m_columns) {
        sum += column->Width;
        if (sum >= Pos)
            return column.get();
    }
    return nullptr;
}

THTMLColumn *THTMLTableData::NextColumn(const THTMLColumn *Column) const
{
    const int i = IndexOf(Column);
    return i >= 0 ? GetColumn(i + 1) : nullptr;
}

int THTMLTableData::WidthFrom(const THTMLColumn *Column) const
{
    const int from = IndexOf(Column);
    if (from < 0)
        return 0;
    int sum = 0;
    for (int i = from; i < Count(); ++i)
        sum += m_columns[size_t(i)]->Width;
    return sum;
}

// ---------------------------------------------------------------------------------------
// TQNWPRowColArray

TQNWPRowColArray::TQNWPRowColArray(const wp::WPParNode &Table)
    : TWPRowColArray(Table), FColumns(std::make_unique<THTMLTableData>())
{
}

TQNWPRowColArray::~TQNWPRowColArray() = default;

const THTMLColWidthInfo *TQNWPRowColArray::WidthInfo(int Row, int Col) const
{
    // A is an integer field used to carry the pointer that CalcColumns puts there; FWidthInfos
    // owns the object, so the pointer lasts until the next CalcColumns or the end of this array.
    return reinterpret_cast<const THTMLColWidthInfo *>(Entry(Row, Col).A);
}

QString TQNWPRowColArray::WidthText(const THTMLColumn &Column)
{
    // Percent widths are hundredths and the division drops the rest: 3333 prints as "33%".
    return Column.Percent ? QString::number(Column.Width / 100) + QLatin1Char('%') : QString::number(Column.Width);
}

void TQNWPRowColArray::CalcColumns()
{
    // On a repeated call the A values point at freed infos from here until the first pass has
    // replaced them, so no entry may be read in between.
    FColumns->Clear();
    FWidthInfos.clear();
    // pos[r] is where the next cell of row r starts. Rows 100+200 and 150+150 give the grid 100,
    // 50, 150: the first cells make columns 100 and 50, then the 200 cell starts at 100, finds 50
    // left and appends 150; the last cell ends on the border at 300 and changes nothing.
    QList<int> pos(RowCount(), 0);

    // First pass: every cell width, row by row within each cell index, refines the grid.
    for (int c = 0; c < ColCount(); ++c) {
        for (int r = 0; r < RowCount(); ++r) {
            wp::TWPRowColEntry &entry = Entry(r, c);
            FWidthInfos.push_back(std::make_unique<THTMLColWidthInfo>());
            THTMLColWidthInfo *info = FWidthInfos.back().get();
            entry.A = reinterpret_cast<qintptr>(info);
            int w = 0;
            if (const wp::WPParNode *cell = entry.Cell) {
                // An explicit width wins over a percentage, and 0 counts as given; only when both
                // are negative is the laid-out width taken.
                if (cell->cellWidthTwips >= 0) {
                    w = wp::twipsToScreenPixels(cell->cellWidthTwips);
                } else if (cell->cellWidthPercent >= 0) {
                    w = cell->cellWidthPercent;
                    info->Percent = true;
                } else {
                    w = wp::twipsToScreenPixels(cell->laidOutWidthTwips);
                }
            }
            info->Width = w;
            // A cell without width keeps its info entry but neither changes the grid nor moves the
            // row's position.
            if (w <= 0)
                continue;
            THTMLColumn *col = FColumns->ColumnAt(pos[r]);
            if (!col) {
                THTMLColumn *added = FColumns->InsertColumn(nullptr, w);
                added->Position = pos[r];
                added->Percent = info->Percent;
            } else {
                const int rest = FColumns->WidthFrom(col);
                if (rest >= w) {
                    // The column in which the cell ends is split there; a border one off
                    // (rounding of the pixel conversion) moves by one instead.
                    THTMLColumn *c2 = col;
                    while (c2->Position + c2->Width < pos[r] + w) {
                        THTMLColumn *next = FColumns->NextColumn(c2);
                        if (!next)
                            break;
                        c2 = next;
                    }
                    const int d = c2->Position + c2->Width - (pos[r] + w);
                    if (d > 1) {
                        // A 300 wide column in which a cell ends at 100 gives d = 200: a new
                        // column of 100 goes in front, and the old one becomes 200 wide at
                        // position 100.
                        THTMLColumn *split = FColumns->InsertColumn(c2, c2->Width - d);
                        split->Position = c2->Position;
                        split->Percent = info->Percent;
                        c2->Width = d;
                        c2->Position += split->Width;
                    } else if (d == 1) {
                        c2->Width -= 1;
                    }
                } else if (qAbs(w - rest) > 1) {
                    // The cell reaches past the grid's end, so only the missing part is appended;
                    // an excess of just 1 is taken as rounding and adds no column.
                    THTMLColumn *added = FColumns->InsertColumn(nullptr, w - rest);
                    added->Position = col->Position + rest;
                    added->Percent = info->Percent;
                }
            }
            pos[r] += w;
        }
    }

    // Second pass: the grid columns each cell spans.
    pos.fill(0);
    for (int c = 0; c < ColCount(); ++c) {
        for (int r = 0; r < RowCount(); ++r) {
            wp::TWPRowColEntry &entry = Entry(r, c);
            if (!entry.Cell) {
                entry.B = 0;
                continue;
            }
            THTMLColumn *col = FColumns->ColumnAt(pos[r]);
            pos[r] += reinterpret_cast<const THTMLColWidthInfo *>(entry.A)->Width;
            if (!col) {
                // The cell starts where the grid ends: it covers no grid column, and is
                // written without a span of its own.
                entry.B = 0;
                continue;
            }
            const int first = FColumns->IndexOf(col);
            // The last cell of a row reaches to the last column.
            const bool hasFollower = Entry(r, c + 1).Cell != nullptr;
            int i = first;
            while (i < FColumns->Count()) {
                const THTMLColumn *at = FColumns->GetColumn(i);
                if (hasFollower && at->Position + at->Width > pos[r])
                    break;
                ++i;
            }
            const int span = i - first;
            // With the grid 100, 50, 150, a first cell of 150 covers two columns and gets 2; a
            // first cell of 100 covers one and gets 0, meaning no span.
            entry.B = span < 2 ? 0 : span;
        }
    }
}

// ---------------------------------------------------------------------------------------
// TQNWPHTMLWriter

TQNWPHTMLWriter::TQNWPHTMLWriter(wp::WPDocument *document) : WPHTMLWriter(document) {}

TQNWPHTMLWriter::~TQNWPHTMLWriter() = default;

bool TQNWPHTMLWriter::UseForFormatName(const QString &AFormatName)
{
    return AFormatName.compare(className(), Qt::CaseInsensitive) == 0;
}

QString TQNWPHTMLWriter::ColorText(quint32 Color)
{
    // Exchanges the lowest and third bytes: 0x000000FF, pure red, becomes FF0000. The padding
    // below keeps the leading zeros, so 0x00FF0000 gives 0000FF.
    const quint32 swapped =
        (Color & 0xFF000000u) | ((Color & 0xFFu) << 16) | (Color & 0xFF00u) | ((Color >> 16) & 0xFFu);
    return QString::number(swapped, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

bool TQNWPHTMLWriter::NeedStyleSheet()
{
    return true;
}

QString TQNWPHTMLWriter::fontRulePart() const
{
    // QString::number formats in the C locale: "." and no group separators.
    return QStringLiteral("font-family:") + defaultFontName() + QStringLiteral(";font-size:") +
           QString::number(defaultFontSize(), 'f', 2) + QStringLiteral("pt;");
}

void TQNWPHTMLWriter::WriteStyleSheet()
{
    WPHTMLWriter::WriteStyleSheet();
    const QColor text = defaultTextColor();
    // Red goes into the lowest byte because ColorText expects that order; an invalid colour
    // becomes 0 and prints as 000000.
    const quint32 color =
        text.isValid() ? quint32(text.red()) | quint32(text.green()) << 8 | quint32(text.blue()) << 16 : 0;
    const QString font = fontRulePart();
    for (const char *selector : {"a", "a:visited", "a:hover"})
        WriteString(QLatin1String(selector) + QStringLiteral(" { ") + font +
                    QStringLiteral("%1: #%2;").arg(QStringLiteral("color"), ColorText(color)) +
                    QStringLiteral(" }\r\n"));
    // Stands for "no background stored", since 0 is a real colour, black. The variable name has to
    // match PageBackgroundColorName, under which the page setup form stores the colour.
    constexpr qint32 NoBackground = 0x1FFFFFFF;
    const qint32 background =
        wp::GetExtraDataInteger(document(), QStringLiteral("page-background-color"), NoBackground);
    if (background != NoBackground)
        WriteString(QStringLiteral("body { ") + font +
                    QStringLiteral("%1: #%2;").arg(QStringLiteral("background"), ColorText(quint32(background))) +
                    QStringLiteral(" }\r\n"));
}

bool TQNWPHTMLWriter::WriteParagraphStart(const wp::WPParNode &Par, wp::TWPParagraphType ParagraphType)
{
    // The counters below move only after the base call, so a CalcColSpan made during it sees the
    // cell's zero-based index in FCellCounter, whereas FRowCounter, raised when the row started,
    // is already one past the row's index.
    const bool result = WPHTMLWriter::WriteParagraphStart(Par, ParagraphType);
    if (Par.isTableCell()) {
        if (!FTables.empty())
            ++FTables.back()->FCellCounter;
        // An empty cell over lines of its own content keeps their height.
        bool holdsText = false;
        for (const auto &child : Par.children)
            if (child->type == wp::WPParNode::Paragraph && child->block.length() > 1)
                holdsText = true;
        const wp::WPParNode *child = Par.firstChild();
        if (!holdsText && child && child->LineStartNr != Par.LineStartNr)
            for (int i = 0; i < child->LineStartNr - Par.LineStartNr; ++i)
                WriteString(QStringLiteral("<br>"));
        LastChar = QLatin1Char(' ');
    } else if (ParagraphType == wp::wpIsTable) {
        // Pushed even for a table without children, so that the pop in WriteParagraphEnd has its
        // match.
        FTables.push_back(std::make_unique<TQNWPRowColArray>(Par));
        TQNWPRowColArray *table = FTables.back().get();
        if (Par.firstChild()) {
            table->CalcColumns();
            const THTMLTableData &grid = table->Columns();
            WriteString(QStringLiteral("<colgroup>\r\n"));
            for (int i = 0; i < grid.Count(); ++i)
                WriteString(
                    QStringLiteral("<col width=\"%1\" />\r\n").arg(TQNWPRowColArray::WidthText(*grid.GetColumn(i))));
            WriteString(QStringLiteral("</colgroup>\r\n"));
            WriteString(QStringLiteral("<!-- Hack for Internet Explorer and Opera can't handle colgroup -->\r\n"));
            // This zero-height row repeats the widths. It is written as plain text, not as a row
            // paragraph, so FRowCounter does not count it and the entry indexes stay right.
            WriteString(QStringLiteral("<tr style=\"height:0;line-height:0;border:0;\">\r\n"));
            for (int i = 0; i < grid.Count(); ++i)
                WriteString(
                    QStringLiteral("<td width=\"%1\" />\r\n").arg(TQNWPRowColArray::WidthText(*grid.GetColumn(i))));
            WriteString(QStringLiteral("</tr>\r\n"));
        }
    } else if (ParagraphType == wp::wpIsTableRow) {
        if (!FTables.empty()) {
            ++FTables.back()->FRowCounter;
            FTables.back()->FCellCounter = 0;
        }
    }
    return result;
}

bool TQNWPHTMLWriter::WriteParagraphEnd(const wp::WPParNode &Par, wp::TWPParagraphType ParagraphType)
{
    const bool result = WPHTMLWriter::WriteParagraphEnd(Par, ParagraphType);
    if (ParagraphType == wp::wpIsTable && !FTables.empty())
        FTables.pop_back();
    return result;
}

void TQNWPHTMLWriter::CalcColSpan(const wp::WPParNode &Cell, int &ColSpan)
{
    // Cells merged into this one, and the cell itself; -1 for a merged or non-cell.
    WPHTMLWriter::CalcColSpan(Cell, ColSpan);
    if (FTables.empty())
        return;
    const TQNWPRowColArray &table = *FTables.back();
    // CalcColumns stores 0 or at least 2 here. A merge count of 2 with a grid span of 3 gives 3;
    // with a grid span of 0 it stays 2.
    const int gridSpan = table.Entry(table.FRowCounter - 1, table.FCellCounter).B;
    // A merged cell is as wide as the cells merged into it, so its grid span counts the
    // same columns again: it replaces the merge count instead of adding to it.
    if (ColSpan > 0 && gridSpan >= 2)
        ColSpan = gridSpan;
    else
        ColSpan += gridSpan;
}

void QNWPHTMLWriterInitialization()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wp::WPFormatRegistry::registerWriter<TQNWPHTMLWriter>();
    WPDocumentIO::addSaveFormat({TQNWPHTMLWriter::className(), QStringLiteral("HTML with column grid"),
                                    {QStringLiteral("htm"), QStringLiteral("html")}},
        QStringLiteral("HTML"));
}
