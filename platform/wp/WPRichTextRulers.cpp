// What the rulers need to know of the control's view.
#include "WPBodyItem.h"
#include "WPPageItem.h"
#include "WPRichText.h"

QRectF TWPCustomRtfEdit::RulerPaperRect() const
{
    if (m_model->isPaged() && !m_pages.isEmpty()) {
        const int page = std::clamp(CurrentPage(), 0, int(m_pages.size()) - 1);
        const QRectF paper(m_pages.at(page)->scenePos(), QSizeF(m_model->paperWidth(), m_model->paperHeight()));
        return mapFromScene(paper).boundingRect();
    }
    if (m_body)
        return mapFromScene(m_body->sceneBoundingRect()).boundingRect();
    return viewport()->rect();
}

qreal TWPCustomRtfEdit::PixelsPerTwip() const
{
    return transform().m11() * TWPPageModel::LayoutDpi / 1440.0;
}
