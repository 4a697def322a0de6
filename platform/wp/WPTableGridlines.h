#pragma once

#include <QtGlobal>

class QPainter;
class QRectF;
class QTextDocument;
class QTextTableCellFormat;
class QTextTableFormat;

// The sides of a table cell.
enum TWPCellSide
{
    wpCellTop,
    wpCellLeft,
    wpCellBottom,
    wpCellRight
};

// The width of the border a cell draws on a side: its own where it has one, else the table's;
// 0 without a visible border.
qreal cellBorderWidth(const QTextTableCellFormat &cell, const QTextTableFormat &table, TWPCellSide side);
// The padding a cell has on a side: its own where it has one, else the table's.
qreal cellPadding(const QTextTableCellFormat &cell, const QTextTableFormat &table, TWPCellSide side);

// Light dotted lines along the cell edges of every table (nested ones too) that meets clip,
// where no border is drawn, so that the cells show on screen; in document coordinates.
void drawGridlines(QPainter *painter, const QTextDocument *doc, const QRectF &clip);
