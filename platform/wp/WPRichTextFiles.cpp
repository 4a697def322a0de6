#include "WPRichText.h"

#include "FileErrors.h"
#include "WPBodyItem.h"
#include "WPDocumentIO.h"
#include "WPFormats.h"
#include "WPPlacedPictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

// Loading and saving the control's text, and its page setup, which lives in the document.

bool TWPCustomRtfEdit::LoadFromFile(const QString &FileName, bool WithClear, const QString &FormatName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastLoadError = file.errorString();
        return false;
    }
    const QString format = FormatName.isEmpty() ? WPDocumentIO::formatForFileName(FileName) : FormatName;
    bool ok = false;
    if (format.compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0) {
        // A file asked for as RTF may hold plain text, or nothing yet: it opens as that text,
        // bound to the file, so that saving writes it back as RTF. Anything else is refused
        // before the open text is touched.
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            m_lastLoadError = file.errorString();
            return false;
        }
        QString text;
        switch (WPDocumentIO::classifyContent(data, m_data->ansiCodePage(), &text)) {
        case WPDocumentIO::ContentKind::Rtf: {
            QBuffer buffer;
            buffer.setData(data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data);
            buffer.open(QIODevice::ReadOnly);
            ok = TWPCustomRtfEdit::LoadFromStream(&buffer, format, WithClear);
            break;
        }
        case WPDocumentIO::ContentKind::Empty:
        case WPDocumentIO::ContentKind::Text: {
            // The plain-text reader takes the text as UTF-8 by its byte-order mark.
            QBuffer buffer;
            buffer.setData(QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
            buffer.open(QIODevice::ReadOnly);
            ok = TWPCustomRtfEdit::LoadFromStream(&buffer, QStringLiteral("ANSI"), WithClear);
            break;
        }
        case WPDocumentIO::ContentKind::Other:
            m_lastLoadError = QStringLiteral("The file is neither an RTF file nor a text file.");
            throw EReadError(FileName, m_lastLoadError);
        }
    } else {
        ok = TWPCustomRtfEdit::LoadFromStream(&file, format, WithClear);
    }
    if (ok && WithClear) {
        SetLastFileName(FileName);
        m_lastFormatName = format;
    }
    return ok;
}

bool TWPCustomRtfEdit::LoadFromStream(QIODevice *Stream, const QString &FormatName, bool WithClear)
{
    m_lastLoadError.clear();
    if (!Stream || !Stream->isReadable()) {
        m_lastLoadError = Stream ? Stream->errorString() : QString();
        if (m_lastLoadError.isEmpty())
            m_lastLoadError = QStringLiteral("the stream cannot be read");
        return false;
    }
    NotifyEditBoxLinks(wpBeforeLoad);
    const QString format = FormatName.isEmpty() ? WPDocumentIO::formatOfContent(Stream) : FormatName;
    // The scene and the page model wait until the text is complete; then the text is laid
    // out once.
    suspendLayout();
    bool ok;
    if (WithClear) {
        const wp::WPPageSetup page = m_data->pageSetup();
        ok = m_data->load(Stream, format);
        if (ok) {
            takeRecordsFromDocument();
        } else {
            // The text is gone; the page stays as it was.
            m_lastLoadError = m_data->errorString();
            m_data->pageSetup() = page;
            if (!m_data->sections().isEmpty())
                m_data->sections().first().page = page;
            m_model->setHeadersFooters({});
        }
    } else {
        // The loaded document goes in at the cursor with its pictures, fields and bookmarks.
        wp::WPDocument loaded;
        ok = loaded.load(Stream, format);
        if (ok) {
            QTextCursor c = textCursor();
            m_data->insertDocument(c, loaded);
        } else {
            m_lastLoadError = loaded.errorString();
        }
    }
    if (ok) {
        m_body->setTextCursor(QTextCursor(m_doc));
        // Placed pictures float beside the text from the first layout on.
        m_placed->syncAll();
    }
    resumeLayout();
    if (ok)
        DoAfterLoadTextBase();
    // A freshly loaded text is unchanged and has nothing to undo.
    m_doc->clearUndoRedoStacks();
    m_doc->setModified(false);
    NotifyEditBoxLinks(wpAfterLoad);
    return ok;
}

