#pragma once

#include "WPCustomAttrDlg.h"

#include <QPointer>

namespace Ui {
class TQNWPHTMLPageSetupDialog;
}

// The name of the page background colour among the document's RTF variables.
inline const QString PageBackgroundColorName = QStringLiteral("page-background-color");

// The form of the HTML page setup: the page background colour of the editor's document.
class TQNWPHTMLPageSetupDialog : public TWPShadedForm
{
    Q_OBJECT

public:
    explicit TQNWPHTMLPageSetupDialog(QWidget *parent = nullptr);
    ~TQNWPHTMLPageSetupDialog() override;

    // The editor the form works on.
    QPointer<TWPCustomRtfEdit> FEditBox;

    // On every activation: the colour combo shows the document's stored colour, else its default.
    void FormActivate();
    // Stores the combo's colour in the document, makes it the editor's paper colour, closes with OK.
    void btnOkClick();

protected:
    bool event(QEvent *event) override;

private:
    Ui::TQNWPHTMLPageSetupDialog *ui;
};

// The dialog component of the HTML page setup.
class TQNWPHTMLPageSetupDlg : public TWPCustomAttrDlg
{
    Q_OBJECT

public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // Opens the form on the EditBox, else on the current editor; True when it closed with OK.
    bool Execute() override;

    // The form while Execute runs, else nullptr.
    TQNWPHTMLPageSetupDialog *Form() const { return m_form; }

private:
    QPointer<TQNWPHTMLPageSetupDialog> m_form;
};
