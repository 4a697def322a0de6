#pragma once

#include <QWidget>

// The product's push button: a caption, a hover and a pressed look, and a
// click on the left mouse button, on Space and Enter and on its accelerator
// key. It takes the focus before its click handlers run, so the control that
// had the focus (an editor with a pending edit) finishes first.
class TQNButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(bool ShowBoarder READ ShowBoarder WRITE SetShowBoarder)
    Q_PROPERTY(bool DrawMouse READ DrawMouse WRITE SetDrawMouse)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QString UniqueIdent READ UniqueIdent WRITE SetUniqueIdent)

public:
    explicit TQNButton(QWidget *parent = nullptr);
    ~TQNButton() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool value) { m_showCaption = value; }
    bool ShowBoarder() const { return m_showBoarder; }
    void SetShowBoarder(bool value);
    bool DrawMouse() const { return m_drawMouse; }
    void SetDrawMouse(bool value) { m_drawMouse = value; }
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    // The button's persistent identifier, a GUID string.
    QString UniqueIdent() const { return m_uniqueIdent; }
    void SetUniqueIdent(const QString &value) { m_uniqueIdent = value; }

    // The caption as painted: empty when ShowCaption is off.
    QString GetDisplayCaption() const;
    // Visible, enabled, in a visible window and able to take the focus.
    bool CanFocus() const;
    bool IsMouseOver() const;
    bool IsPressed() const { return m_mouseDown; }

    // The click sequence: the button takes the focus when it can, then the
    // click handlers run. An error they raise is shown by the application's
    // default exception handler.
    Q_INVOKABLE virtual void Click();

    QSize sizeHint() const override;

signals:
    // The button was clicked (its OnClick).
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void AdjustBounds();
    void updateAccelerator();

    QString m_caption;
    QString m_uniqueIdent;
    QColor m_color;
    bool m_autoSize = true;
    bool m_showCaption = true;
    bool m_showBoarder = true;
    bool m_drawMouse = true;
    bool m_mouseDown = false;
    bool m_mouseInControl = false;
    int m_acceleratorId = 0;
};