bool TWPCustomRtfEdit::SaveToFile(const QString &FileName, bool SelectionOnly, const QString &FormatName)
{
    const QString format = FormatName.isEmpty() ? WPDocumentIO::formatForFileName(FileName) : FormatName;
    if (!wp::WPFormatRegistry::writerFor(format, m_data))
        return false;
    m_savePath = QFileInfo(FileName).absolutePath();
    WPDocumentIO::WriteResult result;
    try {
        result = WPDocumentIO::writeFile(FileName, [&](QIODevice *device) {
            return SelectionOnly ? saveDocument(device, format, true) : SaveToStream(device, format);
        });
    } catch (...) {
        m_savePath.clear(); // a save handler's error: no later save to a stream writes beside this file
        throw;
    }
    m_savePath.clear();
    switch (result.status) {
    case WPDocumentIO::WriteStatus::Written: break;
    case WPDocumentIO::WriteStatus::CannotCreate: throw EFCreateError(FileName, result.reason);
    case WPDocumentIO::WriteStatus::WriteFailed:
    case WPDocumentIO::WriteStatus::Refused: throw EWriteError();
    }
    if (!SelectionOnly) {
        SetLastFileName(FileName);
        m_lastFormatName = format;
        SetModified(false);
    }
    return true;
}

bool TWPCustomRtfEdit::SaveToStream(QIODevice *Stream, const QString &FormatName)
{
    return saveDocument(Stream, FormatName.isEmpty() ? QStringLiteral("RTF") : FormatName, false);
}

bool TWPCustomRtfEdit::saveDocument(QIODevice *device, const QString &format, bool selectionOnly)
{
    NotifyEditBoxLinks(wpBeforeSave);
    // Pictures placed on later pages are written at their lines.
    m_placed->finishAlignment();
    const QTextCursor c = textCursor();
    bool ok;
    try {
        if (!selectionOnly || !c.hasSelection()) {
            ok = m_data->save(device, format, m_savePath);
        } else {
            wp::WPDocument part;
            part.pageSetup() = m_data->pageSetup();
            QTextCursor(part.textDocument()).insertFragment(c.selection());
            part.adoptPictures(*m_data);
            ok = part.save(device, format, m_savePath);
        }
    } catch (...) {
        NotifyEditBoxLinks(wpAfterSave); // the linked controls learn that the save is over
        throw;
    }
    NotifyEditBoxLinks(wpAfterSave);
    return ok;
}

TWPPageHeader TWPCustomRtfEdit::Header() const
{
    const wp::WPPageSetup &ps = m_data->pageSetup();
    TWPPageHeader h = m_defaultMargins;
    const bool turned = ps.landscape && ps.pageWidth < ps.pageHeight;
    h.PageWidth = turned ? ps.pageHeight : ps.pageWidth;
    h.PageHeight = turned ? ps.pageWidth : ps.pageHeight;
    h.LeftMargin = ps.marginLeft;
    h.RightMargin = ps.marginRight;
    h.TopMargin = ps.marginTop;
    h.BottomMargin = ps.marginBottom;
    h.MarginHeader = ps.headerY;
    h.MarginFooter = ps.footerY;
    return h;
}

void TWPCustomRtfEdit::SetHeader(const TWPPageHeader &header)
{
    m_defaultMargins = header;
    wp::WPPageSetup &ps = m_data->pageSetup();
    const wp::WPPageSetup old = ps;
    ps.pageWidth = header.PageWidth;
    ps.pageHeight = header.PageHeight;
    ps.landscape = header.PageWidth > header.PageHeight;
    ps.marginLeft = header.LeftMargin;
    ps.marginRight = header.RightMargin;
    ps.marginTop = header.TopMargin;
    ps.marginBottom = header.BottomMargin;
    ps.headerY = header.MarginHeader;
    ps.footerY = header.MarginFooter;
    // Sections that followed the document's page setup keep following it.
    for (wp::WPSection &section : m_data->sections())
        if (section.page == old)
            section.page = ps;
    m_freshLayout = false;
    m_model->setHeader(Header());
}

