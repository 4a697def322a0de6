// A container that paints itself through the look and feel: a group-box background, its
// content with or without a border, a caption band from its header settings and, when
// switched on, a size grip with which the user drags the box to a new size.
#pragma once

#include "_QNGroupHeader.h"
#include "ControlAlign.h"
#include "CustomPanel.h"

class TQNCustomGroupBoxEx : public TCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(TQNGroupHeaderSettingsEx *Header READ Header)
    Q_PROPERTY(bool ShowBoarder READ ShowBoarder WRITE SetShowBoarder)
    Q_PROPERTY(bool SizeGrip READ SizeGrip WRITE SetSizeGrip)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)

public:
    explicit TQNCustomGroupBoxEx(QWidget *parent = nullptr);
    ~TQNCustomGroupBoxEx() override;

    TQNGroupHeaderSettingsEx *Header() const { return m_header; }
    // Copies the given settings; the box keeps its own object.
    void SetHeader(const TQNGroupHeaderSettings *value);
    qn::LookAndFeel *LookAndFeel() const { return m_lookAndFeel; }
    void SetLookAndFeel(const qn::LookAndFeel *value);
    qn::Canvas *Canvas() { return &m_canvas; }
    bool ShowBoarder() const { return m_showBorder; }
    // Realigns the children at once (a form sets it after the box is built).
    void SetShowBoarder(bool value);
    bool SizeGrip() const { return m_sizeGrip; }
    void SetSizeGrip(bool value) { m_sizeGrip = value; }
    // How the box is aligned in its parent; it decides the size grip's shape.
    int Align() const { return m_align; }
    void SetAlign(int value) { m_align = value; }

    // The band's height with the space above it.
    int GetHeaderHeight() const;
    bool IsSizeGripActive() const;
    QRect GetSizeGripRect() const;
    bool SizeDragging() const { return m_sizeDragging; }

    // The settings are complete: mirror the header caption into the text and realign.
    void Loaded();

protected:
    void AdjustClientRect(QRect &rect) const override;
    void TextChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    virtual void SetSizeDragging(bool value) { m_sizeDragging = value; }
    virtual void SetDraggedBounds(int ALeft, int ATop, int AWidth, int AHeight);

private:
    void HeaderChanged();
    void PaintSizeGrip();
    void EndSizeDrag();
    Qt::CursorShape gripCursor() const;

    TQNGroupHeaderSettingsEx *m_header = nullptr;
    bool m_sizeDragging = false;
    bool m_sizeGrip = false;
    QSize m_origSize;
    int m_headerUpdateCount = 0;
    bool m_showBorder = true;
    qn::Canvas m_canvas;
    qn::LookAndFeel *m_lookAndFeel;
    int m_align = alNone;
    bool m_loading = false;
    bool m_overrideCursor = false;
};

class TQNGroupBoxEx : public TQNCustomGroupBoxEx
{
    Q_OBJECT

public:
    explicit TQNGroupBoxEx(QWidget *parent = nullptr);

    // The header caption; Caption and Header.Caption mirror each other.
    QString Caption() const { return Header()->Caption(); }
};
