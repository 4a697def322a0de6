#pragma once

#include <QDialog>
#include <QPointer>

namespace Ui {
class TWPSpellSetupDlg;
}
class TWPSpellController;

// The spell checker's setup: the loaded dictionaries with their languages, the language the
// text is checked in and the options. OK applies them and keeps them; a locked controller's
// settings are shown only.
class TWPSpellSetupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWPSpellSetupDlg(TWPSpellController *controller, QWidget *parent = nullptr);
    ~TWPSpellSetupDlg() override;

    void accept() override;

private:
    Ui::TWPSpellSetupDlg *ui;
    QPointer<TWPSpellController> m_controller;
};
