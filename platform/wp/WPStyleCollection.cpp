/*
 * Keeps a list of named paragraph styles, each a set of "Name=Value" strings, and moves them
 * between that form, Qt formats and text. ApplyToDocument parses the strings into formats and
 * writes them into a document's style table; AssignFromDocument reads that table back.
 * SaveToString and LoadFromString do the same for text, as CSS declarations or as the raw entries.
 * Indents and spacing are held in twips, 20 to a point, while Size is in points. Style names match
 * without regard to case throughout.
 */
#include "WPStyleCollection.h"

#include "WPRichText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Anything but "1" or "true" counts as off, an empty value included.
bool isOn(const QString &v)
{
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The CSS form of one value, empty when CSS has none.
QString cssOf(const QString &name, const QString &v)
{
    // Twips to points: "720" becomes "36pt". Text that is not a number becomes "0pt".
    const auto pt = [&v] { return QString::number(v.toDouble() / 20.0) + QStringLiteral("pt"); };
    if (name == QLatin1String("Size"))
        return QStringLiteral("font-size: %1pt").arg(v);
    if (name == QLatin1String("Bold"))
        return QStringLiteral("font-weight: ") + (isOn(v) ? "bold" : "normal");
    if (name == QLatin1String("Italic"))
        return QStringLiteral("font-style: ") + (isOn(v) ? "italic" : "normal");
    if (name == QLatin1String("Underline"))
        return QStringLiteral("text-decoration: ") + (isOn(v) ? "underline" : "none");
    if (name == QLatin1String("Font"))
        return QStringLiteral("font-family: \"%1\"").arg(v);
    if (name == QLatin1String("Color"))
        return QStringLiteral("color: ") + v;
    if (name == QLatin1String("Alignment")) {
        // The order of this table is the meaning of the Alignment number, and the tables in
        // valueOf and valuesToFormats must keep the same order. The clamp keeps the index inside
        // it: 7 gives "justify", and unreadable text counts as 0, "left".
        static const char *aligns[] = {"left", "center", "right", "justify"};
        return QStringLiteral("text-align: ") + aligns[std::clamp(v.toInt(), 0, 3)];
    }
    if (name == QLatin1String("IndentLeft"))
        return QStringLiteral("margin-left: ") + pt();
    if (name == QLatin1String("IndentRight"))
        return QStringLiteral("margin-right: ") + pt();
    if (name == QLatin1String("IndentFirst"))
        return QStringLiteral("text-indent: ") + pt();
    if (name == QLatin1String("SpaceBefore"))
        return QStringLiteral("margin-top: ") + pt();
    if (name == QLatin1String("SpaceAfter"))
        return QStringLiteral("margin-bottom: ") + pt();
    // Entries without a CSS form end here, and SaveToString leaves them out. The outline level is
    // one of them; SaveToString writes it as a declaration of its own.
    return QString();
}

// The value of one CSS declaration, empty name when it has none.
QPair<QString, QString> valueOf(const QString &property, const QString &v)
{
    // The reverse of pt() in cssOf: "36pt" loses its suffix and becomes "720". A bare number is
    // taken as points too, and a value in another unit such as "10px" does not parse and gives
    // "0". Rounding keeps the result whole, because valuesToFormats reads it with toInt.
    const auto twips = [&v] {
        return QString::number(qRound(v.chopped(v.endsWith(QLatin1String("pt")) ? 2 : 0).toDouble() * 20));
    };
    const QString p = property.toLower();
    if (p == QLatin1String("font-size"))
        return {QStringLiteral("Size"), QString(v).remove(QStringLiteral("pt"))};
    // CSS weights may be words or numbers: "bold" and "700" give 1, "500" and "normal" give 0,
    // since toInt returns 0 for a word.
    if (p == QLatin1String("font-weight"))
        return {QStringLiteral("Bold"), v == QLatin1String("bold") || v.toInt() >= 600 ? "1" : "0"};
    if (p == QLatin1String("font-style"))
        return {QStringLiteral("Italic"), v == QLatin1String("italic") ? "1" : "0"};
    // Tests for the word anywhere in the value, because text-decoration can list several parts, as
    // in "underline dotted".
    if (p == QLatin1String("text-decoration"))
        return {QStringLiteral("Underline"), v.contains(QLatin1String("underline")) ? "1" : "0"};
    if (p == QLatin1String("font-family"))
        return {QStringLiteral("Font"), QString(v).remove(QLatin1Char('"')).remove(QLatin1Char('\'')).trimmed()};
    if (p == QLatin1String("color"))
        return {QStringLiteral("Color"), v};
    if (p == QLatin1String("text-align")) {
        // An unknown keyword gives index -1, which is raised to 0 and so reads as left.
        const int a = QStringList{"left", "center", "right", "justify"}.indexOf(v);
        return {QStringLiteral("Alignment"), QString::number(std::max(0, a))};
    }
    if (p == QLatin1String("margin-left"))
        return {QStringLiteral("IndentLeft"), twips()};
    if (p == QLatin1String("margin-right"))
        return {QStringLiteral("IndentRight"), twips()};
    if (p == QLatin1String("text-indent"))
        return {QStringLiteral("IndentFirst"), twips()};
    if (p == QLatin1String("margin-top"))
        return {QStringLiteral("SpaceBefore"), twips()};
    if (p == QLatin1String("margin-bottom"))
        return {QStringLiteral("SpaceAfter"), twips()};
    return {};
}

} // namespace

