/*
 * Shows the characters a font can draw in a grid and inserts the chosen one into the editor.
 * TWPSymbolModel walks the code points upwards and collects those the font supports, a portion at
 * a time as the view asks for more, or as far as a wanted character. TWPSymbolForm passes the
 * chosen family to the model and shows the current cell enlarged, with its code and name. Its
 * insertSymbol signal leads to TWPSymbolDlgEx::InsertSymbol while the form stays open. Code 0
 * stands for no character throughout.
 */
#include "WPSymbolDlgEx.h"

#include "SlotGuard.h"
#include "ui_WPSymbolDlgEx.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>

using namespace WPDialog;

namespace {

constexpr char32_t LastCode = 0x10FFFF;
constexpr int CellSize = 32; // pixels of a cell, square
constexpr int CellPointSize = 14;
constexpr int PreviewPointSize = 32;

// Code points that stand for no character of their own in a grid: controls, the surrogate
// halves, the non-characters.
bool isShowable(char32_t code)
{
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    // The mask catches the last two code points of every plane in one test: 0xFFFE, 0xFFFF,
    // 0x1FFFE and 0x1FFFF all give 0xFFFE.
    return (code & 0xFFFE) != 0xFFFE && !(code >= 0xFDD0 && code <= 0xFDEF);
}

QString textOf(char32_t code)
{
    // A code above 0xFFFF becomes two UTF-16 units, so the text of one character can have length
    // 2.
    return QString::fromUcs4(&code, 1);
}

} // namespace

// --- the characters of a font -----------------------------------------------------------------

TWPSymbolModel::TWPSymbolModel(QObject *parent) : QAbstractTableModel(parent) {}

void TWPSymbolModel::setFontFamily(const QString &family)
{
    // Font, codes and search position change together inside the reset, because the cells found
    // for the old font mean nothing for the new one.
    beginResetModel();
    m_family = family;
    m_cellFont = QFont(family);
    m_cellFont.setPointSize(CellPointSize);
    // The font as it is drawn: the character lookup asks the same font the cells show.
    m_raw = QRawFont::fromFont(m_cellFont);
    m_codes.clear();
    m_next = 0;
    // Only the first portion is looked up here; the later ones come through fetchMore or indexOf.
    lookUp(FetchCount);
    endResetModel();
}

// Goes on from m_next, where the last call stopped, until count more characters are found, upTo is
// passed or the code points run out. Codes are tried in rising order, so m_codes stays sorted,
// which the binary search in indexOf relies on.
void TWPSymbolModel::lookUp(int count, char32_t upTo)
{
    if (!m_raw.isValid()) {
        // Marks the search as finished, so that canFetchMore answers false and the view stops
        // asking. The grid stays empty.
        m_next = LastCode + 1;
        return;
    }
    const qsizetype wanted = m_codes.size() + count;
    for (; m_next <= LastCode && m_next <= upTo && m_codes.size() < wanted; ++m_next)
        if (isShowable(m_next) && m_raw.supportsCharacter(m_next))
            m_codes.append(m_next);
}

char32_t TWPSymbolModel::codeAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    // Cells run from left to right and then down. The cells after the last code in a short row
    // give 0, which can't be a stored code because isShowable rejects it.
    const qsizetype i = qsizetype(index.row()) * Columns + index.column();
    return i < m_codes.size() ? m_codes[i] : 0;
}

