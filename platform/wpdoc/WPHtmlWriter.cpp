#include "WPHtmlWriter.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace wp {

WPHTMLWriter::WPHTMLWriter(WPDocument *document) : WPTextWriter(document) {}

bool WPHTMLWriter::UseForFormatName(const QString &name)
{
    return name.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("HTM"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("XHTML"), Qt::CaseInsensitive) == 0;
}

QString WPHTMLWriter::escape(const QString &text)
{
    return text.toHtmlEscaped();
}

void WPHTMLWriter::WriteString(const QString &text)
{
    m_out.append(text.toUtf8());
    if (!text.isEmpty())
        LastChar = text.back();
}

QString WPHTMLWriter::defaultFontName() const
{
    const QString family = document()->textDocument()->defaultFont().family();
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}

double WPHTMLWriter::defaultFontSize() const
{
    const double size = document()->textDocument()->defaultFont().pointSizeF();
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
        QString name = style.name;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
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
    WriteString(QStringLiteral("\r\n</head>\r\n<body>\r\n"));
}

void WPHTMLWriter::CalcColSpan(const WPParNode &cell, int &colSpan)
{
    if (!cell.isTableCell() || cell.paprColMerge || cell.paprRowMerge) {
        colSpan = -1;
        return;
    }
    colSpan = 0;
    for (const WPParNode *n = cell.next(); n && n->paprColMerge && !n->paprRowMerge; n = n->next())
        ++colSpan;
    if (colSpan > 0)
        ++colSpan;
}

QString WPHTMLWriter::charStyle(const QTextCharFormat &cf) const
{
    QStringList parts;
    const QStringList families = cf.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << QStringLiteral("font-family:%1").arg(families.first());
    if (cf.hasProperty(QTextFormat::FontPointSize))
        parts << QStringLiteral("font-size:%1pt").arg(cf.fontPointSize());
    if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("font-weight:bold");
    if (cf.fontItalic())
        parts << QStringLiteral("font-style:italic");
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
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) css << QStringLiteral("text-align:center");
        else if (a & Qt::AlignRight) css << QStringLiteral("text-align:right");
        else if (a & Qt::AlignJustify) css << QStringLiteral("text-align:justify");
        if (bf.leftMargin() != 0) css << QStringLiteral("margin-left:%1px").arg(bf.leftMargin());
        if (bf.textIndent() != 0) css << QStringLiteral("text-indent:%1px").arg(bf.textIndent());
        WriteString(css.isEmpty() ? QStringLiteral("<p>")
                                  : QStringLiteral("<p style=\"%1\">").arg(css.join(QLatin1Char(';'))));
    }
    return true;
}

bool WPHTMLWriter::WriteParagraphEnd(const WPParNode &par, TWPParagraphType type)
{
    if (type == wpIsTable)
        WriteString(QStringLiteral("</table>\r\n"));
    else if (type == wpIsTableRow)
        WriteString(QStringLiteral("</tr>\r\n"));
    else if (par.isTableCell() && !par.paprColMerge && !par.paprRowMerge)
        WriteString(QStringLiteral("</td>"));
    else if (!par.isTableCell())
        WriteString(QStringLiteral("</p>\r\n"));
    return true;
}

void WPHTMLWriter::paragraphText(const QTextBlock &block)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat cf = frag.charFormat();
        if (cf.isImageFormat()) {
            WPPicture *pic = document()->picture(WPDocument::pictureIdAt(cf));
            if (!pic || !preparePicture(pic))
                continue;
            QString src = pic->FileName;
            if (src.isEmpty()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                pic->decode().save(&buffer, "PNG");
                src = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
            }
            WriteString(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                            .arg(escape(src)).arg(pic->widthTwips() / 15).arg(pic->heightTwips() / 15));
            continue;
        }
        if (cf.boolProperty(CharHidden) || cf.hasProperty(CharKeptRtf))
            continue; // kept RTF groups have no HTML form
        QString href;
        for (const auto &link : std::as_const(m_links))
            if (link.first.document() == block.document() && frag.position() >= link.first.selectionStart()
                && frag.position() < link.first.selectionEnd())
                href = link.second;
        QString text = escape(frag.text());
        text.replace(QChar::LineSeparator, QLatin1String("<br>"));
        const QString style = charStyle(cf);
        if (!style.isEmpty())
            text = QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        if (!href.isEmpty())
            text = QStringLiteral("<a href=\"%1\">%2</a>").arg(escape(href), text);
        WriteString(text);
    }
}

void WPHTMLWriter::node(const WPParNode &n)
{
    switch (n.type) {
    case WPParNode::Paragraph:
        WriteParagraphStart(n, wpIsSTDPar);
        paragraphText(n.block);
        WriteParagraphEnd(n, wpIsSTDPar);
        break;
    case WPParNode::Table:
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
            if (child->type == WPParNode::Paragraph)
                paragraphText(child->block);
            else
                node(*child);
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
    m_out.clear();
    m_links.clear();
    for (const WPField &f : document()->fields())
        if (f.type == FieldType::Hyperlink)
            m_links.append({f.result, f.name});
    const WPPageSetup &page = document()->pageSetup();
    WPParagraphView view(document()->textDocument(),
                         qMax(1440, page.pageWidth - page.marginLeft - page.marginRight));
    WriteHeader();
    for (const auto &child : view.root().children)
        node(*child);
    WriteString(QStringLiteral("</body>\r\n</html>\r\n"));
    if (!errorString().isEmpty())
        return false;
    return device->write(m_out) == m_out.size();
}

} // namespace wp
