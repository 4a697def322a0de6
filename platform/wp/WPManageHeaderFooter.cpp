/*
 * Shows the document's headers and footers as a sorted list and edits the selected text in place.
 * m_entries is a sorted copy of the document's entries, row for row the same as the list widget,
 * but its text pointers are the document's own objects, so typing changes the document directly.
 * Every structural change goes to the document first and then through fill, which rebuilds copy
 * and list and calls showSelected to load the edit field. Signals are blocked while fields are
 * loaded by code, so that only the user's typing reaches textEdited.
 */
#include "WPManageHeaderFooter.h"

#include "SlotGuard.h"
#include "ui_WPManageHeaderFooter.h"
#include "WPRichText.h"

TWPManageHeaderFooter::TWPManageHeaderFooter(QWidget *parent)
    : TWPShadedForm(parent, Qt::Tool), ui(new Ui::TWPManageHeaderFooter)
{
    ui->setupUi(this);
    Localize();
    ui->HFText->setEnabled(false);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->AddHF, &QPushButton::clicked, this, qn::guarded(this, &TWPManageHeaderFooter::addHeaderFooter));
    connect(ui->DeleteHF, &QPushButton::clicked, this, qn::guarded(this, &TWPManageHeaderFooter::deleteHeaderFooter));
    connect(ui->HFList, &QListWidget::currentRowChanged, this, qn::guarded(this, &TWPManageHeaderFooter::showSelected));
    connect(ui->HFText, &QTextEdit::textChanged, this, qn::guarded(this, &TWPManageHeaderFooter::textEdited));
}

TWPManageHeaderFooter::~TWPManageHeaderFooter()
{
    // The texts belong to the document: the edit field lets go of them first.
    ui->HFText->setDocument(nullptr);
    delete ui;
}

void TWPManageHeaderFooter::SetEditor(TWPCustomRtfEdit *editor)
{
    // Drops all connections from the former editor, so that its destruction later cannot clear the
    // one followed now.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    // The editor is only a QWidget any more while it tells of its end: let go of it untyped.
    if (editor)
        connect(editor, &QObject::destroyed, this, qn::guarded([this] {
            m_editor.clear();
            fill();
        }));
    fill();
}

void TWPManageHeaderFooter::retranslate()
{
    // The format is read again first, since entryText uses it for each row.
    EntryFormat = FormText(QStringLiteral("EntryText"), QStringLiteral("Section %1: %2, %3"));
    for (int i = 0; i < std::min(int(m_entries.size()), ui->HFList->count()); ++i)
        ui->HFList->item(i)->setText(entryText(m_entries[i]));
}

QString TWPManageHeaderFooter::entryText(const wp::WPHeaderFooter &entry) const
{
    // Kind and range serve directly as combo box indices, so the items in the form must stand in
    // the order of the enumerators. The two texts are filled in by one call, so a "%1" inside the
    // first is not taken for a placeholder.
    return QString(EntryFormat)
        .arg(entry.sectionId)
        .arg(ui->HFKind->itemText(entry.kind), ui->HFRange->itemText(entry.range));
}

QList<wp::WPHeaderFooter> TWPManageHeaderFooter::entries() const
{
    return m_entries;
}

void TWPManageHeaderFooter::fill()
{
    const int row = ui->HFList->currentRow();
    m_entries = m_editor ? m_editor->RTFData()->headersFooters() : QList<wp::WPHeaderFooter>();
    // Sorted by section, then kind, then range. The rows therefore need not match the order of the
    // document's own list.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const wp::WPHeaderFooter &a, const wp::WPHeaderFooter &b) {
        return std::tie(a.sectionId, a.kind, a.range) < std::tie(b.sectionId, b.kind, b.range);
    });
    // Clearing and refilling would otherwise call showSelected for rows in between. The block
    // lasts to the end of the function, hence the direct call there.
    const QSignalBlocker block(ui->HFList);
    ui->HFList->clear();
    for (const wp::WPHeaderFooter &hf : std::as_const(m_entries))
        ui->HFList->addItem(entryText(hf));
    const bool editable = m_editor && !m_editor->ReadOnly();
    ui->AddHF->setEnabled(editable);
    ui->DeleteHF->setEnabled(editable && !m_entries.isEmpty());
    // Keeps the selected row where possible: after deleting row 3 of four entries, min(3, 2)
    // selects row 2. An empty list gives -1, which is no selection.
    ui->HFList->setCurrentRow(std::min(row, int(m_entries.size()) - 1));
    showSelected();
}

