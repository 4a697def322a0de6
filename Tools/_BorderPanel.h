#pragma once

#include <QColor>
#include <QWidget>

// Which band a border panel paints.
enum TBorderPanelStyle { bpsDefault, bpsDialogHeader, bpsDialogFooter, bpsWindowContent };

// A panel that paints the product's band colour, tinted by style (headers
// lighter, footers slightly darker), with an optional border line that also
// insets the area its children are laid out in.
class TCustomBorderPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int PanelStyle READ PanelStyle WRITE SetPanelStyle)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderLineWidth READ BorderLineWidth WRITE SetBorderLineWidth)
    Q_PROPERTY(bool UseDefaultColors READ UseDefaultColors WRITE SetUseDefaultColors)

public:
    explicit TCustomBorderPanel(QWidget *parent = nullptr);

    int PanelStyle() const { return m_style; }
    void SetPanelStyle(int style);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &color);
    int BorderLineWidth() const { return m_borderLineWidth; }
    void SetBorderLineWidth(int width);
    bool UseDefaultColors() const { return m_useDefaultColors; }
    void SetUseDefaultColors(bool value) { m_useDefaultColors = value; }

    // The painted background colour: Color tinted by the panel style.
    QColor BackgroundColor() const;

    // The panel's band colour (red D2, green E0, blue EC) and its line colour.
    static QColor DefaultColor();
    static QColor DefaultBorderColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_style = bpsDefault;
    QColor m_color;
    QColor m_borderColor;
    int m_borderLineWidth = 1;
    bool m_useDefaultColors = true;
};

// The light band at the top of a dialog; 41 pixels high unless the form says otherwise.
class TDialogHeaderPanel : public TCustomBorderPanel
{
    Q_OBJECT

public:
    explicit TDialogHeaderPanel(QWidget *parent = nullptr);
};

// The slightly darker band at the bottom of a dialog that holds its buttons;
// 35 pixels high unless the form says otherwise.
class TDialogFooterPanel : public TCustomBorderPanel
{
    Q_OBJECT

public:
    explicit TDialogFooterPanel(QWidget *parent = nullptr);
};
