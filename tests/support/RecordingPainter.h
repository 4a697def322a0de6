// A painter that writes down every call it receives, with its arguments, in order, and
// answers its queries from settings. Tests select it (by registering it and naming it as the
// skin, or by handing it to a control directly) to check drawing call by call.
#pragma once

#include "LookAndFeelPainter.h"

#include <QMap>
#include <QStringList>

namespace qn {

class RecordingPainter : public LookAndFeelPainter
{
public:
    explicit RecordingPainter(const QString &name = QStringLiteral("Recording"), bool isSkin = true);

    // The calls so far, e.g. "DrawPanelContent([0,0,100,40], border=1)". Rectangles are
    // written [left,top,right,bottom] with right = left + width.
    QStringList calls;
    // What the queries answer.
    QMap<ButtonState, int> borderSizes; // ButtonBorderSize; 2 for states not listed
    QColor symbolColor;                 // ButtonSymbolColor; invalid: the default colour passed
    int focusRectInset = 3;             // ButtonFocusRect shrinks the rectangle by this
    QColor groupBoxTextColor;           // GroupBoxTextColor; invalid stands for "default"
    QColor sizeGripAreaColor = QColor(0x80, 0x80, 0x80);
    QColor headerBackgroundColor = QColor(0xDD, 0xE4, 0xEE);
    // When valid, the drawing operations fill their rectangle with it, so pixels show them.
    QColor fillColor;
    bool native = false;

    static QString rectText(const QRect &r);
    static QString stateText(ButtonState state);
    static QString colorText(const QColor &color);

    QString LookAndFeelName() const override { return m_name; }
    bool IsSkinPainter() const override { return m_isSkin; }
    bool IsNativePainter() const override { return native; }
    void DrawPanelContent(Canvas &canvas, const QRect &rect, bool border) override;
    void DrawWindowContent(Canvas &canvas, const QRect &rect) override;
    QColor ButtonSymbolColor(ButtonState state, const QColor &defaultColor) override;
    int ButtonBorderSize(ButtonState state) override;
    void DrawButton(Canvas &canvas, const QRect &rect, const QString &caption, ButtonState state, bool drawBorder,
        const QColor &color, const QColor &textColor, bool wordWrap, bool isToolButton, ButtonPart part) override;
    QRect ButtonFocusRect(Canvas &canvas, const QRect &rect) override;
    void DrawGroupBoxBackground(Canvas &canvas, const QRect &bounds, const QRect &rect) override;
    void DrawGroupBoxCaption(
        Canvas &canvas, const QRect &captionRect, const QRect &textRect, GroupBoxCaptionPosition position) override;
    QColor GroupBoxTextColor(bool enabled, GroupBoxCaptionPosition position) override;
    void DrawSplitter(Canvas &canvas, const QRect &rect, bool highlighted, bool clicked, bool horizontal) override;
    void DrawSizeGrip(Canvas &canvas, const QRect &rect, const QColor &backgroundColor, Corner corner) override;
    QColor DefaultSizeGripAreaColor() override;
    QColor DefaultHeaderBackgroundColor() override;

private:
    void fill(Canvas &canvas, const QRect &rect);
    QString m_name;
    bool m_isSkin;
};

// Registers a recording skin painter and makes it the application's skin for its lifetime;
// afterwards the painter is unregistered and the root's skin name restored.
class ScopedRecordingSkin
{
public:
    explicit ScopedRecordingSkin(const QString &name = QStringLiteral("RecordingSkin"));
    ~ScopedRecordingSkin();
    ScopedRecordingSkin(const ScopedRecordingSkin &) = delete;
    ScopedRecordingSkin &operator=(const ScopedRecordingSkin &) = delete;

    RecordingPainter *painter() const { return m_painter; }
    RecordingPainter *operator->() const { return m_painter; }

private:
    RecordingPainter *m_painter;
    QString m_name;
    QString m_previousSkin;
    bool m_previousAssigned;
};

} // namespace qn