QModelIndex TWPSymbolModel::indexOf(char32_t code)
{
    auto found = std::lower_bound(m_codes.cbegin(), m_codes.cend(), code);
    // The search goes on only for a code not tried yet. If m_next is already past it, or a larger
    // code is stored, the font lacks it or it is not showable.
    if (found == m_codes.cend() && m_next <= code) {
        // Looked up as far as the character: the rows found on the way join the view.
        const int oldRows = rowCount();
        const qsizetype oldCount = m_codes.size();
        // The count is as large as the whole code range and can't be reached, so upTo alone ends
        // this search.
        lookUp(int(std::min<qsizetype>(INT_MAX / 2, LastCode)), code);
        const int newRows = int((m_codes.size() + Columns - 1) / Columns);
        if (newRows > oldRows) {
            beginInsertRows(QModelIndex(), oldRows, newRows - 1);
            endInsertRows();
        }
        // Inserted rows tell the view nothing about cells in an old row. With 16 columns and 20
        // old codes, the second row had 4 characters and new ones land in its other 12 cells. A
        // full last row needs no such signal.
        if (oldCount % Columns != 0 && m_codes.size() > oldCount)
            emit dataChanged(index(oldRows - 1, 0), index(oldRows - 1, Columns - 1));
        found = std::lower_bound(m_codes.cbegin(), m_codes.cend(), code);
    }
    // lower_bound gives the first code that is not smaller, which may be a different one, hence
    // the comparison.
    if (found == m_codes.cend() || *found != code)
        return QModelIndex();
    const int i = int(found - m_codes.cbegin());
    return index(i / Columns, i % Columns);
}

QString TWPSymbolModel::codeText(char32_t code)
{
    // At least four digits, with longer codes left whole: 0x41 gives U+0041 and 0x1F600 gives
    // U+1F600.
    return QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
}

QString TWPSymbolModel::characterName(char32_t code)
{
    char buffer[256];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &error);
    // A code without a name has length 0, and a name too long for the buffer counts as a failure.
    // Both give an empty string, which data replaces by the code alone.
    if (U_FAILURE(error) || length <= 0)
        return QString();
    return QString::fromLatin1(buffer, std::min<int32_t>(length, int32_t(sizeof buffer)));
}

int TWPSymbolModel::rowCount(const QModelIndex &parent) const
{
    // Rounded up so that a partly filled row counts: with 16 columns, 33 codes give (33 + 15) / 16
    // = 3 rows. The table is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : int((m_codes.size() + Columns - 1) / Columns);
}

int TWPSymbolModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TWPSymbolModel::data(const QModelIndex &index, int role) const
{
    const char32_t code = codeAt(index);
    if (!code)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return textOf(code);
    case Qt::FontRole: return m_cellFont;
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: {
        const QString name = characterName(code);
        // For the letter A this gives U+0041 LATIN CAPITAL LETTER A.
        return name.isEmpty() ? codeText(code) : codeText(code) + u' ' + name;
    }
    case Qt::UserRole: return uint(code);
    default: return QVariant();
    }
}

Qt::ItemFlags TWPSymbolModel::flags(const QModelIndex &index) const
{
    // The blank cells after the last character can't be selected.
    return codeAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TWPSymbolModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_next <= LastCode;
}

void TWPSymbolModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int oldRows = rowCount();
    const qsizetype oldCount = m_codes.size();
    lookUp(FetchCount);
    const int newRows = rowCount();
    if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        endInsertRows();
    }
    // The last row found before was short: the characters found after it fill it up.
    if (oldCount % Columns != 0 && m_codes.size() > oldCount)
        emit dataChanged(index(oldRows - 1, 0), index(oldRows - 1, Columns - 1));
}

// --- the form ---------------------------------------------------------------------------------

