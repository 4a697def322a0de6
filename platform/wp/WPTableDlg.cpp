/*
 * Asks for the size and look of a new table and inserts it. Execute runs the form and hands its
 * values to InsertTable, which can also be called directly. InsertTable first finds a place for
 * the table, then builds its format and finally puts the caret in the first cell. Column widths
 * are recorded twice, as constraints for Qt's layout and as a grid in twips, and both must
 * describe the same columns.
 */
#include "WPTableDlg.h"

#include "ui_WPTableDlg.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QTextTable>

TWPTableForm::TWPTableForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPTableForm)
{
    ui->setupUi(this);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Localize();
}

TWPTableForm::~TWPTableForm()
{
    delete ui;
}

int TWPTableForm::RowCount() const
{
    return ui->RowCount->value();
}

int TWPTableForm::ColCount() const
{
    return ui->ColCount->value();
}

double TWPTableForm::ColWidth() const
{
    return ui->ColWidth->value();
}

bool TWPTableForm::Border() const
{
    return ui->Border->isChecked();
}

bool TWPTableDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPTableForm form(WPDialog::parentFor(editor));
    if (!WPDialog::runForm(this, &form, MayOpenDialog(&form)))
        return false;
    InsertTable(form.RowCount(), form.ColCount(), form.ColWidth(), form.Border());
    return true;
}

void TWPTableDlg::InsertTable(int rows, int columns, double columnWidthCm, bool border)
{
    TWPCustomRtfEdit *editor = EditBox();
    // The column count is a divisor further down, so zero must not get past this point.
    if (!WPDialog::canChange(editor) || rows < 1 || columns < 1)
        return;
    WPDialog::EditStep step(editor);
    QTextCursor &c = step.cursor();
    // The selected text stays; the table goes in at the cursor's position.
    c.clearSelection();
    const bool nest =
        !m_options.testFlag(wpNestingAsInEditOptions) || editor->EditOptions().testFlag(wpAllowCreateTableInTable);
    if (!nest) {
        // The new table goes after the outermost table the caret is in.
        QTextTable *outer = c.currentTable();
        // One character past a table's last position lies in whatever surrounds it, so each round
        // climbs out one level until no table is left.
        while (outer) {
            QTextCursor up = outer->lastCursorPosition();
            up.movePosition(QTextCursor::NextCharacter);
            c = up;
            outer = c.currentTable();
        }
    }
    // Text before the caret keeps its own paragraph, and inside a cell a new one is added even
    // when the current one is empty.
    if (!c.block().text().isEmpty() || c.currentTable())
        c.insertBlock();
    QTextTableFormat format;
    format.setCellPadding(WPDialog::ptToPx(2));
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorder(border ? 1 : 0);
    format.setBorderStyle(border ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    QList<QTextLength> widths;
    QStringList grid;
    const TWPPageHeader &page = editor->Header();
    // At least an inch (1440 twips) is shared out, even when the margins use up the page.
    const int textTwips = std::max(1440, page.PageWidth - page.LeftMargin - page.RightMargin);
    const int cellTwips = columnWidthCm > 0 ? WPDialog::cmToTwips(columnWidthCm) : textTwips / columns;
    for (int i = 0; i < columns; ++i) {
        widths << (columnWidthCm > 0 ? QTextLength(QTextLength::FixedLength, wp::twipsToPixels(cellTwips))
                                     : QTextLength(QTextLength::PercentageLength, 100.0 / columns));
        // Right edges add up: a text width of 9026 twips in three columns gives 3008 each and the
        // grid 3008,6016,9024.
        grid << QString::number(cellTwips * (i + 1));
    }
    format.setColumnWidthConstraints(widths);
    format.setProperty(wp::TableGridTwips, grid.join(QLatin1Char(',')));
    if (border) {
        // Relies on the side constants being consecutive. The width of 10 twips is half a point.
        for (int side = wp::BorderTop; side <= wp::BorderInsideV; ++side) {
            format.setProperty(wp::borderProperty(side, wp::BorderKind), int(wp::BorderStyle::Single));
            format.setProperty(wp::borderProperty(side, wp::BorderWidthTwips), 10);
        }
    }
    QTextTable *table = c.insertTable(rows, columns, format);
    editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}
