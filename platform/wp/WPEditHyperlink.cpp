/*
 * Lets the user edit a link's text and address; a caller fills the form with setValues and reads
 * it back with values.
 */
#include "WPEditHyperlink.h"

#include "ui_WPEditHyperlink.h"

TWPHyperlinkForm::TWPHyperlinkForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPHyperlinkForm)
{
    ui->setupUi(this);
    ui->LinkAddress->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Localize();
}

TWPHyperlinkForm::~TWPHyperlinkForm()
{
    delete ui;
}

// The focus goes to the text when it is empty, otherwise to the address.
void TWPHyperlinkForm::setValues(const QString &text, const QString &address)
{
    ui->LinkText->setText(text);
    ui->LinkAddress->setText(address);
    (text.isEmpty() ? ui->LinkText : ui->LinkAddress)->setFocus();
}

// Blanks around the address are dropped, while the text is returned as typed. Neither pointer may
// be null.
void TWPHyperlinkForm::values(QString *text, QString *address) const
{
    *text = ui->LinkText->text();
    *address = ui->LinkAddress->text().trimmed();
}