TWPSymbolForm::TWPSymbolForm(QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPSymbolForm), m_model(new TWPSymbolModel(this))
{
    ui->setupUi(this);
    // Named like the form's own controls, so that the language tables reach it.
    m_insert = ui->ButtonBox->addButton(QStringLiteral("&Insert"), QDialogButtonBox::ActionRole);
    m_insert->setObjectName(QStringLiteral("InsertButton"));
    QTableView *table = ui->SymbolTable;
    // Setting the model gives the table a new selection model, so this has to come before
    // currentChanged is connected below.
    table->setModel(m_model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // Fixed cells: the view works out no sizes from the cells' contents.
    for (QHeaderView *header : {table->horizontalHeader(), table->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(CellSize);
        header->setDefaultSectionSize(CellSize);
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A glyph wider than its cell shows cut rather than as an ellipsis.
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wide enough for all columns, the scroll bar that is always there and the frame on both
    // sides, as there is no horizontal scroll bar to reach a hidden column. The height shows 10
    // rows.
    table->setMinimumSize(
        TWPSymbolModel::Columns * CellSize + table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth(),
        10 * CellSize);
    ui->SymbolPreview->setFixedSize(2 * CellSize + 16, 2 * CellSize + 16);
    ui->SymbolPreview->setAlignment(Qt::AlignCenter);
    ui->SymbolPreview->setFrameShape(QFrame::Box);
    ui->SymbolPreview->setBackgroundRole(QPalette::Base);
    ui->SymbolPreview->setAutoFillBackground(true);
    // The font box is not connected yet; fillFonts hands the family to the model itself.
    fillFonts(QString());

    connect(ui->SymbolFont, &QComboBox::currentIndexChanged, this, qn::guarded([this] {
        m_model->setFontFamily(ui->SymbolFont->currentText());
        ui->SymbolTable->scrollToTop();
        showCurrent();
    }));
    connect(
        table->selectionModel(), &QItemSelectionModel::currentChanged, this, qn::guarded([this] { showCurrent(); }));
    // On a reset the selection model drops its current cell without emitting currentChanged.
    // Without this connection the preview would keep a character of the old font.
    connect(m_model, &QAbstractItemModel::modelReset, this, qn::guarded([this] { showCurrent(); }));
    auto insert = [this] {
        if (const char32_t code = currentSymbol())
            emit insertSymbol(code, fontFamily());
    };
    connect(table, &QAbstractItemView::doubleClicked, this, qn::guarded(insert));
    connect(m_insert, &QPushButton::clicked, this, qn::guarded(insert));
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::accept);
    // Called last, when the added button already has its object name.
    Localize();
}

TWPSymbolForm::~TWPSymbolForm()
{
    delete ui;
}

void TWPSymbolForm::setDocumentFonts(const QStringList &families)
{
    m_documentFonts.clear();
    // Names differing only in case count as one font, and the first spelling is kept.
    for (const QString &family : families)
        if (!family.isEmpty() && !m_documentFonts.contains(family, Qt::CaseInsensitive))
            m_documentFonts.append(family);
    fillFonts(fontFamily());
}

// The document's fonts, a separator, the installed fonts that are not among them.
void TWPSymbolForm::fillFonts(const QString &current)
{
    QComboBox *combo = ui->SymbolFont;
    {
        // Clearing and refilling would otherwise emit currentIndexChanged and look up the
        // characters of fonts that are current only in passing.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(m_documentFonts);
        QStringList installed;
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family) && !m_documentFonts.contains(family, Qt::CaseInsensitive))
                installed.append(family);
        if (!m_documentFonts.isEmpty() && !installed.isEmpty())
            combo->insertSeparator(combo->count());
        combo->addItems(installed);
        // The wanted family is tried first, ignoring case, then the application's default font,
        // then the first entry.
        int index = current.isEmpty() ? -1 : combo->findText(current, Qt::MatchFixedString);
        if (index < 0)
            index = combo->findText(QFont().family(), Qt::MatchFixedString);
        combo->setCurrentIndex(std::max(0, index));
    }
    // The blocked signal did not reach the model, so it is told here. When the family is the same
    // and rows exist, the characters found so far and the current cell are kept.
    if (m_model->fontFamily() != combo->currentText() || m_model->rowCount() == 0) {
        m_model->setFontFamily(combo->currentText());
        ui->SymbolTable->scrollToTop();
    }
    showCurrent();
}

QString TWPSymbolForm::fontFamily() const
{
    return m_model->fontFamily();
}

