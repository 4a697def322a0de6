#pragma once

class QPainter;
class QRectF;
class QTextDocument;

// Light dotted lines along the cell edges of every table (nested ones too) that meets clip,
// where no border is drawn, so that the cells show on screen; in document coordinates.
void drawGridlines(QPainter *painter, const QTextDocument *doc, const QRectF &clip);