// The first matching entry wins and its name is compared without regard to case. An empty result
// means either that there is no such entry or that its value is empty.
QString TWPStyleItem::value(const QString &name) const
{
    // With the "=" in the prefix, a search for "Num" cannot hit "NumLevel=2".
    const QString prefix = name + QLatin1Char('=');
    for (const QString &v : Values)
        if (v.startsWith(prefix, Qt::CaseInsensitive))
            return v.mid(prefix.size());
    return QString();
}

// Removes every entry of that name before adding the new one, so duplicates collapse and the entry
// moves to the end: setting Size to 12 on "size=10", "Bold=1" leaves "Bold=1", "Size=12". An empty
// value just deletes the entry.
void TWPStyleItem::setValue(const QString &name, const QString &v)
{
    const QString prefix = name + QLatin1Char('=');
    Values.erase(std::remove_if(Values.begin(), Values.end(),
                     [&](const QString &s) { return s.startsWith(prefix, Qt::CaseInsensitive); }),
        Values.end());
    if (!v.isEmpty())
        Values << prefix + v;
}

TWPStyleCollection::TWPStyleCollection(QObject *parent) : QObject(parent) {}

// A style of the same name is replaced as a whole, not merged, and keeps its place in the list.
void TWPStyleCollection::AddStyle(const TWPStyleItem &style)
{
    for (TWPStyleItem &s : m_styles) {
        if (s.Name.compare(style.Name, Qt::CaseInsensitive) == 0) {
            s = style;
            return;
        }
    }
    m_styles << style;
}

