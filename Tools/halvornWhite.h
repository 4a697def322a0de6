// The product skin "halvornWhite": a light, calm painter of our own design. Every colour it
// uses is in HalvornWhiteColors; the painter itself only decides shapes.
#pragma once

#include "LookAndFeelPainter.h"

#include <QColor>
#include <QStringList>

#include <functional>

namespace qn {
class Canvas;
}

// The skin's colours, in one place.
struct HalvornWhiteColors
{
    // Windows and panels.
    QColor window{0xFF, 0xFF, 0xFF};
    QColor panel{0xE6, 0xEE, 0xF6}; // panel content; header bands lighten it, footers darken it
    QColor panelBorder{0xB4, 0xC6, 0xD8};
    QColor groupBackground{0xFF, 0xFF, 0xFF};
    QColor groupCaption{0xD7, 0xE3, 0xEF};
    QColor groupCaptionLine{0x6E, 0x93, 0xB8};
    QColor groupText{0x24, 0x43, 0x63};
    QColor groupTextDisabled{0x98, 0xA6, 0xB4};
    // Buttons: face gradient top and bottom, border, per state.
    QColor buttonTop{0xFF, 0xFF, 0xFF}, buttonBottom{0xEC, 0xF1, 0xF6}, buttonBorder{0x9F, 0xB2, 0xC6};
    QColor hotTop{0xF4, 0xF9, 0xFE}, hotBottom{0xD9, 0xE8, 0xF6}, hotBorder{0x5E, 0x8E, 0xBE};
    QColor pressedTop{0xC9, 0xDB, 0xEE}, pressedBottom{0xDC, 0xE8, 0xF4}, pressedBorder{0x3F, 0x6F, 0xA0};
    QColor defaultBorder{0x3F, 0x6F, 0xA0};
    QColor disabledFace{0xF2, 0xF4, 0xF6}, disabledBorder{0xC9, 0xD1, 0xD9};
    QColor buttonText{0x1C, 0x2B, 0x3A};
    QColor buttonTextDisabled{0x9A, 0xA5, 0xB0};
    // Splitters and size grips.
    QColor splitter{0xD7, 0xE3, 0xEF}, splitterHot{0xB5, 0xCC, 0xE3}, splitterClicked{0x8F, 0xB1, 0xD4};
    QColor gripDot{0x7D, 0x95, 0xAD}, gripDotLight{0xFF, 0xFF, 0xFF};
    QColor sizeGripArea{0xE6, 0xEE, 0xF6};
    QColor headerBackground{0xEF, 0xF4, 0xF9};
};

const HalvornWhiteColors &halvornWhiteColors();

class TdxSkinhalvornWhitePainter : public qn::LookAndFeelPainter
{
public:
    explicit TdxSkinhalvornWhitePainter(const QString &skinName = QStringLiteral("halvornWhite"));

    QString LookAndFeelName() const override;
    bool IsSkinPainter() const override { return true; }
    // The name the skin was created with (its skin data's name).
    QString SkinName() const { return m_skinName; }

    void DrawPanelContent(qn::Canvas &canvas, const QRect &rect, bool border) override;
    void DrawWindowContent(qn::Canvas &canvas, const QRect &rect) override;
    QColor ButtonSymbolColor(qn::ButtonState state, const QColor &defaultColor = QColor()) override;
    int ButtonBorderSize(qn::ButtonState state = qn::ButtonState::Normal) override;
    void DrawButton(qn::Canvas &canvas, const QRect &rect, const QString &caption, qn::ButtonState state,
        bool drawBorder, const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton,
        qn::ButtonPart part) override;
    QRect ButtonFocusRect(qn::Canvas &canvas, const QRect &rect) override;
    void DrawGroupBoxBackground(qn::Canvas &canvas, const QRect &bounds, const QRect &rect) override;
    void DrawGroupBoxCaption(qn::Canvas &canvas, const QRect &captionRect, const QRect &textRect,
        qn::GroupBoxCaptionPosition position) override;
    QColor GroupBoxTextColor(bool enabled, qn::GroupBoxCaptionPosition position) override;
    void DrawSplitter(qn::Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal) override;
    void DrawSizeGrip(qn::Canvas &canvas, const QRect &rect, const QColor &backgroundColor, qn::Corner corner) override;
    QColor DefaultSizeGripAreaColor() override;
    QColor DefaultHeaderBackgroundColor() override;

private:
    QString m_skinName;
};

// The skin names and painter factories of this unit, same index.
QStringList halvornWhiteSkinNames();

// Registers the unit's painters with the painters manager, only when the drawing support is
// there; unregisters them by name while the manager exists.
void RegisterSkinPainters();
void UnregisterSkinPainters();

// Whether the drawing support the skin needs is there (a GUI application). Tests may put
// their own answer in place; an empty function restores the real check.
bool IsSkinDrawingSupported();
void SetSkinDrawingSupportCheck(std::function<bool()> check);
