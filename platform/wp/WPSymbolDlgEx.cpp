#include "WPSymbolDlgEx.h"

#include "SlotGuard.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"
#include "ui_WPSymbolDlgEx.h"

#include <QHeaderView>
#include <QPushButton>

using namespace WPDialog;

namespace {
constexpr int Columns = 16;
// The characters shown: printable Latin-1 and the common symbols after it.
QList<char16_t> symbolCodes()
{
    QList<char16_t> codes;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c > 0xA0)
            codes << c;
    for (char16_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030,
                       0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2194, 0x221E, 0x2248, 0x2260, 0x2264,
                       0x2265, 0x25A0, 0x25CF, 0x2605, 0x2610, 0x2611, 0x2612, 0x263A, 0x2660, 0x2663, 0x2665,
                       0x2666, 0x2713, 0x2717})
        codes << c;
    return codes;
}
} // namespace

TWPSymbolForm::TWPSymbolForm(QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPSymbolForm)
{
    ui->setupUi(this);
    // Named like the form's own controls, so that the language tables reach it.
    m_insert = ui->ButtonBox->addButton(QStringLiteral("&Insert"), QDialogButtonBox::ActionRole);
    m_insert->setObjectName(QStringLiteral("InsertButton"));
    ui->SymbolTable->setColumnCount(Columns);
    ui->SymbolTable->horizontalHeader()->hide();
    ui->SymbolTable->verticalHeader()->hide();
    ui->SymbolTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->SymbolTable->horizontalHeader()->setDefaultSectionSize(24);
    ui->SymbolTable->verticalHeader()->setDefaultSectionSize(24);
    ui->SymbolTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->SymbolTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->SymbolTable->setMinimumSize(Columns * 24 + 24, 8 * 24);
    ui->SymbolPreview->setMinimumSize(48, 48);
    ui->SymbolPreview->setAlignment(Qt::AlignCenter);
    ui->SymbolPreview->setFrameShape(QFrame::Box);
    fillTable();
    connect(ui->SymbolFont, &QFontComboBox::currentFontChanged, this, qn::guarded(this, &TWPSymbolForm::fillTable));
    connect(ui->SymbolTable, &QTableWidget::currentCellChanged, this, qn::guarded(this, &TWPSymbolForm::showCurrent));
    auto insert = [this] {
        if (!currentSymbol().isNull())
            emit insertSymbol(currentSymbol(), fontFamily());
    };
    connect(ui->SymbolTable, &QTableWidget::cellDoubleClicked, this, qn::guarded(insert));
    connect(m_insert, &QPushButton::clicked, this, qn::guarded(insert));
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::accept);
    Localize();
}

TWPSymbolForm::~TWPSymbolForm()
{
    delete ui;
}

QString TWPSymbolForm::fontFamily() const
{
    return ui->SymbolFont->currentFont().family();
}

void TWPSymbolForm::setFontFamily(const QString &family)
{
    ui->SymbolFont->setCurrentFont(QFont(family));
    fillTable();
}

void TWPSymbolForm::fillTable()
{
    const QList<char16_t> codes = symbolCodes();
    QFont font = ui->SymbolFont->currentFont();
    font.setPointSize(11);
    ui->SymbolTable->clearContents();
    ui->SymbolTable->setRowCount((codes.size() + Columns - 1) / Columns);
    for (int i = 0; i < codes.size(); ++i) {
        auto *item = new QTableWidgetItem(QString(QChar(codes[i])));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(font);
        item->setData(Qt::UserRole, int(codes[i]));
        ui->SymbolTable->setItem(i / Columns, i % Columns, item);
    }
    showCurrent();
}

QChar TWPSymbolForm::currentSymbol() const
{
    const QTableWidgetItem *item = ui->SymbolTable->currentItem();
    return item ? QChar(char16_t(item->data(Qt::UserRole).toInt())) : QChar();
}

void TWPSymbolForm::setCurrentSymbol(QChar c)
{
    const int index = symbolCodes().indexOf(c.unicode());
    if (index >= 0)
        ui->SymbolTable->setCurrentCell(index / Columns, index % Columns);
}

void TWPSymbolForm::showCurrent()
{
    QFont font = ui->SymbolFont->currentFont();
    font.setPointSize(24);
    ui->SymbolPreview->setFont(font);
    const QChar c = currentSymbol();
    ui->SymbolPreview->setText(c.isNull() ? QString() : QString(c));
    m_insert->setEnabled(!c.isNull());
}

void TWPSymbolDlgEx::InsertSymbol(QChar c, const QString &family)
{
    TWPCustomRtfEdit *editor = EditBox();
    if (!canChange(editor) || c.isNull())
        return;
    EditStep step(editor);
    QTextCursor &cursor = step.cursor();
    QTextCharFormat f = cursor.charFormat();
    if (!family.isEmpty())
        f.setFontFamilies({family});
    cursor.removeSelectedText();
    cursor.insertText(QString(c), f);
    editor->setTextCursor(cursor);
}

bool TWPSymbolDlgEx::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPSymbolForm form(parentFor(editor));
    QString family = FontName;
    if (family.isEmpty() && editor)
        family = editor->textCursor().charFormat().font().family();
    if (!family.isEmpty())
        form.setFontFamily(family);
    bool inserted = false;
    connect(&form, &TWPSymbolForm::insertSymbol, &form, qn::guarded([&](QChar c, const QString &f) {
        InsertSymbol(c, f);
        inserted = inserted || canChange(EditBox());
    }));
    runForm(this, &form, MayOpenDialog(&form));
    return inserted;
}
