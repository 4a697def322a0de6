#include "_QNButtonPainter.h"

#include "_QNDPIScaling.h"
#include "ImageList.h"
#include "LookAndFeel.h"

#include <QPainter>
#include <QWidget>

TQNCustomButtonPainter::TQNCustomButtonPainter()
    : m_lookAndFeel(std::make_unique<qn::LookAndFeel>()), m_canvas(std::make_unique<qn::Canvas>()),
      m_glyph(std::make_unique<TQNButtonGlyph>())
{
}

TQNCustomButtonPainter::~TQNCustomButtonPainter()
{
    m_glyph.reset();
    m_canvas.reset();
    m_lookAndFeel.reset();
}

void TQNCustomButtonPainter::SetLookAndFeel(const qn::LookAndFeel *value)
{
    if (value)
        m_lookAndFeel->assign(*value);
}

int TQNCustomButtonPainter::ScaleDesignDimToDPI(const QWidget *AControl, int X) const
{
    return ScaleToScreenDPI(AControl, X);
}

bool TQNCustomButtonPainter::Calcualte(const QWidget *AControl, bool AutoSize, const QFont *AFont,
    const QString &Caption, const qn::ImageList *ImageList, TAnchors Anchors, QRect &ABounds, TAlign Align)
{
    if (!AutoSize)
        return false;
    const QRect original = ABounds;
    int w;
    int h;
    if (ImageList) {
        w = ScaleDesignDimToDPI(AControl, ImageList->width() + 6);
        h = ScaleDesignDimToDPI(AControl, ImageList->height() + 6);
    } else {
        w = ScaleDesignDimToDPI(AControl, 30);
        h = ScaleDesignDimToDPI(AControl, 25);
    }
    // The caption can only be measured once the control has its window.
    if (!Caption.isEmpty() && AControl->testAttribute(Qt::WA_WState_Created)) {
        const QFont font = AFont ? *AFont : m_canvas->font();
        w += ScaleDesignDimToDPI(AControl, 10) + QFontMetrics(font).horizontalAdvance(Caption);
    }
    // Bounds are kept as left, top, right and bottom with right = left + width.
    int left = original.x();
    int top = original.y();
    const int right = original.x() + original.width();
    const int bottom = original.y() + original.height();
    if (Anchors & akRight)
        left = right - w;
    if (Anchors & akBottom)
        top = bottom - h;
    QRect result(left, top, w, h);
    if (Align == alLeft || Align == alRight) {
        result.setTop(original.top());
        result.setHeight(original.height());
    } else if (Align == alTop || Align == alBottom) {
        result.setLeft(original.left());
        result.setWidth(original.width());
    }
    ABounds = result;
    return true;
}

qn::ButtonState TQNCustomButtonPainter::StateFor(bool Enabled, bool Down, bool MouseOver, bool Focused)
{
    if (!Enabled)
        return qn::ButtonState::Disabled;
    if (Down)
        return qn::ButtonState::Pressed;
    if (MouseOver)
        return qn::ButtonState::Hot;
    if (Focused)
        return qn::ButtonState::Default;
    return qn::ButtonState::Normal;
}

void TQNCustomButtonPainter::PaintButton(QWidget *AControl, QPainter *APainter, const QFont *AFont,
    const QString &Caption, bool ShowBoarder, bool Down, bool MouseOver, bool MouseOverBoarder, bool Focused,
    bool Enabled, const QRect &ClientRect, qn::ImageList *ImageList, int ImageIndex, bool WordWrap, bool AIsToolButton)
{
    // 1. The canvas.
    if (APainter)
        m_canvas->setPainter(APainter);
    QPainter *painter = m_canvas->painter();
    if (!painter)
        return;
    qn::Canvas &canvas = *m_canvas;
    qn::LookAndFeelPainter *lf = m_lookAndFeel->painter();
    const QRect r = ClientRect;

    // 2. What the parent shows behind the button; the desktop style's buttons are opaque.
    // Overlapping buttons each draw the other as part of their background: the second level
    // is left out, which ends the recursion.
    static QList<const QWidget *> drawingBackground;
    if (!lf->IsNativePainter() && !drawingBackground.contains(AControl)) {
        drawingBackground.append(AControl);
        try {
            qn::drawParentBackground(*painter, AControl, r);
        } catch (...) {
            drawingBackground.removeOne(AControl);
            throw;
        }
        drawingBackground.removeOne(AControl);
    }

    // 3. State and font.
    if (AFont)
        canvas.setFont(*AFont);
    const qn::ButtonState state = StateFor(Enabled, Down, MouseOver, Focused);
    canvas.setFontColor(lf->ButtonSymbolColor(state, canvas.fontColor()));

    // 4. Face and border.
    if (ShowBoarder || (MouseOverBoarder && MouseOver))
        lf->DrawButton(canvas, r, QString(), state, true, QColor(), canvas.fontColor(), false, AIsToolButton,
            qn::ButtonPart::Button);

    // 5. Text direction follows the control.
    painter->setLayoutDirection(AControl->layoutDirection());
    int flags = 0;

    // 6. - 10. Glyph and caption inside the border, under a clip that is always restored.
    canvas.saveClipRegion();
    try {
        const int border = ScaleDesignDimToDPI(AControl, lf->ButtonBorderSize(state));
        canvas.setClipRegion(QRegion(r.adjusted(border, border, -border, -border)));
        m_glyph->SetImages(ImageList);
        m_glyph->SetImageIndex(ImageIndex);
        const int inset = ScaleDesignDimToDPI(AControl, lf->ButtonBorderSize(qn::ButtonState::Default));
        QRect c = r.adjusted(inset, inset, -inset, -inset);

        if (ImageList && ImageIndex >= 0) {
            const int g = m_glyph->ImageSize().height();
            const int m = c.height() / 2 - g / 2;
            m_glyph->DrawButtonGlyph(*painter, QPoint(c.left() + m, c.top() + m), state);
            c.setLeft(c.left() + m + g + m);
        }

        // Centred across; down by half the free height (the text is laid out from the top).
        flags |= Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip;
        if (WordWrap)
            flags |= Qt::TextWordWrap;
        const int t = canvas.textHeight(Caption);
        c.setTop(c.top() + c.height() / 2 - t / 2);
        canvas.drawText(Caption, c, flags);
    } catch (...) {
        canvas.restoreClipRegion();
        throw;
    }
    canvas.restoreClipRegion();

    // 11. The focus rectangle, outside the border clip.
    if (Focused)
        canvas.drawFocusRect(lf->ButtonFocusRect(canvas, r));
}
