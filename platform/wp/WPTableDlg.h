#pragma once

#include "WPCustomAttrDlg.h"

namespace Ui {
class TWPTableForm;
}

enum TWPTableDlgOption : unsigned
{
    // Inside a table a new table is nested only when the editor's EditOptions allow tables
    // in tables; else it goes after the table the caret is in.
    wpNestingAsInEditOptions = 1u << 0,
};
Q_DECLARE_FLAGS(TWPTableDlgOptions, TWPTableDlgOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPTableDlgOptions)

// The form of the new-table dialog: rows, columns, column width and border.
class TWPTableForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPTableForm(QWidget *parent = nullptr);
    ~TWPTableForm() override;

    // What the user chose.
    int RowCount() const;
    int ColCount() const;
    double ColWidth() const;
    bool Border() const;

private:
    Ui::TWPTableForm *ui;
};

// Inserts a new table at the caret of its EditBox.
class TWPTableDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    TWPTableDlgOptions Options() const { return m_options; }
    void SetOptions(TWPTableDlgOptions options) { m_options = options; }

    bool Execute() override;
    // Inserts a table as the form describes it (column width 0: the widths share the text
    // width); nothing without an editor that may change.
    void InsertTable(int rows, int columns, double columnWidthCm, bool border);

private:
    TWPTableDlgOptions m_options;
};
