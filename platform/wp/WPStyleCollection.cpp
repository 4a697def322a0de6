#include "WPStyleCollection.h"

TWPStyleCollection::TWPStyleCollection(QObject *owner) : QObject(owner) { }

void TWPStyleCollection::FormatsOf(const TWPTextStyle &style, QTextBlockFormat &block, QTextCharFormat &chars)
{
    for (const QString &line : style.Values) {
        const QString key = line.section(u'=', 0, 0).trimmed();
        const QString value = line.section(u'=', 1).trimmed();
        if (key == QLatin1String("Bold"))
            chars.setFontWeight(value == QLatin1String("1") ? QFont::Bold : QFont::Normal);
        else if (key == QLatin1String("Italic"))
            chars.setFontItalic(value == QLatin1String("1"));
        else if (key == QLatin1String("Underline"))
            chars.setFontUnderline(value == QLatin1String("1"));
        else if (key == QLatin1String("Size"))
            chars.setFontPointSize(value.toDouble());
    }
    if (style.IsOutline && style.NumberLevel > 0)
        block.setHeadingLevel(style.NumberLevel);
}

void TWPStyleCollection::UpdateStyleSheet(TWPCustomRtfEdit *editor, bool onlyNew) const
{
    if (!editor || !editor->RTFData())
        return;
    QList<wp::WPStyle> &sheet = editor->RTFData()->styles();
    auto indexOf = [&sheet](const QString &name) {
        for (int i = 0; i < sheet.size(); ++i)
            if (sheet[i].kind == wp::WPStyle::Paragraph && sheet[i].name == name)
                return i;
        return -1;
    };
    auto freeNumber = [&sheet] {
        int number = 0;
        for (const wp::WPStyle &s : sheet)
            number = qMax(number, s.number + 1);
        return number;
    };
    for (const TWPTextStyle &style : m_styles) {
        int index = indexOf(style.Name);
        if (index >= 0 && onlyNew)
            continue;
        wp::WPStyle entry;
        if (index >= 0) {
            entry.number = sheet[index].number;
        } else {
            entry.number = freeNumber();
            sheet.append(entry);
            index = int(sheet.size()) - 1;
        }
        entry.kind = wp::WPStyle::Paragraph;
        entry.name = style.Name;
        FormatsOf(style, entry.blockFormat, entry.charFormat);
        sheet[index] = entry;
    }
    // The next styles refer to numbers, known once every style is in the sheet.
    for (const TWPTextStyle &style : m_styles) {
        const int index = indexOf(style.Name);
        const int next = style.NextStyleName.isEmpty() ? -1 : indexOf(style.NextStyleName);
        if (index >= 0)
            sheet[index].next = next >= 0 ? sheet[next].number : -1;
    }
}
