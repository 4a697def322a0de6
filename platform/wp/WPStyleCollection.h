#pragma once

#include "WPDocument.h"

#include <QObject>
#include <QStringList>

class TWPCustomRtfEdit;

// A named paragraph style as a list of values ("Size=11", "Bold=1", "NumLevel=1",
// "IsOutline=1" ...) with the style that follows it.
struct TWPStyleItem
{
    QString Name;
    QString NextName;
    QStringList Values;
    bool IsDefault = false;
    bool operator==(const TWPStyleItem &) const = default;

    // The value of a name ("Size" gives "11"), empty when not given.
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);
};

enum TWPStyleSaveFormat
{
    wpSaveCSSFormat,
    wpSaveWPCSSFormat
};

// A set of paragraph styles that is written into the documents of controls, loaded from and
// saved to style sheets.
class TWPStyleCollection : public QObject
{
    Q_OBJECT
public:
    explicit TWPStyleCollection(QObject *parent = nullptr);

    QList<TWPStyleItem> &Styles() { return m_styles; }
    const QList<TWPStyleItem> &Styles() const { return m_styles; }
    // Adds a style or replaces the one of that name.
    void AddStyle(const TWPStyleItem &style);
    const TWPStyleItem *Find(const QString &name) const;

    TWPStyleSaveFormat SaveToStreamFormat = wpSaveCSSFormat;

    // Writes the styles into a document's style sheet: a style of the same name is replaced,
    // unless OnlyNew, which adds only the styles the document lacks.
    void ApplyToDocument(wp::WPDocument *document, bool OnlyNew = false) const;
    void ApplyToEditor(TWPCustomRtfEdit *editor, bool OnlyNew = false) const;
    // The paragraph styles of a document.
    void AssignFromDocument(const wp::WPDocument *document);

    // Style sheet text: CSS, or the value lists themselves (WPCSS).
    QString SaveToString(TWPStyleSaveFormat format) const;
    QString SaveToString() const { return SaveToString(SaveToStreamFormat); }
    // Reads either form; the styles read are added (replacing those of the same name).
    // False when the text holds no style.
    bool LoadFromString(const QString &text);
    bool SaveToFile(const QString &fileName) const;
    bool LoadFromFile(const QString &fileName);

    // Conversions between value lists and the document's styles.
    static void valuesToFormats(const QStringList &values, QTextCharFormat &charFormat, QTextBlockFormat &blockFormat);
    static QStringList formatsToValues(const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat);

private:
    QList<TWPStyleItem> m_styles;
    // The formats of each style's values as last worked out, so that the same styles written
    // into many documents are read once; a style whose values changed is read again.
    struct Parsed
    {
        QStringList Values;
        QTextCharFormat CharFormat;
        QTextBlockFormat BlockFormat;
    };
    mutable QList<Parsed> m_parsed;
};