void TWPManageHeaderFooter::selectEntry(int row)
{
    ui->HFList->setCurrentRow(row);
}

void TWPManageHeaderFooter::showSelected()
{
    const int row = ui->HFList->currentRow();
    // Putting another document into the field is no edit. If textChanged got through, textEdited
    // would mark the document as modified just for selecting a row.
    const QSignalBlocker block(ui->HFText);
    if (row < 0 || row >= m_entries.size()) {
        ui->HFText->setDocument(nullptr);
        ui->HFText->setEnabled(false);
        return;
    }
    const wp::WPHeaderFooter &hf = m_entries[row];
    ui->HFText->setDocument(hf.text);
    ui->HFText->setEnabled(true);
    ui->HFText->setReadOnly(!m_editor || m_editor->ReadOnly());
    // The fields follow the selected entry, and addHeaderFooter reads the same fields for what to
    // add.
    ui->HFSection->setValue(hf.sectionId);
    ui->HFKind->setCurrentIndex(hf.kind);
    ui->HFRange->setCurrentIndex(hf.range);
}

void TWPManageHeaderFooter::textEdited()
{
    if (!m_editor || ui->HFList->currentRow() < 0)
        return;
    // Nothing has to be copied back, as the field edits the document's own text object.
    m_editor->SetModified(true);
    m_editor->ReformatAll(true, false);
}

void TWPManageHeaderFooter::addHeaderFooter()
{
    if (!m_editor || m_editor->ReadOnly())
        return;
    const auto kind = wp::WPHeaderFooter::Kind(ui->HFKind->currentIndex());
    const auto range = wp::WPHeaderFooter::Range(ui->HFRange->currentIndex());
    const int section = ui->HFSection->value();
    wp::WPDocument *data = m_editor->RTFData();
    // Asked with false before the call with true creates the text, so that choosing an existing
    // entry only selects it and changes no settings.
    const bool existed = data->headerFooter(kind, range, section, false) != nullptr;
    data->headerFooter(kind, range, section, true);
    if (!existed) {
        // A first-page text shows only in a section that asks for one, left pages only with
        // facing pages: adding one asks for it.
        if (range == wp::WPHeaderFooter::First) {
            // titlePage is stored in the section's record. Where there is none for this number,
            // one is made with the document's page setup.
            if (!data->section(section)) {
                wp::WPSection s;
                s.id = section;
                s.page = data->pageSetup();
                data->sections().append(s);
            }
            data->section(section)->titlePage = true;
        } else if (range == wp::WPHeaderFooter::Left) {
            data->setFacingPages(true);
        }
        m_editor->SetModified(true);
        m_editor->UpdateHeadersFooters();
    }
    fill();
    // The position of the new entry follows from the sorting, so it is searched for. Signals are
    // live again here, so selecting it loads its text.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind == kind && m_entries[i].range == range && m_entries[i].sectionId == section)
            ui->HFList->setCurrentRow(i);
}

void TWPManageHeaderFooter::deleteHeaderFooter()
{
    const int row = ui->HFList->currentRow();
    if (!m_editor || m_editor->ReadOnly() || row < 0 || row >= m_entries.size())
        return;
    QTextDocument *text = m_entries[row].text;
    {
        const QSignalBlocker block(ui->HFText);
        ui->HFText->setDocument(nullptr);
    }
    auto &list = m_editor->RTFData()->headersFooters();
    // The entry is found by its text object because the row counts in the sorted copy and not in
    // this list.
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].text == text) {
            list.removeAt(i);
            break;
        }
    }
    // The order matters: the edit field and the document's list have let go of the text, and the
    // headers and footers are updated, before it is deleted. The fill at the end then replaces
    // m_entries, which still holds the old pointer.
    m_editor->UpdateHeadersFooters();
    delete text;
    m_editor->SetModified(true);
    fill();
}
