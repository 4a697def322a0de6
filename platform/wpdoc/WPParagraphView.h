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

enum TWPParagraphType { wpIsSTDPar = 0, wpIsTable, wpIsTableRow };

struct WPParNode {
    enum Type { Paragraph, Table, Row, Cell };
    Type type = Paragraph;
    QTextBlock block;            // paragraphs: the block
    QTextTable *table = nullptr; // tables, rows, cells: the table
    int row = -1;
    int column = -1;
    bool paprColMerge = false;   // cell merged into the cell on its left
    bool paprRowMerge = false;   // cell merged into the cell above
    int cellWidthTwips = -1;     // width attribute in twips, -1 when absent
    int cellWidthPercent = -1;   // width attribute in hundredths of a percent, -1 when absent
    int laidOutWidthTwips = 0;   // width the layout gave (cells and paragraphs)
    int LineStartNr = 0;         // number of the node's first line in the text
    int lineCount = 0;
    WPParNode *parent = nullptr;
    std::vector<std::unique_ptr<WPParNode>> children;

    bool isTableCell() const { return type == Cell; }
    WPParNode *firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    WPParNode *next() const;     // the following sibling, or null
};

// Column where the own cells of a row end. The cells after it only fill a row shorter
// than its table: empty cells marked CellFiller (one that got text counts again).
int rowCellsEnd(const QTextTable *table, int row);

class WPParagraphView {
public:
    // Builds the view; with a page width (twips) the text is laid out for line numbers
    // and laid-out widths.
    explicit WPParagraphView(QTextDocument *document, int pageTextWidthTwips = 0);
    const WPParNode &root() const { return m_root; }

private:
    void addFrame(WPParNode &parent, QTextFrame *frame);
    void addTable(WPParNode &parent, QTextTable *table);
    void number(WPParNode &node, int &line);

    QTextDocument *m_document;
    bool m_layout;
    WPParNode m_root;
};

} // namespace wp
