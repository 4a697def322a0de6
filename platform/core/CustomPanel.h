// A panel: a container with a colour of its own (or its parent's), an optional caption, an
// outer bevel and a border width that inset the area its children are aligned in.
#pragma once

#include <QColor>
#include <QWidget>

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

class TCustomPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TCustomPanel(QWidget *parent = nullptr);

    QColor Color() const;
    // Setting a colour turns ParentColor off.
    void SetColor(const QColor &color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    bool ParentBackground() const { return m_parentBackground; }
    void SetParentBackground(bool value);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool value);
    int BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(int value);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);

    // The area the children are aligned in, in the panel's coordinates.
    QRect ClientRect() const;
    // Applies the client rectangle to the children's area again.
    void Realign();

protected:
    // Shrinks the rectangle by the border width and the outer bevel.
    virtual void AdjustClientRect(QRect &rect) const;
    // The caption changed (the panel's text-changed notice).
    virtual void TextChanged() {}
    // The panel's size changed.
    virtual void Resize() {}
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColor();

    QColor m_color;
    bool m_parentColor = false;
    bool m_parentBackground = true;
    bool m_showCaption = true;
    int m_bevelOuter = bvRaised;
    int m_borderWidth = 0;
    QString m_caption;
};
