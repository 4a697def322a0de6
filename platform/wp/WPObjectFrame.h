// Pictures edited as objects with the mouse: where a picture lies, the frame with eight handles
// a selected picture shows, which handle a point is on, and what a drag on a handle makes of
// the picture's rectangle. Rectangles and points in the document's coordinates (layout pixels).
#pragma once

#include "WPRichTextEditing.h"

#include <QRectF>
#include <QSizeF>

class QPainter;
class QTextDocument;
class TWPCustomRtfEdit;

enum class TWPObjectHandle
{
    None,
    Body, // inside the picture, off the handles: moves it
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left,
};

// Whether the character at position is a picture's object character.
bool isObjectCharacter(const QTextDocument *doc, int position);

// The rectangle of the picture whose object character is at position, as laid out in its
// line; null where no picture is.
QRectF objectRectAt(const QTextDocument *doc, int position);

// The object character of the picture under pos, -1 for none.
int objectAt(const QTextDocument *doc, const QPointF &pos);

// The handles a picture offers under the edit options: the side handles where width or height
// may change, the corners where both may (or keeping the ratio), the body where it may move.
bool handleAllowed(TWPObjectHandle handle, TWPEditOptions options);

// The handle of a picture's frame under pos; handleSize is the handles' width in document
// units. Handles the options do not allow are None (the body where moving is not allowed).
TWPObjectHandle objectHandleAt(const QRectF &rect, const QPointF &pos, qreal handleSize, TWPEditOptions options);

// The shape of the mouse cursor over a handle.
Qt::CursorShape handleCursor(TWPObjectHandle handle);

// The pictures are made no smaller than this by dragging, in layout pixels.
constexpr qreal MinimumObjectSize = 4;

// The rectangle a picture gets when a handle is dragged by delta. Its top-left corner stays
// where the text puts it; a side handle changes the width or the height alone, a corner
// handle both, keeping the ratio of the rectangle when the options say so.
QRectF resizedObjectRect(const QRectF &rect, TWPObjectHandle handle, const QPointF &delta, TWPEditOptions options);

// Draws the frame of a selected picture with its eight handles; pixel is the size of a screen
// pixel in document units.
void paintObjectFrame(QPainter *painter, const QRectF &rect, qreal pixel, TWPEditOptions options);

// Gives the picture at position the size (layout pixels) through its scaling, as one undo step
// with the text: the picture keeps its data and intended size. False when no picture is there.
bool resizePictureAt(TWPCustomRtfEdit *edit, int position, const QSizeF &size);

// Moves the object character at from to the text position to, as one undo step; returns the
// object's new position (from where nothing moved).
int moveObjectCharacter(TWPCustomRtfEdit *edit, int from, int to);
