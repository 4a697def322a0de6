#pragma once

#include "WPCustomAttrDlg.h"

namespace Ui {
class TWPHyperlinkForm;
}

// The hyperlink editor: the text shown and the address it leads to.
class TWPHyperlinkForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPHyperlinkForm(QWidget *parent = nullptr);
    ~TWPHyperlinkForm() override;

    void setValues(const QString &text, const QString &address);
    void values(QString *text, QString *address) const;

private:
    Ui::TWPHyperlinkForm *ui;
};
