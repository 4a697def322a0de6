/*
 * Writes the document as one HTML page with its formats in style attributes. write() collects the
 * hyperlinks, walks the tree of paragraphs, tables, rows and cells through node(), and gathers the
 * output in m_out, which goes to the device in one piece at the end. Body paragraphs that belong
 * to lists become real HTML lists where a browser would show the same label, and ordinary
 * paragraphs starting with their label elsewhere. m_lists holds the lists still open, outermost
 * first, and m_listItem tells the start and end hooks whether the current paragraph is an <li>.
 */
#include "WPHtmlWriter.h"

#include "WPListLabels.h"

#include <QBuffer>
#include <QImage>
#include <QIODevice>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace wp {

namespace {

// A name from a file with what could end a CSS rule, a string or the style block taken out.
QString cssSafe(const QString &text)
{
    QString safe;
    // For example "My'Font;x" comes out as "MyFontx". The result may be empty, which
    // defaultFontName checks for.
    for (const QChar ch : text)
        if (ch.category() != QChar::Other_Control && !QStringLiteral("<>{};\"'\\").contains(ch))
            safe += ch;
    return safe;
}

// The label a browser shows for item n of an ordered list of that type.
QString browserNumber(int n, const QString &type)
{
    if (type == QLatin1String("1"))
        return QString::number(n);
    // Letters and Roman numerals have no zero or negative numbers. The empty result makes
    // orderedListType give up on an HTML list.
    if (n < 1)
        return QString();
    if (type == QLatin1String("a") || type == QLatin1String("A")) {
        QString text; // a..z, aa, ab ...
        // Letters count from 1 without a zero, hence the k - 1. For n = 28, 27 % 26 = 1 gives "b",
        // then k = 27 / 26 = 1 gives "a" in front: "ab".
        for (int k = n; k > 0; k = (k - 1) / 26)
            text.prepend(QChar(char16_t(u'a' + (k - 1) % 26)));
        return type == QLatin1String("A") ? text.toUpper() : text;
    }
    // Standard Roman numerals end at 3999, and browsers show larger numbers in another form.
    if (n > 3999)
        return QString();
    return listNumberText(n, type == QLatin1String("I") ? NumberFormat::UpperRoman : NumberFormat::LowerRoman);
}

} // namespace

WPHTMLWriter::WPHTMLWriter(WPDocument *document) : WPTextWriter(document) {}

bool WPHTMLWriter::UseForFormatName(const QString &name)
{
    return name.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("HTM"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("XHTML"), Qt::CaseInsensitive) == 0;
}

QString WPHTMLWriter::escape(const QString &text)
{
    // Escapes &, <, > and the double quote but not the single quote, so attribute values built
    // with it must stand in double quotes.
    return text.toHtmlEscaped();
}

void WPHTMLWriter::WriteString(const QString &text)
{
    // The markup and text of the page go through here, so m_out is UTF-8 throughout, as the
    // header's charset says. LastChar is left alone by an empty string.
    m_out.append(text.toUtf8());
    if (!text.isEmpty())
        LastChar = text.back();
}

QString WPHTMLWriter::defaultFontName() const
{
    const QString family = cssSafe(document()->textDocument()->defaultFont().family());
    // A family name made up only of characters that cssSafe removes needs the fallback too.
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}

QString WPHTMLWriter::cssFontFamily(const QString &name)
{
    // The quotes are added after cleaning, so a quote in the name cannot end the string early.
    return QLatin1Char('\'') + cssSafe(name) + QLatin1Char('\'');
}

double WPHTMLWriter::defaultFontSize() const
{
    const double size = document()->textDocument()->defaultFont().pointSizeF();
    // A font sized in pixels reports a point size of -1.
    return size > 0 ? size : 11.0;
}

QColor WPHTMLWriter::defaultTextColor() const
{
    return QColor(Qt::black);
}

