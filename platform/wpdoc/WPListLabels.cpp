/*
 * Turns a list paragraph of a text document into the number or bullet shown before it. Properties
 * stored on the list format come first; Qt's own style and indent are the fallback. listItemLabel
 * draws the rest together: for a bullet list it picks one character, otherwise it walks the level
 * text and fills its places through listItemNumber and listNumberText. Nothing is cached, so a
 * label follows the document as it stands at the call.
 */
#include "WPListLabels.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextListFormat>

namespace wp {

// Qt indents count from 1, so an indent of 3 is level 2. Both sources are clamped to 0..8, the
// levels a place in a level text can name.
int listLevel(const QTextListFormat &format)
{
    return format.hasProperty(ListLevel) ? qBound(0, format.intProperty(ListLevel), 8)
                                         : qBound(0, format.indent() - 1, 8);
}

NumberFormat listNumberFormat(const QTextListFormat &format)
{
    if (format.hasProperty(ListNumberFormat))
        return NumberFormat(format.intProperty(ListNumberFormat));
    switch (format.style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare: return NumberFormat::Bullet;
    case QTextListFormat::ListLowerAlpha: return NumberFormat::LowerLetter;
    case QTextListFormat::ListUpperAlpha: return NumberFormat::UpperLetter;
    case QTextListFormat::ListLowerRoman: return NumberFormat::LowerRoman;
    case QTextListFormat::ListUpperRoman: return NumberFormat::UpperRoman;
    default: return NumberFormat::Decimal;
    }
}

// A bullet style counts even when the stored number format says otherwise.
bool isBulletList(const QTextListFormat &format)
{
    return listNumberFormat(format) == NumberFormat::Bullet || format.style() == QTextListFormat::ListDisc ||
           format.style() == QTextListFormat::ListCircle || format.style() == QTextListFormat::ListSquare;
}

int listItemNumber(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return 0;
    const QTextListFormat lf = list->format();
    // itemNumber counts from 0: the third item of a list starting at 5 gets 2 + 5 = 7.
    return list->itemNumber(block) + (lf.hasProperty(ListStartAt) ? lf.intProperty(ListStartAt) : 1);
}

QString listNumberText(int n, NumberFormat format)
{
    switch (format) {
    case NumberFormat::UpperLetter:
    case NumberFormat::LowerLetter: {
        // Zero and negative numbers have no letter form and fall through to decimal.
        if (n < 1)
            break;
        // a..z, then aa..zz and so on, as other word processors count.
        const QChar letter(char16_t(u'a' + (n - 1) % 26));
        // For 28, 27 % 26 = 1 picks b and 27 / 26 + 1 = 2 repeats it: bb.
        const QString text = QString((n - 1) / 26 + 1, letter);
        return format == NumberFormat::UpperLetter ? text.toUpper() : text;
    }
    case NumberFormat::UpperRoman:
    case NumberFormat::LowerRoman: {
        if (n < 1 || n > 3999)
            break;
        // The values descend and include the subtractive pairs, so plain repeated subtraction
        // works: 1994 becomes m, cm, xc, iv.
        static const struct
        {
            int value;
            const char *text;
        } digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"},
            {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
        QString text;
        int rest = n;
        for (const auto &d : digits)
            for (; rest >= d.value; rest -= d.value)
                text += QLatin1String(d.text);
        return format == NumberFormat::UpperRoman ? text.toUpper() : text;
    }
    default: break;
    }
    return QString::number(n);
}

QString listItemLabel(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return QString();
    const QTextListFormat lf = list->format();
    if (isBulletList(lf)) {
        const QString text = lf.stringProperty(ListLevelText);
        return !text.isEmpty()                             ? text.left(1)
               : lf.style() == QTextListFormat::ListCircle ? QStringLiteral("o")
               : lf.style() == QTextListFormat::ListSquare ? QString(QChar(0x25AA))
                                                           : QString(QChar(0x2022));
    }
    const NumberFormat format = listNumberFormat(lf);
    if (!lf.hasProperty(ListLevelText))
        return listNumberText(listItemNumber(block), format) + QLatin1Char('.');
    const int level = listLevel(lf);
    QString label;
    for (const QChar ch : lf.stringProperty(ListLevelText)) {
        // Codes 0 to 8 are places that name a level; higher ones, a tab included, are literal
        // text.
        if (ch.unicode() > 8) {
            label += ch;
            continue;
        }
        const int want = ch.unicode();
        if (want == level) {
            label += listNumberText(listItemNumber(block), format);
            continue;
        }
        // The nearest earlier item of the wanted level with the same ListId supplies the number,
        // so the third sub-item under item 2 can read 2.3. Without such an item the place adds
        // nothing, but the literal text around it stays.
        for (QTextBlock prev = block.previous(); prev.isValid(); prev = prev.previous()) {
            const QTextList *other = prev.textList();
            if (other && other->format().intProperty(ListId) == lf.intProperty(ListId) &&
                listLevel(other->format()) == want) {
                label += listNumberText(listItemNumber(prev), listNumberFormat(other->format()));
                break;
            }
        }
    }
    return label;
}

} // namespace wp
