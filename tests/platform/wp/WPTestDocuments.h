#pragma once

// Documents that the page-model tests and the benchmark build.

#include "WPPageModel.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace WPTestDocuments {

// A4 with the editor's margins of 1882 twips left and right.
inline TWPPageHeader editorPage()
{
    TWPPageHeader h;
    h.LeftMargin = h.RightMargin = h.DefaultLeftMargin = h.DefaultRightMargin = 1882;
    return h;
}

// A paragraph of words that differ from paragraph to paragraph, so that a page's text tells
// where it comes from.
inline QString paragraphText(int n, int words)
{
    static const char *vocabulary[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
        "india", "juliet", "kilo", "lima", "mike", "november", "oscar", "papa", "quebec", "romeo", "sierra", "tango"};
    QStringList list;
    list << QStringLiteral("P%1").arg(n);
    for (int i = 1; i < words; ++i)
        list << QLatin1String(vocabulary[(n * 7 + i * 3) % 20]);
    return list.join(QLatin1Char(' '));
}

// Appends text to a cursor; a field fragment carries its code and shows a placeholder.
inline void insertField(QTextCursor &c, const QString &code)
{
    QTextCharFormat f = c.charFormat();
    f.setProperty(WPTextProperty::PageField, code);
    c.insertText(QStringLiteral("0"), f);
    c.setCharFormat(QTextCharFormat());
}

// A header "Report page N of M" or a footer "Footer N".
inline QTextDocument *pageLine(QObject *parent, bool header)
{
    auto *doc = new QTextDocument(parent);
    QTextCursor c(doc);
    if (header) {
        c.insertText(QStringLiteral("Report page "));
        insertField(c, QStringLiteral("PAGE"));
        c.insertText(QStringLiteral(" of "));
        insertField(c, QStringLiteral("NUMPAGES"));
    } else {
        c.insertText(QStringLiteral("Footer "));
        insertField(c, QStringLiteral("PAGE"));
    }
    return doc;
}

// Paragraphs of varying size, with a manual page break before every breakEvery-th paragraph
// (0: none).
inline void fill(QTextDocument *doc, int paragraphs, int breakEvery = 0)
{
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    QFont base(QStringLiteral("DejaVu Sans"), 11);
    doc->setDefaultFont(base);
    for (int i = 0; i < paragraphs; ++i) {
        QTextBlockFormat bf;
        bf.setBottomMargin(6);
        if (breakEvery > 0 && i > 0 && i % breakEvery == 0)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCharFormat cf;
        cf.setFontPointSize(i % 5 == 0 ? 14 : 11);
        cf.setFontWeight(i % 5 == 0 ? QFont::Bold : QFont::Normal);
        if (i == 0) {
            c.setBlockFormat(bf);
            c.setBlockCharFormat(cf);
        } else {
            c.insertBlock(bf, cf);
        }
        c.insertText(paragraphText(i, i % 5 == 0 ? 6 : 30 + (i * 13) % 60), cf);
    }
}

// Prints the model's pages to a PDF file and reads each page's text back with pdftotext.
// Returns an empty list and sets *error when that fails.
inline QStringList pdfPageTexts(const TWPPageModel *model, QString *error)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        *error = QStringLiteral("pdftotext (poppler-utils) is needed");
        return {};
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!model->print(&printer)) {
        *error = QStringLiteral("printing failed");
        return {};
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed");
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words of a text, for comparing texts whatever their line breaks.
inline QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace WPTestDocuments
