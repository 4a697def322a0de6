#pragma once

#include <QColor>
#include <QComboBox>

// Colours as the platform stores them in 32 bits: red in the lowest byte, then green, then
// blue; the highest byte 0 for a plain colour.
qint32 ColorToTColor(const QColor &color);
QColor TColorToColor(qint32 value);

// A colour picker in a combo box: an optional default entry first, then the named colours of
// the chosen list; a colour outside the list shows as an entry of its own, and "Custom..."
// lets the user pick any colour.
class TcxColorComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorValue READ ColorValue WRITE SetColorValue NOTIFY ColorChanged)
    Q_PROPERTY(QColor DefaultColor READ DefaultColor WRITE SetDefaultColor)
    Q_PROPERTY(QString DefaultDescription READ DefaultDescription WRITE SetDefaultDescription)

public:
    explicit TcxColorComboBox(QWidget *parent = nullptr);

    // The 16 named colours of HTML 4 with their names.
    static QList<QPair<QString, QColor>> HtmlColors();

    QColor ColorValue() const { return m_color; }
    void SetColorValue(const QColor &color);
    QColor DefaultColor() const { return m_defaultColor; }
    void SetDefaultColor(const QColor &color);
    QString DefaultDescription() const { return m_defaultDescription; }
    void SetDefaultDescription(const QString &text);
    // The names the named colours show under, in the order of HtmlColors(); missing ones
    // show their HTML names.
    void SetColorNames(const QStringList &names);
    // The text of the entry that lets the user pick any colour ("Custom...").
    void SetCustomText(const QString &text);

signals:
    void ColorChanged(const QColor &color);

private:
    void rebuild();
    void onActivated(int index);
    QIcon swatch(const QColor &color) const;

    QColor m_color = Qt::white;
    QColor m_defaultColor = Qt::white;
    QString m_defaultDescription = QStringLiteral("Default");
    QStringList m_colorNames;
    QString m_customText = QStringLiteral("Custom...");
    bool m_rebuilding = false;
};
