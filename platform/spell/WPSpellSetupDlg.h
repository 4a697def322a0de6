#pragma once

#include "WPCustomAttrDlg.h"

#include <QPointer>

namespace Ui {
class TWPSpellSetupDlg;
}
class TWPSpellController;

// The spell checker's setup: the loaded dictionaries with their languages, the language the
// text is checked in and the options. OK applies them and keeps them; a locked controller's
// settings are shown only.
class TWPSpellSetupDlg : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPSpellSetupDlg(TWPSpellController *controller, QWidget *parent = nullptr);
    ~TWPSpellSetupDlg() override;

    void accept() override;

protected:
    void retranslate() override;

private:
    // The name of a Windows language id in the language of the form.
    QString languageText(int language) const;
    Ui::TWPSpellSetupDlg *ui;
    QPointer<TWPSpellController> m_controller;
};
