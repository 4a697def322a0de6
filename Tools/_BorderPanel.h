// The bands of the framework's dialogs: a panel that paints its background through the look
// and feel into a cached bitmap, tinted by style, and its ready-made header and footer forms.
#pragma once

#include "Canvas.h"
#include "CustomPanel.h"
#include "LookAndFeel.h"

#include <QColor>

#include <memory>

// Which band a border panel paints.
enum TBorderPanelStyle
{
    bpsDefault,
    bpsDialogHeader,
    bpsDialogFooter,
    bpsWindowContent
};

class TCustomBorderPanel : public TCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(int PanelStyle READ PanelStyle WRITE SetPanelStyle)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderLineWidth READ BorderLineWidth WRITE SetBorderLineWidth)
    Q_PROPERTY(bool UseDefaultColors READ UseDefaultColors WRITE SetUseDefaultColors)

public:
    explicit TCustomBorderPanel(QWidget *parent = nullptr);
    ~TCustomBorderPanel() override;

    qn::LookAndFeel *LookAndFeel() const { return m_lookAndFeel; }
    // Takes over the given look and feel's settings; the panel keeps its own object.
    void SetLookAndFeel(const qn::LookAndFeel *value);
    int PanelStyle() const { return m_panelStyle; }
    void SetPanelStyle(int style);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &color);
    int BorderLineWidth() const { return m_borderLineWidth; }
    void SetBorderLineWidth(int width);
    bool UseDefaultColors() const { return m_useDefaultColors; }
    // Takes effect at the next paint.
    void SetUseDefaultColors(bool value) { m_useDefaultColors = value; }

    // The band colour (red D2, green E0, blue EC) and the line colour (red 12, green 62, blue AA).
    static QColor DefaultColor();
    static QColor DefaultBorderColor();

    // The painted and tinted background while it is cached; empty once dropped.
    const qn::AlphaBitmap &CachedBitmap() const { return m_bitmap; }
    // How often the cached background was built (for diagnostics and tests).
    int BitmapBuilds() const { return m_bitmapBuilds; }

    // The tints, per pixel, on an image whose pixels are premultiplied or not alike.
    static void TintImage(qn::AlphaBitmap &bitmap, int style);

protected:
    void AdjustClientRect(QRect &rect) const override;
    void paintEvent(QPaintEvent *event) override;
    void Resize() override;

private:
    void DropBitmap();

    qn::LookAndFeel *m_lookAndFeel;
    int m_panelStyle = bpsDefault;
    QColor m_borderColor;
    int m_borderLineWidth = 1;
    bool m_useDefaultColors = true;
    qn::AlphaBitmap m_bitmap;
    int m_bitmapBuilds = 0;
};

// The light band at the top of a dialog; 41 pixels high unless the form says otherwise.
class TDialogHeaderPanel : public TCustomBorderPanel
{
    Q_OBJECT

public:
    explicit TDialogHeaderPanel(QWidget *parent = nullptr);
};

// The slightly darker band at the bottom of a dialog that holds its buttons; 35 pixels high
// unless the form says otherwise.
class TDialogFooterPanel : public TCustomBorderPanel
{
    Q_OBJECT

public:
    explicit TDialogFooterPanel(QWidget *parent = nullptr);
};