// The pointer leads into m_styles, so do not keep it across a call that adds or reloads styles.
const TWPStyleItem *TWPStyleCollection::Find(const QString &name) const
{
    for (const TWPStyleItem &s : m_styles)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Sets just the properties the entries name and leaves the rest of both formats untouched, so pass
// in fresh formats to get exactly what the style says. Entry names must match in case here, unlike
// in value(). Unknown names are ignored, and for a repeated formatting name the last one wins.
void TWPStyleCollection::valuesToFormats(const QStringList &values, QTextCharFormat &cf, QTextBlockFormat &bf)
{
    // The outline flag and the level are separate entries that may come in either order, so both
    // are collected first and combined after the loop.
    bool outline = false;
    int level = 0;
    for (const QString &entry : values) {
        const int eq = entry.indexOf(QLatin1Char('='));
        // Skips entries with no "=" or with nothing before it.
        if (eq <= 0)
            continue;
        const QString name = entry.left(eq).trimmed();
        const QString v = entry.mid(eq + 1).trimmed();
        if (name == QLatin1String("Size"))
            cf.setFontPointSize(v.toDouble());
        else if (name == QLatin1String("Bold"))
            cf.setFontWeight(isOn(v) ? QFont::Bold : QFont::Normal);
        else if (name == QLatin1String("Italic"))
            cf.setFontItalic(isOn(v));
        else if (name == QLatin1String("Underline"))
            cf.setFontUnderline(isOn(v));
        else if (name == QLatin1String("StrikeOut"))
            cf.setFontStrikeOut(isOn(v));
        else if (name == QLatin1String("Font"))
            cf.setFontFamilies({v});
        else if (name == QLatin1String("Color"))
            cf.setForeground(QColor(v));
        else if (name == QLatin1String("Alignment")) {
            static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
            bf.setAlignment(aligns[std::clamp(v.toInt(), 0, 3)]);
        } else if (name == QLatin1String("IndentLeft"))
            bf.setLeftMargin(wp::twipsToPixels(v.toInt()));
        else if (name == QLatin1String("IndentRight"))
            bf.setRightMargin(wp::twipsToPixels(v.toInt()));
        else if (name == QLatin1String("IndentFirst"))
            bf.setTextIndent(wp::twipsToPixels(v.toInt()));
        else if (name == QLatin1String("SpaceBefore"))
            bf.setTopMargin(wp::twipsToPixels(v.toInt()));
        else if (name == QLatin1String("SpaceAfter"))
            bf.setBottomMargin(wp::twipsToPixels(v.toInt()));
        else if (name == QLatin1String("IsOutline") || name == QLatin1String("ParIsOutline"))
            outline = outline || isOn(v);
        else if (name == QLatin1String("NumLevel") || name == QLatin1String("NumberLevel"))
            level = std::clamp(v.toInt(), 0, 9);
    }
    // A level alone does not make a heading: "NumLevel=2" needs "IsOutline=1" beside it to give
    // heading level 2.
    if (outline && level > 0)
        bf.setHeadingLevel(level);
}

// The reverse of valuesToFormats. A property is written only if the format sets it explicitly, so
// what a style leaves open stays open after a round trip.
QStringList TWPStyleCollection::formatsToValues(const QTextCharFormat &cf, const QTextBlockFormat &bf)
{
    QStringList v;
    // A Font entry holds one family, so just the first of a fallback list is kept.
    if (cf.hasProperty(QTextFormat::FontFamilies) && !cf.fontFamilies().toStringList().isEmpty())
        v << QStringLiteral("Font=") + cf.fontFamilies().toStringList().first();
    if (cf.hasProperty(QTextFormat::FontPointSize))
        v << QStringLiteral("Size=") + QString::number(cf.fontPointSize());
    // The threshold is QFont::Bold, so a lighter weight such as DemiBold is stored as 0.
    if (cf.hasProperty(QTextFormat::FontWeight))
        v << QStringLiteral("Bold=") + (cf.fontWeight() >= QFont::Bold ? "1" : "0");
    if (cf.hasProperty(QTextFormat::FontItalic))
        v << QStringLiteral("Italic=") + (cf.fontItalic() ? "1" : "0");
    if (cf.hasProperty(QTextFormat::TextUnderlineStyle) || cf.hasProperty(QTextFormat::FontUnderline))
        v << QStringLiteral("Underline=") + (cf.fontUnderline() ? "1" : "0");
    if (cf.hasProperty(QTextFormat::ForegroundBrush))
        v << QStringLiteral("Color=") + cf.foreground().color().name();
    if (bf.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment a = bf.alignment();
        // Tests single flags instead of comparing the whole value, because the alignment can carry
        // vertical bits as well. Left, or no horizontal flag, gives 0.
        v << QStringLiteral("Alignment=") + QString::number(a & Qt::AlignHCenter   ? 1
                                                            : a & Qt::AlignRight   ? 2
                                                            : a & Qt::AlignJustify ? 3
                                                                                   : 0);
    }
    const auto twips = [&](QTextFormat::Property p, const char *name) {
        if (bf.hasProperty(p))
            v << QLatin1String(name) + QLatin1Char('=') + QString::number(wp::pixelsToTwips(bf.doubleProperty(p)));
    };
    twips(QTextFormat::BlockLeftMargin, "IndentLeft");
    twips(QTextFormat::BlockRightMargin, "IndentRight");
    twips(QTextFormat::TextIndent, "IndentFirst");
    twips(QTextFormat::BlockTopMargin, "SpaceBefore");
    twips(QTextFormat::BlockBottomMargin, "SpaceAfter");
    // Writes both entries, since valuesToFormats sets a heading level only when it finds the two
    // together.
    if (bf.headingLevel() > 0)
        v << QStringLiteral("NumLevel=") + QString::number(bf.headingLevel()) << QStringLiteral("IsOutline=1");
    return v;
}

// Works in two passes: the first creates or updates the document's styles, the second links each
// to its next style by number.
void TWPStyleCollection::ApplyToDocument(wp::WPDocument *document, bool OnlyNew) const
{
    if (!document)
        return;
    QList<wp::WPStyle> &styles = document->styles();
    // The result points into the document's list and is stale once a style is appended. Styles of
    // other kinds are passed over even if the name matches.
    auto findStyle = [&styles](const QString &name) -> wp::WPStyle * {
        for (wp::WPStyle &s : styles)
            if (s.kind == wp::WPStyle::Paragraph && s.name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    };
    // m_parsed runs parallel to m_styles by index, so it must have the same size before the loop
    // uses it.
    m_parsed.resize(m_styles.size());
    for (qsizetype i = 0; i < m_styles.size(); ++i) {
        const TWPStyleItem &item = m_styles.at(i);
        if (item.Name.isEmpty())
            continue;
        wp::WPStyle *style = findStyle(item.Name);
        // With OnlyNew, a style the document already has keeps its own formats.
        if (style && OnlyNew)
            continue;
        if (!style) {
            // The new number is one above the highest in use among styles of all kinds: 0, 3 and 5
            // give 6, and an empty list gives 0.
            int number = 0;
            for (const wp::WPStyle &s : styles)
                number = std::max(number, s.number + 1);
            wp::WPStyle fresh;
            fresh.number = number;
            fresh.name = item.Name;
            styles << fresh;
            // Taken after the append, which may have moved the list's storage.
            style = &styles.last();
        }
        Parsed &parsed = m_parsed[i];
        // Parses again only if the entries differ from those parsed last time at this index. This
        // comparison also covers a list that was reordered or reloaded, so nothing else has to
        // clear the cache. The formats are reset first because valuesToFormats never removes a
        // property.
        if (parsed.Values.isEmpty() || parsed.Values != item.Values) {
            parsed.Values = item.Values;
            parsed.CharFormat = QTextCharFormat();
            parsed.BlockFormat = QTextBlockFormat();
            valuesToFormats(item.Values, parsed.CharFormat, parsed.BlockFormat);
        }
        style->charFormat = parsed.CharFormat;
        style->blockFormat = parsed.BlockFormat;
    }
    // The next styles, by name, once all are there.
    for (const TWPStyleItem &item : m_styles) {
        wp::WPStyle *style = findStyle(item.Name);
        if (!style)
            continue;
        // The NextName field takes precedence over a "StyleNextName" entry among the values.
        const QString next = !item.NextName.isEmpty() ? item.NextName : item.value(QStringLiteral("StyleNextName"));
        const wp::WPStyle *nextStyle = next.isEmpty() ? nullptr : findStyle(next);
        // -1 stands for no next style, and is also stored when the name is not found in the
        // document.
        style->next = nextStyle ? nextStyle->number : -1;
    }
}

void TWPStyleCollection::ApplyToEditor(TWPCustomRtfEdit *editor, bool OnlyNew) const
{
    if (editor)
        ApplyToDocument(editor->RTFData(), OnlyNew);
}

// Replaces the whole collection; a null document leaves it empty.
void TWPStyleCollection::AssignFromDocument(const wp::WPDocument *document)
{
    m_styles.clear();
    if (!document)
        return;
    for (const wp::WPStyle &s : document->styles()) {
        if (s.kind != wp::WPStyle::Paragraph || s.name.isEmpty())
            continue;
        TWPStyleItem item;
        item.Name = s.name;
        item.Values = formatsToValues(s.charFormat, s.blockFormat);
        // A style that names itself as its successor gets no NextName.
        if (const wp::WPStyle *next = document->style(s.next, wp::WPStyle::Paragraph); next && s.next != s.number)
            item.NextName = next->name;
        m_styles << item;
    }
}

// Writes one rule per line. A style "Title" with Size=14 and IndentLeft=720 becomes "Title {
// font-size: 14pt; margin-left: 36pt; }" as CSS, and "Title { Size=14; IndentLeft=720; }" in the
// wpSaveWPCSSFormat form, which keeps entries that CSS cannot express.
QString TWPStyleCollection::SaveToString(TWPStyleSaveFormat format) const
{
    QString out;
    for (const TWPStyleItem &item : m_styles) {
        QStringList decls;
        for (const QString &entry : item.Values) {
            const int eq = entry.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            if (format == wpSaveWPCSSFormat) {
                decls << entry;
            } else if (const QString css = cssOf(entry.left(eq), entry.mid(eq + 1)); !css.isEmpty()) {
                decls << css;
            }
        }
        // In the raw form an existing "StyleNextName" entry has already been written by the loop
        // above, so the field is added only when there is none.
        if (!item.NextName.isEmpty()) {
            if (format == wpSaveCSSFormat)
                decls << QStringLiteral("-wp-next-style: ") + item.NextName;
            else if (item.value(QStringLiteral("StyleNextName")).isEmpty())
                decls << QStringLiteral("StyleNextName=") + item.NextName;
        }
        if (format == wpSaveCSSFormat && item.value(QStringLiteral("IsOutline")) == QLatin1String("1"))
            decls << QStringLiteral("-wp-outline-level: ") + item.value(QStringLiteral("NumLevel"));
        // The two-argument arg() fills both places in one go, so a "%2" inside a style name stays
        // as it is.
        out += QStringLiteral("%1 { %2; }\n").arg(item.Name, decls.join(QStringLiteral("; ")));
    }
    return out;
}

// Adds to the collection instead of replacing it: a style read here overwrites one of the same
// name, and others stay. Returns false, with nothing changed, when no named rule is found.
bool TWPStyleCollection::LoadFromString(const QString &text)
{
    // Captures the text before "{", without surrounding blanks, and then everything up to the next
    // "}". A value therefore cannot contain a brace.
    static const QRegularExpression rule(QStringLiteral(R"(([^{}\s][^{}]*?)\s*\{([^}]*)\})"));
    bool any = false;
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        TWPStyleItem item;
        item.Name = m.captured(1).trimmed();
        // Accepts class selectors, so ".Title" and "Title" load as the same style.
        if (item.Name.startsWith(QLatin1Char('.')))
            item.Name.remove(0, 1);
        for (const QString &raw : m.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString decl = raw.trimmed();
            const int eq = decl.indexOf(QLatin1Char('='));
            const int colon = decl.indexOf(QLatin1Char(':'));
            // Whichever sign comes first decides the form: "Font=A:B" is a raw entry, "color: a=b"
            // a CSS declaration. Both forms may be mixed within one rule.
            if (eq > 0 && (colon < 0 || eq < colon)) {
                item.Values << decl.left(eq).trimmed() + QLatin1Char('=') + decl.mid(eq + 1).trimmed();
                continue;
            }
            if (colon <= 0)
                continue;
            const QString property = decl.left(colon).trimmed();
            const QString v = decl.mid(colon + 1).trimmed();
            if (property == QLatin1String("-wp-next-style")) {
                item.NextName = v;
            } else if (property == QLatin1String("-wp-outline-level")) {
                // Undoes what SaveToString wrote: one declaration turns back into the pair of
                // entries that make a heading.
                item.Values << QStringLiteral("NumLevel=") + v << QStringLiteral("IsOutline=1");
            } else if (const auto pv = valueOf(property, v); !pv.first.isEmpty()) {
                item.Values << pv.first + QLatin1Char('=') + pv.second;
            }
        }
        // Lets a raw "StyleNextName" entry fill the field, unless a -wp-next-style declaration has
        // already set it.
        if (item.NextName.isEmpty())
            item.NextName = item.value(QStringLiteral("StyleNextName"));
        // Happens for a selector that is just ".", which is empty once the dot is gone.
        if (item.Name.isEmpty())
            continue;
        AddStyle(item);
        any = true;
    }
    return any;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
// leaves the previous file intact.
bool TWPStyleCollection::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = SaveToString().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Merges like LoadFromString. False means that the file could not be opened or that it held no
// named rule, as with an empty file.
bool TWPStyleCollection::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return LoadFromString(QString::fromUtf8(file.readAll()));
}
