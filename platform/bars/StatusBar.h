#pragma once

// A status bar of panels laid out from left to right: text panels of a fixed
// width or stretching over the remaining room, and container panels that hold
// a control of the form (e.g. a small tool bar of page buttons).

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qn {
class LookAndFeel;
}

class TStatusBar;

class TStatusBarPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    enum TPanelStyle
    {
        psText,
        psContainer
    };
    Q_ENUM(TPanelStyle)

    TPanelStyle PanelStyle() const { return FStyle; }
    QString Text() const;
    void SetText(const QString &value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    bool Stretch() const { return FStretch; }

    // The panel's widget: a label for text panels, the container for container panels.
    QWidget *Control() const { return FFrame; }
    // Container panels: the widget into which a control is placed.
    QWidget *Container() const { return FStyle == psContainer ? FFrame.data() : nullptr; }

private:
    friend class TStatusBar;
    TStatusBarPanel(TStatusBar *bar, TPanelStyle style, int width, bool stretch);

    TPanelStyle FStyle;
    int FWidth;
    bool FStretch;
    QPointer<QWidget> FFrame;
    QLabel *FLabel = nullptr;
};

class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    // width: the panel's width in pixels; stretch: takes the room left over.
    TStatusBarPanel *AddTextPanel(int width, bool stretch = false);
    TStatusBarPanel *AddContainerPanel(int width, const QString &containerName = QString());

    int PanelCount() const { return FPanels.size(); }
    TStatusBarPanel *Panel(int index) const { return FPanels.value(index); }

    // The look and feel the bar paints with; it follows the application's.
    qn::LookAndFeel *LookAndFeel() const { return FLookAndFeel; }
    // Background colour of the panels' headers (used by controls placed in them).
    QColor DefaultHeaderBackgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qn::LookAndFeel *FLookAndFeel;
    QHBoxLayout *FLayout;
    QList<TStatusBarPanel *> FPanels;
};
