// The caption band of group boxes: its settings, the one routine that paints it, and a
// stand-alone header control that shows the band on its own.
#pragma once

#include "Canvas.h"
#include "LookAndFeel.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qn {
class ImageList;
}

class TQNGroupHeaderSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool ShowUpperCaseCaption READ ShowUpperCaseCaption WRITE SetShowUpperCaseCaption)
    Q_PROPERTY(int HorizIndent READ HorizIndent WRITE SetHorizIndent)

public:
    explicit TQNGroupHeaderSettings(QObject *AOwner = nullptr);

    // Every setter marked "change notice" raises OnChange on every write, changed or not.
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value) { m_parentFont = value; }
    QFont Font() const { return m_font; }
    // Copies the font; no change notice.
    void SetFont(const QFont &value) { m_font = value; }
    qn::ImageList *Images() const;
    void SetImages(qn::ImageList *value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    bool ShowUpperCaseCaption() const { return m_showUpperCaseCaption; }
    // Stored only, no change notice.
    void SetShowUpperCaseCaption(bool value) { m_showUpperCaseCaption = value; }
    // Despite its name: a vertical offset above the band, in pixels.
    int HorizIndent() const { return m_horizIndent; }
    void SetHorizIndent(int value);

    // Copies the published settings of another object (one change notice at the end).
    void Assign(const TQNGroupHeaderSettings &other);

signals:
    void OnChange(TQNGroupHeaderSettings *sender);

protected:
    bool m_visible = false;

private:
    void changed() { emit OnChange(this); }

    QString m_caption;
    bool m_parentFont = true;
    QFont m_font;
    QPointer<QObject> m_images;
    int m_imageIndex = -1;
    bool m_showUpperCaseCaption = true;
    int m_horizIndent = 0;
};

// The same settings, visible by default.
class TQNGroupHeaderSettingsEx : public TQNGroupHeaderSettings
{
    Q_OBJECT

public:
    explicit TQNGroupHeaderSettingsEx(QObject *AOwner = nullptr);
};

// Upper-cases character by character, so that letters without a single upper-case letter
// (such as the sharp s) stay as they are.
QString UpperCaseCaption(const QString &caption);

class TQNCustomGroupHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TQNCustomGroupHeader(QWidget *parent = nullptr);
    ~TQNCustomGroupHeader() override;

    TQNGroupHeaderSettings *Header() const { return m_header; }
    void SetHeader(const TQNGroupHeaderSettings *value);
    qn::LookAndFeel *LookAndFeel() const { return m_lookAndFeel; }
    void SetLookAndFeel(const qn::LookAndFeel *value);
    qn::Canvas *Canvas() { return &m_canvas; }

    // May change the height of a header without images (before the indent is added).
    std::function<void(TQNCustomGroupHeader *sender, int &height)> OnGetNoIconHeaderHeight;

    // The settings are complete: take height and visibility from them. Runs by itself when the
    // form is complete, or at the end of the constructor for a header made in code; from then
    // on every change of the settings applies at once.
    void Loaded();
    bool IsLoading() const { return m_loading; }
    int GetNoIconHeaderHeight();

    // Draws the caption band of AHeader into AClientRect; the one routine for every band.
    static void PaintHeader(QWidget *AControl, qn::LookAndFeel *ALookAndFeel, const TQNGroupHeaderSettings *AHeader,
        const QRect &AClientRect, qn::Canvas &ACanvas, bool AEnabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void HeaderChanged();

    TQNGroupHeaderSettings *m_header;
    qn::LookAndFeel *m_lookAndFeel;
    qn::Canvas m_canvas;
    bool m_loading = true;
};
