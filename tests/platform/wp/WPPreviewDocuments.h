#pragma once

// Editors with small paged documents for the print preview's tests.

#include "WPRichText.h"

#include <QTextBlockFormat>
#include <QTextCursor>

namespace WPPreviewDocuments {

// Lines "Page N line M", linesPerPage to a page, each page after the first starting
// with a page break. The editor lays its text out on pages (page layout, no wrapping).
inline void FillPages(TWPCustomRtfEdit *editor, int pages, int linesPerPage = 5)
{
    editor->SetWordWrap(false);
    editor->SetLayoutMode(TWPLayoutMode::wplayPageGap);
    // Clearing the document would drop the page margins the page model set on it.
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= linesPerPage; ++line) {
            if (page > 1 && line == 1) {
                QTextBlockFormat format;
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.insertBlock(format);
            } else if (page > 1 || line > 1) {
                cursor.insertBlock(QTextBlockFormat());
            }
            cursor.insertText(QStringLiteral("Page %1 line %2").arg(page).arg(line));
        }
    }
    editor->ReformatAll(true, false);
}

} // namespace WPPreviewDocuments
