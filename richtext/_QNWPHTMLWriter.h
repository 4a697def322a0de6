// The editor's HTML writer: the word processor's HTML with a style block that is always
// written (link rules, and a body rule for the page background colour), and an explicit
// column grid for every table from which the cells' column spans follow.
#pragma once

#include "WPHtmlWriter.h"
#include "WPRowColArray.h"

#include <memory>
#include <vector>

// One grid column. Width and Position are screen pixels, or hundredths of a percent for a
// column made from a cell with a percentage width (Percent); both kinds add up as plain
// numbers, Percent only decides how the width is printed.
class THTMLColumn
{
public:
    int Width = 0;
    int Position = 0;
    bool Percent = false;
};

// The grid columns of one table, left to right; owns them.
class THTMLTableData
{
public:
    int Count() const { return int(m_columns.size()); }
    THTMLColumn *GetColumn(int Index) const;
    int IndexOf(const THTMLColumn *Column) const;
    void Clear() { m_columns.clear(); }
    // A new column of that width before Before, or appended when Before is none.
    THTMLColumn *InsertColumn(THTMLColumn *Before, int Width);
    // The first column at which the running sum of the widths, its own included, is
    // greater than Pos; none when there is none.
    THTMLColumn *ColumnAt(int Pos) const;
    // The same with a running sum greater than or equal to Pos.
    THTMLColumn *ColumnEndingAtOrAfter(int Pos) const;
    THTMLColumn *NextColumn(const THTMLColumn *Column) const;
    // The widths of Column and all after it; 0 when Column is not in the list.
    int WidthFrom(const THTMLColumn *Column) const;

private:
    std::vector<std::unique_ptr<THTMLColumn>> m_columns;
};

// The width a cell was found to have, kept as the A value of its cell entry.
class THTMLColWidthInfo
{
public:
    int Width = 0;
    bool Percent = false;
};

// The cells of a table being written, with the column grid made from their widths.
class TQNWPRowColArray : public wp::TWPRowColArray
{
public:
    explicit TQNWPRowColArray(const wp::WPParNode &Table);
    ~TQNWPRowColArray() override;

    // Builds the grid from the widths of all cells (first pass), then stores in every
    // cell entry the number of grid columns the cell spans, 0 for fewer than 2 (second).
    void CalcColumns();

    const THTMLTableData &Columns() const { return *FColumns; }
    const THTMLColWidthInfo *WidthInfo(int Row, int Col) const;
    // The width text of a grid column as the writer prints it: "120" or "33%".
    static QString WidthText(const THTMLColumn &Column);

    int FRowCounter = 0;  // rows started so far in this table
    int FCellCounter = 0; // cells started so far in the current row

private:
    std::vector<std::unique_ptr<THTMLColWidthInfo>> FWidthInfos;
    std::unique_ptr<THTMLTableData> FColumns;
};

class TQNWPHTMLWriter : public wp::WPHTMLWriter
{
public:
    explicit TQNWPHTMLWriter(wp::WPDocument *document);
    ~TQNWPHTMLWriter() override;

    static QString className() { return QStringLiteral("TQNWPHTMLWriter"); }
    // Serves only its own class name, in any letter case.
    static bool UseForFormatName(const QString &AFormatName);

    // The colour text of a platform colour value (red in the lowest byte): RRGGBB in upper
    // case, 8 digits when the highest byte is set.
    static QString ColorText(quint32 Color);

protected:
    bool WriteParagraphStart(const wp::WPParNode &Par, wp::TWPParagraphType ParagraphType) override;
    bool WriteParagraphEnd(const wp::WPParNode &Par, wp::TWPParagraphType ParagraphType) override;
    bool NeedStyleSheet() override;
    void WriteStyleSheet() override;
    void CalcColSpan(const wp::WPParNode &Cell, int &ColSpan) override;

private:
    QString fontRulePart() const;

    // The tables being written, innermost last.
    std::vector<std::unique_ptr<TQNWPRowColArray>> FTables;
};

// Registers the writer with the format registry, after the built-in writers, and offers
// it in the save-as and export dialogs beside the built-in HTML. Runs once; later calls do
// nothing.
void QNWPHTMLWriterInitialization();
