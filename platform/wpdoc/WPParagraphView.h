// A view of a text as typed nodes for writers: paragraphs, and tables with their rows
// and cells, as a word processor's paragraph list shows them. Cells merged into a
// neighbour stay as nodes of their own, flagged as merged; cells that only fill a row
// shorter than its table are left out.
#pragma once

#include <QList>
#include <QTextBlock>

#include <memory>
#include <vector>

class QTextDocument;
class QTextFrame;
class QTextTable;

namespace wp {

enum TWPParagraphType
{
    wpIsSTDPar = 0,
    wpIsTable,
    wpIsTableRow
};

struct WPParNode
{
    enum Type
    {
        Paragraph,
        Table,
        Row,
        Cell
    };
    Type type = Paragraph;
    QTextBlock block;            // paragraphs: the block
    QTextTable *table = nullptr; // tables, rows, cells: the table
    int row = -1;
    int column = -1;
    bool paprColMerge = false; // cell merged into the cell on its left
    bool paprRowMerge = false; // cell merged into the cell above
    int cellWidthTwips = -1;   // width attribute in twips, -1 when absent
    int cellWidthPercent = -1; // width attribute in hundredths of a percent, -1 when absent
    // Cells: the width the table's grid gives the cell (twips). Paragraphs of a view that
    // lays out lines: the width of their lines.
    int laidOutWidthTwips = 0;
    int LineStartNr = 0; // number of the node's first line in the text
    int lineCount = 0;
    WPParNode *parent = nullptr;
    std::vector<std::unique_ptr<WPParNode>> children;

    bool isTableCell() const { return type == Cell; }
    WPParNode *firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    WPParNode *next() const; // the following sibling, or null
};

// Column where the own cells of a row end. The cells after it only fill a row shorter
// than its table: empty cells marked CellFiller (one that got text counts again).
int rowCellsEnd(const QTextTable *table, int row);

// The paragraphs of a document without those of the cells that only fill a row shorter than
// its table (writers leave them out); an empty cell marked as filler before one with text is
// a cell of its row.
QList<QTextBlock> paragraphsWithoutFillers(const QTextDocument *doc);

// Whether b is the empty paragraph that holds the start of a table: it shows as the table,
// writers leave it out and readers make it anew.
bool holdsTableStart(const QTextBlock &b);

// The right edges of a table's columns in twips, one per column: the edges the table
// stored (read from a file, or set by the table dialog), else the columns' width
// constraints (a percentage of textWidthTwips), else equal columns over textWidthTwips;
// the first column starts at the table's left edge (TableLeftTwips).
QList<int> tableGridEdges(const QTextTable *table, int textWidthTwips);

class WPParagraphView
{
public:
    // Builds the view. Tables are measured on a page text width of pageTextWidthTwips
    // (at least an inch). With layOutLines a copy of the text is laid out at that width for
    // the line numbers and the paragraphs' widths; the document itself, its layout and its
    // text width stay as they are. Without it every paragraph counts as one line.
    explicit WPParagraphView(QTextDocument *document, int pageTextWidthTwips = 0, bool layOutLines = false);
    ~WPParagraphView();
    const WPParNode &root() const { return m_root; }

private:
    void addFrame(WPParNode &parent, QTextFrame *frame);
    void addTable(WPParNode &parent, QTextTable *table);
    void number(WPParNode &node, int &line);

    QTextDocument *m_document;
    int m_textWidthTwips;
    std::unique_ptr<QTextDocument> m_laidOut; // the copy laid out for line numbers
    WPParNode m_root;
};

} // namespace wp
