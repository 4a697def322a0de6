/*
 * Offers a colour choice in a combo box and converts colours to and from 32-bit integers. The
 * entries carry a kind and, except for the custom one, a colour in their item data, and lookups go
 * by these instead of the visible text. rebuild recreates the list when the default colour or a
 * text changes and ends in SetColorValue, which selects the entry for the current colour; the
 * user's choices pass through SetColorValue as well.
 */
#include "WPColorComboBox.h"

#include "SlotGuard.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
enum ItemKind
{
    // Starts at 1 because an entry without kind data reads as 0, which then matches no kind.
    DefaultItem = 1,
    NamedItem,
    OtherItem,
    CustomItem
};
constexpr int KindRole = Qt::UserRole + 1;
constexpr int ColorRole = Qt::UserRole + 2;
} // namespace

qint32 ColorToTColor(const QColor &color)
{
    // Alpha is dropped: olive (0x80, 0x80, 0) becomes 0x8080, which is 32896.
    return qint32(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QColor TColorToColor(qint32 value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

TcxColorComboBox::TcxColorComboBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 12));
    // activated fires only for a choice by the user, so setCurrentIndex in SetColorValue does not
    // lead back into onActivated.
    connect(this, &QComboBox::activated, this, qn::guarded(this, &TcxColorComboBox::onActivated));
    rebuild();
}

QList<QPair<QString, QColor>> TcxColorComboBox::HtmlColors()
{
    return {
        {QStringLiteral("Black"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("Silver"), QColor(0xc0, 0xc0, 0xc0)},
        {QStringLiteral("Gray"), QColor(0x80, 0x80, 0x80)},
        {QStringLiteral("White"), QColor(0xff, 0xff, 0xff)},
        {QStringLiteral("Maroon"), QColor(0x80, 0x00, 0x00)},
        {QStringLiteral("Red"), QColor(0xff, 0x00, 0x00)},
        {QStringLiteral("Purple"), QColor(0x80, 0x00, 0x80)},
        {QStringLiteral("Fuchsia"), QColor(0xff, 0x00, 0xff)},
        {QStringLiteral("Green"), QColor(0x00, 0x80, 0x00)},
        {QStringLiteral("Lime"), QColor(0x00, 0xff, 0x00)},
        {QStringLiteral("Olive"), QColor(0x80, 0x80, 0x00)},
        {QStringLiteral("Yellow"), QColor(0xff, 0xff, 0x00)},
        {QStringLiteral("Navy"), QColor(0x00, 0x00, 0x80)},
        {QStringLiteral("Blue"), QColor(0x00, 0x00, 0xff)},
        {QStringLiteral("Teal"), QColor(0x00, 0x80, 0x80)},
        {QStringLiteral("Aqua"), QColor(0x00, 0xff, 0xff)},
    };
}

QIcon TcxColorComboBox::swatch(const QColor &color) const
{
    QPixmap pm(iconSize());
    pm.fill(color);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    // The outline reaches one pixel past the given width and height, so without the -1 the right
    // and bottom edges would fall outside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

void TcxColorComboBox::rebuild()
{
    m_rebuilding = true;
    clear();
    addItem(swatch(m_defaultColor), m_defaultDescription);
    setItemData(0, DefaultItem, KindRole);
    setItemData(0, m_defaultColor, ColorRole);
    const QList<QPair<QString, QColor>> colors = HtmlColors();
    for (int i = 0; i < colors.size(); ++i) {
        const QColor &color = colors[i].second;
        // Only an index past the end of the names falls back to the HTML name; an empty string in
        // the list shows as empty.
        addItem(swatch(color), m_colorNames.value(i, colors[i].first));
        setItemData(count() - 1, NamedItem, KindRole);
        setItemData(count() - 1, color, ColorRole);
    }
    addItem(m_customText);
    setItemData(count() - 1, CustomItem, KindRole);
    m_rebuilding = false;
    // clear also removed any entry for an unlisted colour; this adds it again if needed and
    // reselects the current colour.
    SetColorValue(m_color);
}

void TcxColorComboBox::SetColorValue(const QColor &color)
{
    const QColor c = color.isValid() ? color.toRgb() : m_defaultColor;
    int index = -1;
    // The first match wins and alpha is ignored: while the default is white, choosing White
    // selects the default entry at index 0.
    for (int i = 0; i < count() && index < 0; ++i)
        if (itemData(i, KindRole).toInt() != CustomItem && itemData(i, ColorRole).value<QColor>().rgb() == c.rgb())
            index = i;
    if (index < 0) {
        // A colour outside the list gets an entry of its own, just before "Custom...".
        for (int i = count() - 1; i >= 0; --i)
            if (itemData(i, KindRole).toInt() == OtherItem)
                removeItem(i);
        // The custom entry is last, so inserting at its index pushes it down: with 18 entries the
        // new one gets index 17 and the custom one moves to 18.
        index = count() - 1;
        insertItem(index, swatch(c), c.name(QColor::HexRgb).toUpper());
        setItemData(index, OtherItem, KindRole);
        setItemData(index, c, ColorRole);
    }
    setCurrentIndex(index);
    const bool changed = m_color.rgb() != c.rgb() || !m_color.isValid();
    m_color = c;
    if (changed && !m_rebuilding)
        emit ColorChanged(m_color);
}

void TcxColorComboBox::SetDefaultColor(const QColor &color)
{
    m_defaultColor = color;
    rebuild();
}

void TcxColorComboBox::SetDefaultDescription(const QString &text)
{
    m_defaultDescription = text;
    rebuild();
}

void TcxColorComboBox::SetColorNames(const QStringList &names)
{
    if (names == m_colorNames)
        return;
    m_colorNames = names;
    rebuild();
}

void TcxColorComboBox::SetCustomText(const QString &text)
{
    if (text == m_customText)
        return;
    m_customText = text;
    rebuild();
}

void TcxColorComboBox::onActivated(int index)
{
    if (itemData(index, KindRole).toInt() == CustomItem) {
        const QColor picked = QColorDialog::getColor(m_color, this);
        // A cancelled dialog returns an invalid colour; setting the current one again moves the
        // selection from the custom entry back to that colour's entry.
        SetColorValue(picked.isValid() ? picked : m_color);
        return;
    }
    SetColorValue(itemData(index, ColorRole).value<QColor>());
}
