#pragma once

#include <QObject>
#include <QWidget>

// The caption band settings of a group box.
class TQNGroupHeaderSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowUpperCaseCaption READ ShowUpperCaseCaption WRITE SetShowUpperCaseCaption)
    Q_PROPERTY(int HorizIndent READ HorizIndent WRITE SetHorizIndent)

public:
    explicit TQNGroupHeaderSettings(QObject *owner = nullptr, bool visible = false);

    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    bool ShowUpperCaseCaption() const { return m_showUpperCaseCaption; }
    void SetShowUpperCaseCaption(bool value) { m_showUpperCaseCaption = value; }
    // Despite its name: space above the band, in pixels.
    int HorizIndent() const { return m_horizIndent; }
    void SetHorizIndent(int value);

signals:
    // Raised on every write of Visible, Caption and HorizIndent.
    void OnChange();

private:
    bool m_visible;
    QString m_caption;
    bool m_showUpperCaseCaption = true;
    int m_horizIndent = 0;
};

// A container with a caption band at the top, taken from its header settings,
// and an optional border around its content.
class TQNGroupBoxEx : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TQNGroupHeaderSettings *Header READ Header)
    // The header caption, also reachable as Header.Caption; both mirror each other.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowBoarder READ ShowBoarder WRITE SetShowBoarder)
    Q_PROPERTY(bool SizeGrip READ SizeGrip WRITE SetSizeGrip)

public:
    explicit TQNGroupBoxEx(QWidget *parent = nullptr);

    TQNGroupHeaderSettings *Header() const { return m_header; }
    QString Caption() const { return m_header->Caption(); }
    void SetCaption(const QString &caption) { m_header->SetCaption(caption); }
    bool ShowBoarder() const { return m_showBorder; }
    void SetShowBoarder(bool value);
    bool SizeGrip() const { return m_sizeGrip; }
    void SetSizeGrip(bool value) { m_sizeGrip = value; }

    // Height of the caption band with the space above it.
    int GetHeaderHeight() const;
    // The caption as the band shows it.
    QString DisplayCaption() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void HeaderChanged();

    TQNGroupHeaderSettings *m_header;
    bool m_showBorder = true;
    bool m_sizeGrip = false;
};