// What the page model takes from the document besides the page setup: headers and footers,
// and the page breaks of sections that start on a new page.
void TWPCustomRtfEdit::takeRecordsFromDocument()
{
    // Headers and footers as the page model chooses them: a first-page text only where the
    // section asks for one, left and right texts only with facing pages.
    QList<TWPHeaderFooter> list;
    for (const wp::WPHeaderFooter &hf : m_data->headersFooters()) {
        TWPHeaderFooter item;
        item.Kind =
            hf.kind == wp::WPHeaderFooter::Header ? TWPPagePropertyKind::wpIsHeader : TWPPagePropertyKind::wpIsFooter;
        item.Section = hf.sectionId;
        item.Text = hf.text;
        const wp::WPSection *section = m_data->section(hf.sectionId);
        switch (hf.range) {
        case wp::WPHeaderFooter::All: item.Range = TWPPagePropertyRange::wpraOnAllPages; break;
        case wp::WPHeaderFooter::First:
            if (!section || !section->titlePage)
                continue;
            item.Range = TWPPagePropertyRange::wpraOnFirstPage;
            break;
        case wp::WPHeaderFooter::Left:
            if (!m_data->facingPages())
                continue;
            item.Range = TWPPagePropertyRange::wpraOnEvenPages;
            break;
        case wp::WPHeaderFooter::Right:
            item.Range =
                m_data->facingPages() ? TWPPagePropertyRange::wpraOnOddPages : TWPPagePropertyRange::wpraOnAllPages;
            break;
        }
        list.append(item);
    }
    m_model->setHeadersFooters(list);

    // A section that starts on a new page breaks the page before its first paragraph.
    QTextCursor c(m_doc);
    bool editing = false; // one change of the text for all of them
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        if (!bf.boolProperty(wp::ParaNewSection) || (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            continue;
        const wp::WPSection *section = m_data->section(bf.intProperty(wp::ParaSectionId));
        if (section && section->breakKind == wp::SectionBreak::Continuous)
            continue;
        if (!editing) {
            c.beginEditBlock();
            editing = true;
        }
        bf.setPageBreakPolicy(bf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        c.setPosition(b.position());
        c.setBlockFormat(bf);
    }
    if (editing)
        c.endEditBlock();
}

// Raises the silent abort when the user cancels the save-as dialog.
bool TWPCustomRtfEdit::Save(const QString &Filter, const QString &DefaultExt)
{
    if (m_lastFileName.isEmpty())
        return SaveAs(Filter, DefaultExt);
    return SaveToFile(m_lastFileName, false, m_lastFormatName);
}

bool TWPCustomRtfEdit::SaveAs(const QString &Filter, const QString &DefaultExt)
{
    QStringList filters;
    QList<TWPFormatChoice> formats = WPDocumentIO::saveFormats();
    for (const TWPFormatChoice &f : std::as_const(formats)) {
        QStringList patterns;
        for (const QString &s : f.Suffixes)
            patterns << QStringLiteral("*.") + s;
        filters << QStringLiteral("%1 (%2)").arg(f.Description, patterns.join(QLatin1Char(' ')));
    }
    QString selected = filters.value(0);
    for (int i = 0; i < formats.size(); ++i)
        if (!m_lastFormatName.isEmpty() && formats[i].FormatName.compare(m_lastFormatName, Qt::CaseInsensitive) == 0)
            selected = filters[i];
    const QString filterText = Filter.isEmpty() ? filters.join(QStringLiteral(";;")) : Filter;
    QString name = QFileDialog::getSaveFileName(this, tr("Save As"), m_lastFileName, filterText, &selected);
    if (name.isEmpty())
        throw EAbort();
    const int index = filters.indexOf(selected);
    QString format = index >= 0 ? formats[index].FormatName : WPDocumentIO::formatForFileName(name);
    if (QFileInfo(name).suffix().isEmpty()) {
        const QString ext = !DefaultExt.isEmpty() ? DefaultExt
                            : index >= 0          ? formats[index].Suffixes.value(0)
                                                  : QString();
        if (!ext.isEmpty())
            name += (ext.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + ext;
    }
    // A format other than RTF writes a copy: the text stays bound to its file, its format and its
    // changed state, so that a later save and the question on closing still go to that file.
    const bool copy =
        format.compare(QLatin1String("RTF"), Qt::CaseInsensitive) != 0 &&
        !(QFileInfo(name) == QFileInfo(m_lastFileName) && format.compare(m_lastFormatName, Qt::CaseInsensitive) == 0);
    if (!copy)
        return SaveToFile(name, false, format);
    const QString boundName = m_lastFileName;
    const QString boundFormat = m_lastFormatName;
    const bool modified = Modified();
    SaveToFile(name, false, format);
    SetLastFileName(boundName);
    m_lastFormatName = boundFormat;
    SetModified(modified);
    return true;
}