void TWPSymbolForm::setFontFamily(const QString &family)
{
    if (family.isEmpty())
        return;
    // A family missing from the box is put before the document's fonts, installed or not, so that
    // fillFonts can find and select it.
    if (ui->SymbolFont->findText(family, Qt::MatchFixedString) < 0)
        m_documentFonts.prepend(family);
    fillFonts(family);
}

char32_t TWPSymbolForm::currentSymbol() const
{
    return m_model->codeAt(ui->SymbolTable->currentIndex());
}

bool TWPSymbolForm::setCurrentSymbol(char32_t code)
{
    // This may extend the model up to the wanted character first. When the font lacks it, the
    // current cell stays as it was.
    const QModelIndex index = m_model->indexOf(code);
    if (!index.isValid())
        return false;
    ui->SymbolTable->setCurrentIndex(index);
    ui->SymbolTable->scrollTo(index);
    return true;
}

void TWPSymbolForm::showCurrent()
{
    QFont font = m_model->cellFont();
    font.setPointSize(PreviewPointSize);
    ui->SymbolPreview->setFont(font);
    const char32_t code = currentSymbol();
    ui->SymbolPreview->setText(code ? textOf(code) : QString());
    ui->SymbolCode->setText(code ? TWPSymbolModel::codeText(code) : QString());
    ui->SymbolName->setText(code ? TWPSymbolModel::characterName(code) : QString());
    // Without a current character there is nothing to insert; the texts above are emptied in the
    // same case.
    m_insert->setEnabled(code != 0);
}

// --- the dialog component ---------------------------------------------------------------------

QStringList TWPSymbolDlgEx::DocumentFonts(TWPCustomRtfEdit *editor)
{
    QStringList families;
    if (!editor)
        return families;
    auto add = [&families](const QString &family) {
        if (!family.isEmpty() && !families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    };
    // Names come from the document's font table and from its character formats, since a font may
    // appear in just one of them.
    for (const wp::WPFontInfo &font : editor->RTFData()->fonts())
        add(font.name);
    for (const QTextFormat &format : editor->document()->allFormats())
        if (format.isCharFormat())
            for (const QString &family : format.toCharFormat().fontFamilies().toStringList())
                add(family);
    families.sort(Qt::CaseInsensitive);
    return families;
}

void TWPSymbolDlgEx::InsertSymbol(char32_t code, const QString &family)
{
    TWPCustomRtfEdit *editor = EditBox();
    if (!canChange(editor) || !code)
        return;
    EditStep step(editor);
    QTextCursor &cursor = step.cursor();
    // Read before the selection is removed, so the symbol takes on the character format the cursor
    // has at that point. Only the font family and the hidden property are then changed.
    QTextCharFormat f = cursor.charFormat();
    if (!family.isEmpty())
        f.setFontFamilies({family});
    // The symbol is shown, also where it is typed after hidden text.
    f.clearProperty(wp::CharHidden);
    cursor.removeSelectedText();
    cursor.insertText(textOf(code), f);
    // The text went in through the step's cursor; this moves the editor's own cursor behind the
    // symbol.
    editor->setTextCursor(cursor);
}

bool TWPSymbolDlgEx::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPSymbolForm form(parentFor(editor));
    // The document's fonts have to be set before the family: setDocumentFonts clears the list, and
    // with it a family that setFontFamily had added.
    form.setDocumentFonts(DocumentFonts(editor));
    QString family = FontName;
    // Without a preset FontName the form opens with the font at the cursor.
    if (family.isEmpty() && editor)
        family = editor->textCursor().charFormat().font().family();
    form.setFontFamily(family);
    bool inserted = false;
    connect(&form, &TWPSymbolForm::insertSymbol, &form, qn::guarded([&](char32_t code, const QString &f) {
        InsertSymbol(code, f);
        // InsertSymbol returns nothing and does nothing when the editor can't be changed, so the
        // same test is asked again here. Once true, the flag stays true for the later insertions.
        inserted = inserted || canChange(EditBox());
    }));
    runForm(this, &form, MayOpenDialog(&form));
    return inserted;
}
