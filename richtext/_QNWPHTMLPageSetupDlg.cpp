/*
 * Lets the user choose the page background colour of a rich text document. Execute picks an
 * editor, builds a form for that one run and shows it modally; the form loads the stored colour
 * whenever it is shown or activated, and OK writes the choice back under the same variable name
 * and refreshes the editor. Once Changing() has agreed, an outcome other than OK goes through
 * RestoreModified().
 */
#include "_QNWPHTMLPageSetupDlg.h"
#include "SlotGuard.h"
#include "ui__QNWPHTMLPageSetupDlg.h"

#include "WPDocument.h"

#include <memory>

TQNWPHTMLPageSetupDialog::TQNWPHTMLPageSetupDialog(QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TQNWPHTMLPageSetupDialog)
{
    ui->setupUi(this);
    ui->cbPageBkColor->SetDefaultColor(Qt::white);
    ui->cbPageBkColor->SetDefaultDescription(QStringLiteral("Default"));
    connect(ui->btnOk, &QPushButton::clicked, this, qn::guarded(this, &TQNWPHTMLPageSetupDialog::btnOkClick));
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TQNWPHTMLPageSetupDialog::~TQNWPHTMLPageSetupDialog()
{
    delete ui;
}

bool TQNWPHTMLPageSetupDialog::event(QEvent *event)
{
    // Showing the form activates it; the platform may report the activation later or, without
    // a window system, not at all, so the show loads the colour as well.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate();
    return TWPShadedForm::event(event);
}

void TQNWPHTMLPageSetupDialog::FormActivate()
{
    if (!FEditBox)
        return;
    TcxColorComboBox *combo = ui->cbPageBkColor;
    // The stored value is a platform colour number; the combo's default is converted to that form
    // too, so a document without the variable shows the default.
    const qint32 value =
        wp::GetExtraDataInteger(FEditBox->RTFData(), PageBackgroundColorName, ColorToTColor(combo->DefaultColor()));
    combo->SetColorValue(TColorToColor(value));
}

void TQNWPHTMLPageSetupDialog::btnOkClick()
{
    if (FEditBox) {
        const QColor color = ui->cbPageBkColor->ColorValue();
        wp::SetExtraDataInteger(FEditBox->RTFData(), PageBackgroundColorName, ColorToTColor(color));
        FEditBox->SetPaperColor(color);
        FEditBox->Refresh(false);
    }
    done(QDialog::Accepted);
}

bool TQNWPHTMLPageSetupDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox() ? EditBox() : TWPCustomRtfEdit::GlobalCurrentEditor();
    if (!editor)
        return false;
    if (!Changing())
        return false;
    // No parent: the form opens centred on the screen.
    auto form = std::make_unique<TQNWPHTMLPageSetupDialog>();
    form->SetDialog(this);
    form->FEditBox = editor;
    m_form = form.get();
    bool result = false;
    // With CreateAndFreeDialog set the form is built and destroyed without being shown, and the
    // result stays false.
    if (!CreateAndFreeDialog && MayOpenDialog(form.get()))
        result = form->exec() == QDialog::Accepted;
    if (!result)
        RestoreModified();
    m_form = nullptr;
    return result;
}