bool WPHTMLWriter::NeedStyleSheet()
{
    return !document()->styles().isEmpty();
}

void WPHTMLWriter::WriteStyleSheet()
{
    for (const WPStyle &style : document()->styles()) {
        if (style.kind != WPStyle::Paragraph || style.name.isEmpty())
            continue;
        // A class name of letters, digits, "_" and "-".
        QString name = style.name;
        // "Body Text 2" becomes "Body_Text_2"; with its spaces kept, the selector would mean
        // nested elements instead of one class.
        for (QChar &ch : name)
            if (!ch.isLetterOrNumber() && ch != QLatin1Char('-'))
                ch = QLatin1Char('_');
        WriteString(QStringLiteral("p.%1 { %2 }\r\n").arg(name, charStyle(style.charFormat)));
    }
}

void WPHTMLWriter::WriteHeader()
{
    WriteString(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"));
    if (NeedStyleSheet()) {
        WriteString(QStringLiteral("\r\n<style><!--\r\n"));
        WriteStyleSheet();
        WriteString(QStringLiteral("\r\n--></style>"));
    }
    // The text's own font and size where a paragraph gives none, not the browser's.
    const QString bodyStyle = QStringLiteral("font-family:%1;font-size:%2pt")
                                  .arg(cssFontFamily(defaultFontName()), QString::number(defaultFontSize()));
    WriteString(QStringLiteral("\r\n</head>\r\n<body style=\"%1\">\r\n").arg(escape(bodyStyle)));
}

void WPHTMLWriter::CalcColSpan(const WPParNode &cell, int &colSpan)
{
    // colSpan ends as -1 for a cell covered by another, 0 for a cell that spans nothing, and
    // otherwise the number of columns.
    if (!cell.isTableCell() || cell.paprColMerge || cell.paprRowMerge) {
        colSpan = -1;
        return;
    }
    colSpan = 0;
    // Counts the covered cells directly to the right, and the cell itself is added below. Two
    // merged neighbours give 2 + 1 = 3; without any the result stays 0, so it is never 1.
    for (const WPParNode *n = cell.next(); n && n->paprColMerge && !n->paprRowMerge; n = n->next())
        ++colSpan;
    if (colSpan > 0)
        ++colSpan;
}

QString WPHTMLWriter::charStyle(const QTextCharFormat &cf) const
{
    // Only what the format sets is written, and the rest is inherited from the surrounding
    // element. An empty result tells the callers that no <span> is needed.
    QStringList parts;
    const QStringList families = cf.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << QStringLiteral("font-family:%1").arg(cssFontFamily(families.first()));
    if (cf.hasProperty(QTextFormat::FontPointSize))
        parts << QStringLiteral("font-size:%1pt").arg(cf.fontPointSize());
    // Weights from 600 up become bold, and lighter ones write nothing.
    if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("font-weight:bold");
    if (cf.fontItalic())
        parts << QStringLiteral("font-style:italic");
    // text-decoration is one property, where a second entry would replace the first, so underline
    // takes precedence over strike-out.
    if (cf.fontUnderline() || cf.underlineStyle() != QTextCharFormat::NoUnderline)
        parts << QStringLiteral("text-decoration:underline");
    else if (cf.fontStrikeOut())
        parts << QStringLiteral("text-decoration:line-through");
    if (cf.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("color:%1").arg(cf.foreground().color().name());
    if (cf.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("background:%1").arg(cf.background().color().name());
    if (cf.fontCapitalization() == QFont::AllUppercase)
        parts << QStringLiteral("text-transform:uppercase");
    else if (cf.fontCapitalization() == QFont::AllLowercase)
        parts << QStringLiteral("text-transform:lowercase");
    else if (cf.fontCapitalization() == QFont::SmallCaps)
        parts << QStringLiteral("font-variant:small-caps");
    if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("vertical-align:super");
    else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("vertical-align:sub");
    return parts.join(QLatin1Char(';'));
}

bool WPHTMLWriter::WriteParagraphStart(const WPParNode &par, TWPParagraphType type)
{
    // Serves tables, rows, cells and paragraphs alike. The first two are told by `type`, a cell by
    // the node itself, and what is left is a body paragraph, for which m_listItem must already be
    // set.
    if (type == wpIsTable) {
        WriteString(QStringLiteral("<table border=\"1\" cellspacing=\"0\">\r\n"));
    } else if (type == wpIsTableRow) {
        WriteString(QStringLiteral("<tr>"));
    } else if (par.isTableCell()) {
        if (par.paprColMerge || par.paprRowMerge)
            return true; // covered by the cell it is merged into
        int colSpan = 0;
        CalcColSpan(par, colSpan);
        QString tag = QStringLiteral("<td");
        if (colSpan > 0)
            tag += QStringLiteral(" colspan=\"%1\"").arg(colSpan);
        // The row span comes from the table's own cell, while the column span was counted from the
        // merge flags of the neighbours.
        const QTextTableCell cell = par.table->cellAt(par.row, par.column);
        if (cell.rowSpan() > 1)
            tag += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
        const QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        if (fmt.hasProperty(QTextFormat::BackgroundBrush))
            tag += QStringLiteral(" bgcolor=\"%1\"").arg(fmt.background().color().name());
        WriteString(tag + QLatin1Char('>'));
    } else {
        const QTextBlockFormat bf = par.block.blockFormat();
        QStringList css;
        // The mask drops the vertical alignment bits. Left alignment writes nothing, being the
        // default.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            css << QStringLiteral("text-align:center");
        else if (a & Qt::AlignRight)
            css << QStringLiteral("text-align:right");
        else if (a & Qt::AlignJustify)
            css << QStringLiteral("text-align:justify");
        // A list item is indented by its list; a list paragraph written as a paragraph by the
        // indents its list gives, where it has none of its own.
        qreal left = bf.leftMargin(), first = bf.textIndent();
        if (const QTextList *list = par.block.textList(); list && left == 0 && first == 0) {
            left = twipsToPixels(list->format().intProperty(ListIndentTwips));
            first = twipsToPixels(list->format().intProperty(ListFirstIndentTwips));
        }
        if (!m_listItem && left != 0)
            css << QStringLiteral("margin-left:%1px").arg(left);
        if (!m_listItem && first != 0)
            css << QStringLiteral("text-indent:%1px").arg(first);
        const QString tag = m_listItem ? QStringLiteral("li") : QStringLiteral("p");
        WriteString(css.isEmpty() ? QStringLiteral("<%1>").arg(tag)
                                  : QStringLiteral("<%1 style=\"%2\">").arg(tag, css.join(QLatin1Char(';'))));
        // A list paragraph whose numbering an HTML list cannot show starts with its label.
        if (!m_listItem)
            listLabel(par.block);
    }
    return true;
}

bool WPHTMLWriter::WriteParagraphEnd(const WPParNode &par, TWPParagraphType type)
{
    // The conditions mirror WriteParagraphStart, so that a merged cell, which opened no tag,
    // closes none either.
    if (type == wpIsTable)
        WriteString(QStringLiteral("</table>\r\n"));
    else if (type == wpIsTableRow)
        WriteString(QStringLiteral("</tr>\r\n"));
    else if (par.isTableCell() && !par.paprColMerge && !par.paprRowMerge)
        WriteString(QStringLiteral("</td>"));
    else if (!par.isTableCell() && !m_listItem)
        WriteString(QStringLiteral("</p>\r\n")); // a list item ends with the next one or its list
    return true;
}

void WPHTMLWriter::listLabel(const QTextBlock &block)
{
    // Empty for a paragraph without a label, so callers need not check for a list first.
    const QString label = listItemLabel(block);
    if (label.isEmpty())
        return;
    // In the format the paragraph's text starts with.
    const QString style = charStyle(QTextCursor(block).charFormat());
    const QString text = escape(label) + QLatin1Char(' ');
    WriteString(style.isEmpty() ? text : QStringLiteral("<span style=\"%1\">%2</span>").arg(escape(style), text));
}

QString WPHTMLWriter::orderedListType(const QTextBlock &block)
{
    QString type;
    // The block must be in a list, as textList() is used unchecked; listItemStart makes sure of
    // that.
    switch (listNumberFormat(block.textList()->format())) {
    case NumberFormat::Decimal: type = QStringLiteral("1"); break;
    case NumberFormat::LowerLetter: type = QStringLiteral("a"); break;
    case NumberFormat::UpperLetter: type = QStringLiteral("A"); break;
    case NumberFormat::LowerRoman: type = QStringLiteral("i"); break;
    case NumberFormat::UpperRoman: type = QStringLiteral("I"); break;
    default: return QString();
    }
    // Only where a browser shows the label the document shows: the item's own number and
    // a full stop ("1.2." or "(a)" need the text).
    const QString shown = browserNumber(listItemNumber(block), type);
    // Item 3 of a decimal list labelled "3." gives "1", while "3)" gives an empty string and the
    // item is written as a paragraph with its label as text.
    return !shown.isEmpty() && listItemLabel(block) == shown + QLatin1Char('.') ? type : QString();
}

void WPHTMLWriter::closeLists(int aboveLevel)
{
    // Works from the innermost list outwards. The last item of each list is still open, so its
    // </li> goes before the list's end tag.
    while (!m_lists.isEmpty() && m_lists.last().level > aboveLevel) {
        WriteString(
            m_lists.last().ordered ? QStringLiteral("</li>\r\n</ol>\r\n") : QStringLiteral("</li>\r\n</ul>\r\n"));
        m_lists.removeLast();
    }
}

bool WPHTMLWriter::listItemStart(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list) {
        closeLists();
        return false;
    }
    // Returns true when the paragraph is to be an <li>, with the right list open around it. A
    // false return has closed the open lists, so that a <p> never lands inside one.
    const QTextListFormat lf = list->format();
    const bool bullet = isBulletList(lf);
    const QString type = bullet ? QString() : orderedListType(block);
    if (!bullet && type.isEmpty()) {
        closeLists();
        return false;
    }
    const int level = listLevel(lf);
    const int number = listItemNumber(block);
    // Ends deeper lists but keeps one on this same level, which may go on. After levels 1 and 2,
    // an item on level 1 closes the inner list only.
    closeLists(level);
    // Another list on this level, or a number that does not follow on, starts a list anew.
    if (!m_lists.isEmpty() && m_lists.last().level == level &&
        (m_lists.last().list != list || (!bullet && m_lists.last().nextNumber != number)))
        closeLists(level - 1);
    if (!m_lists.isEmpty() && m_lists.last().level == level) {
        // The item before was left open in case a deeper list followed inside it, so it ends here.
        WriteString(QStringLiteral("</li>\r\n"));
    } else {
        // A deeper level opens its list inside the item before it.
        if (!bullet)
            WriteString(QStringLiteral("<ol type=\"%1\" start=\"%2\">\r\n").arg(type).arg(number));
        else if (lf.style() == QTextListFormat::ListCircle)
            WriteString(QStringLiteral("<ul style=\"list-style-type:circle\">\r\n"));
        else if (lf.style() == QTextListFormat::ListSquare)
            WriteString(QStringLiteral("<ul style=\"list-style-type:square\">\r\n"));
        else
            WriteString(QStringLiteral("<ul>\r\n"));
        // The next number is a placeholder, set below for new and continued lists alike.
        m_lists.append({list, level, !bullet, 0});
    }
    m_lists.last().nextNumber = number + 1;
    return true;
}

void WPHTMLWriter::paragraphText(const QTextBlock &block)
{
    // The links over this paragraph. Text runs are cut where a link starts or ends, so that
    // each link gets one <a> around exactly its text, whatever the formats inside and around.
    struct Link
    {
        int start;
        int end;
        QString href;
    };
    QList<Link> links;
    const int blockStart = block.position();
    // The block's length includes its paragraph separator, which is not part of the text.
    const int blockEnd = blockStart + block.length() - 1;
    for (const auto &link : std::as_const(m_links)) {
        const int start = link.first.selectionStart(), end = link.first.selectionEnd();
        // Keeps links that overlap this paragraph and drops empty ones. A link over several
        // paragraphs keeps its full range and gets an <a> of its own in each of them.
        if (link.first.document() == block.document() && start < end && start < blockEnd && end > blockStart)
            links.append({start, end, link.second});
    }
    auto linkAt = [&links](int pos) { // the innermost link there: the one that starts last
        int found = -1;
        // With >=, the later entry wins when two links start at the same place.
        for (int i = 0; i < links.size(); ++i)
            if (links[i].start <= pos && pos < links[i].end && (found < 0 || links[i].start >= links[found].start))
                found = i;
        return found;
    };
    // Index of the link whose <a> is open, or -1 for none.
    int open = -1;
    auto switchLink = [&](int to) {
        // Runs inside the same link share one <a>, even when their formats differ. The old link is
        // closed before the new one opens, because HTML does not allow <a> inside <a>.
        if (to == open)
            return;
        if (open >= 0)
            WriteString(QStringLiteral("</a>"));
        if (to >= 0)
            WriteString(QStringLiteral("<a href=\"%1\">").arg(escape(links[to].href)));
        open = to;
    };

    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat cf = frag.charFormat();
        const bool picture = cf.isImageFormat();
        // Skipped text leaves an open link open, so a link with a hidden part in its middle stays
        // in one piece.
        if (!picture && (cf.boolProperty(CharHidden) || cf.hasProperty(CharKeptRtf)))
            continue; // kept RTF groups have no HTML form
        const int fragStart = frag.position(), fragEnd = frag.position() + frag.length();
        // A fragment at 10 to 20 with a link over 13 to 16 gives the cuts 10, 13, 16 and 20: three
        // runs, each wholly inside or outside the link.
        QList<int> cuts{fragStart, fragEnd};
        for (const Link &link : std::as_const(links))
            for (const int at : {link.start, link.end})
                if (at > fragStart && at < fragEnd)
                    cuts.append(at);
        std::sort(cuts.begin(), cuts.end());
        // Links that share an edge add the same cut twice, which would make an empty run.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        const QString fragText = frag.text();
        for (int i = 0; i + 1 < cuts.size(); ++i) {
            const int from = cuts[i], to = cuts[i + 1];
            if (picture) {
                WPPicture *pic = document()->picture(WPDocument::pictureIdAt(cf));
                // Each object character is a picture of its own.
                for (int at = from; at < to; ++at) {
                    // The handlers are asked once for each object character, and a refused or
                    // unknown picture leaves nothing in the page, not even a link tag.
                    if (!pic || !preparePicture(pic))
                        continue;
                    switchLink(linkAt(at));
                    // Read after preparePicture, whose handlers receive the picture and can set
                    // the file name. Without a name the picture is put into the page itself as PNG
                    // data.
                    QString src = pic->FileName;
                    if (src.isEmpty()) {
                        QByteArray png;
                        QBuffer buffer(&png);
                        buffer.open(QIODevice::WriteOnly);
                        pic->decode().save(&buffer, "PNG");
                        src = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
                    }
                    // 15 twips make one pixel at 96 dpi (1440 / 96), so 3000 twips are written as
                    // 200.
                    WriteString(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                                    .arg(escape(src))
                                    .arg(pic->widthTwips() / 15)
                                    .arg(pic->heightTwips() / 15));
                }
                continue;
            }
            switchLink(linkAt(from));
            // Escaped before line separators become tags, or the <br> would show as text.
            QString text = escape(fragText.mid(from - fragStart, to - from));
            text.replace(QChar::LineSeparator, QLatin1String("<br>"));
            const QString style = charStyle(cf);
            // Both values go into a single arg() call, so a "%2" within the style is not taken for
            // the place of the text.
            if (!style.isEmpty())
                text = QStringLiteral("<span style=\"%1\">%2</span>").arg(escape(style), text);
            WriteString(text);
        }
    }
    // A link may run on past the paragraph, but its tag must end before the paragraph's does.
    switchLink(-1);
}

void WPHTMLWriter::node(const WPParNode &n)
{
    switch (n.type) {
    case WPParNode::Paragraph: // a paragraph of the body; those of cells are written by their cell
        // Must come before WriteParagraphStart, which picks <li> or <p> by it. It is reset
        // afterwards, so that cells and later nodes do not see an old value.
        m_listItem = listItemStart(n.block);
        WriteParagraphStart(n, wpIsSTDPar);
        paragraphText(n.block);
        WriteParagraphEnd(n, wpIsSTDPar);
        m_listItem = false;
        break;
    case WPParNode::Table:
        // A table ends the lists before it. A numbered list going on after the table opens again
        // at its next number through the start attribute.
        closeLists();
        WriteParagraphStart(n, wpIsTable);
        for (const auto &row : n.children)
            node(*row);
        WriteParagraphEnd(n, wpIsTable);
        break;
    case WPParNode::Row:
        WriteParagraphStart(n, wpIsTableRow);
        for (const auto &cell : n.children)
            node(*cell);
        WriteParagraphEnd(n, wpIsTableRow);
        break;
    case WPParNode::Cell:
        // Merged cells pass the hooks too, so that derived writers see every cell of a
        // row; they have no text and no tag of their own.
        WriteParagraphStart(n, wpIsSTDPar);
        for (const auto &child : n.children) {
            // Paragraphs of a cell get no <p> and skip the start and end hooks; only a nested
            // table goes back through node().
            if (child->type == WPParNode::Paragraph) {
                listLabel(child->block); // a cell's paragraphs are lines: a list item's label is text
                paragraphText(child->block);
            } else
                node(*child);
            // Breaks go between lines only, so a cell's last line adds no blank one below it.
            if (child != n.children.back() && child->type == WPParNode::Paragraph)
                WriteString(QStringLiteral("<br>"));
        }
        WriteParagraphEnd(n, wpIsSTDPar);
        break;
    }
}

bool WPHTMLWriter::write(QIODevice *device)
{
    if (!device)
        return false;
    // Resets what an earlier call left, so one writer can write more than once.
    m_out.clear();
    m_links.clear();
    m_lists.clear();
    m_listItem = false;
    // Collected once for the whole document; paragraphText then picks those that touch its
    // paragraph.
    for (const WPField &f : document()->fields())
        if (f.type == FieldType::Hyperlink)
            m_links.append({f.result, f.name});
    // Tables are measured on the page's text width; the text is not laid out, so that the
    // document keeps its layout, its text width and its line breaks.
    const WPPageSetup &page = document()->pageSetup();
    WPParagraphView view(document()->textDocument(), page.pageWidth - page.marginLeft - page.marginRight);
    WriteHeader();
    for (const auto &child : view.root().children)
        node(*child);
    // Lists are otherwise closed by what follows them, so one at the end of the document is still
    // open here.
    closeLists();
    WriteString(QStringLiteral("</body>\r\n</html>\r\n"));
    // The text may have been set while pictures were prepared. Nothing has gone to the device yet,
    // so a failed save writes no partial page.
    if (!errorString().isEmpty())
        return false;
    return device->write(m_out) == m_out.size();
}

} // namespace wp
