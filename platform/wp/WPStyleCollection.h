// A set of paragraph styles kept apart from any document, written into the style sheets of
// the editors that should offer them.
#pragma once

#include "WPRichText.h"

#include <QList>
#include <QObject>
#include <QStringList>

struct TWPTextStyle
{
    QString Name;
    QString NextStyleName;
    // The style's values as "Name=Value" lines ("Bold=1", "Size=11", "NumberLevel=1" ...).
    QStringList Values;
    bool IsOutline = false;
    int NumberLevel = 0;
    bool IsDefault = false;
};

class TWPStyleCollection : public QObject
{
    Q_OBJECT

public:
    enum TWPStyleSaveFormat { wpSaveWPCSSFormat, wpSaveCSSFormat };

    explicit TWPStyleCollection(QObject *owner = nullptr);

    QList<TWPTextStyle> &Styles() { return m_styles; }
    const QList<TWPTextStyle> &Styles() const { return m_styles; }
    TWPStyleSaveFormat SaveToStreamFormat = wpSaveWPCSSFormat;

    // Writes the styles into the editor's style sheet: a style of the same name is replaced,
    // others are added. With `onlyNew` existing styles stay as they are.
    void UpdateStyleSheet(TWPCustomRtfEdit *editor, bool onlyNew = false) const;

    // The paragraph and character format of one style's values.
    static void FormatsOf(const TWPTextStyle &style, QTextBlockFormat &block, QTextCharFormat &chars);

private:
    QList<TWPTextStyle> m_styles;
};
