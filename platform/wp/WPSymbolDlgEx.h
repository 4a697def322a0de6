#pragma once

#include "WPCustomAttrDlg.h"

namespace Ui {
class TWPSymbolForm;
}

// The symbol form: the characters of a chosen font; a double click or Insert inserts the
// current one.
class TWPSymbolForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPSymbolForm(QWidget *parent = nullptr);
    ~TWPSymbolForm() override;

    QString fontFamily() const;
    void setFontFamily(const QString &family);
    // The character of the current cell (a null character when none).
    QChar currentSymbol() const;
    void setCurrentSymbol(QChar c);

signals:
    void insertSymbol(QChar c, const QString &family);

private:
    Ui::TWPSymbolForm *ui;
    void fillTable();
    void showCurrent();
    QPushButton *m_insert = nullptr;
};

// Inserts symbols of a chosen font at the caret of the EditBox.
class TWPSymbolDlgEx : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // The font the form starts with; empty: the font at the caret.
    QString FontName;

    // True when at least one symbol was inserted.
    bool Execute() override;
    void InsertSymbol(QChar c, const QString &family);
};
