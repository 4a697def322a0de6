#pragma once

#include <QGraphicsItem>

class TWPCustomRtfEdit;

// One sheet of paper: paper, margin lines, header and footer, and in the views with several
// pages side by side also the body text.
class TWPPageItem : public QGraphicsItem
{
public:
    TWPPageItem(TWPCustomRtfEdit *edit, int page);

    int page() const { return m_page; }
    void setPage(int page);
    // In the views with several pages side by side the sheet shows its part of the body text
    // and passes the pointer on to it.
    void setDrawBody(bool on);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override;

protected:
    bool sceneEvent(QEvent *event) override;

private:
    // Grid lines and the caret over the body text, in the document's coordinates.
    void paintBodyMarks(QPainter *painter, const QRectF &exposed);

    TWPCustomRtfEdit *m_edit;
    int m_page;
    bool m_drawBody = false;
};
