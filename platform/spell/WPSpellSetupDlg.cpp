#include "WPSpellSetupDlg.h"
#include "ui_WPSpellSetupDlg.h"

#include "WPDictionaryFile.h"
#include "WPSpellController.h"

#include <QDir>

TWPSpellSetupDlg::TWPSpellSetupDlg(TWPSpellController *controller, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TWPSpellSetupDlg)
    , m_controller(controller)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &TWPSpellSetupDlg::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &TWPSpellSetupDlg::reject);
    for (int i = 0; i < controller->DictionaryCount(); ++i) {
        const TWPSpellDictionary *d = controller->Dictionary(i);
        auto *item = new QTreeWidgetItem(ui->tvDictionaries);
        item->setText(0, d->Name());
        item->setText(1, d->LanguageName().isEmpty() ? tr("unknown") : d->LanguageName());
        item->setText(2, QDir::toNativeSeparators(d->FileName()));
    }
    ui->tvDictionaries->resizeColumnToContents(0);
    ui->tvDictionaries->resizeColumnToContents(1);
    QList<int> languages = controller->DictionaryLanguages();
    languages.removeAll(0);
    if (!languages.contains(controller->CurrentLanguage()))
        languages.prepend(controller->CurrentLanguage());
    for (int language : std::as_const(languages)) {
        const QString name = WPDictionaryFile::languageName(language);
        ui->cbLanguage->addItem(name.isEmpty() ? QString::number(language) : name, language);
    }
    ui->cbLanguage->setCurrentIndex(ui->cbLanguage->findData(controller->CurrentLanguage()));
    ui->chkIgnoreAllCaps->setChecked(controller->OptionFlags() & WPSpellOption::IgnoreAllCaps);
    ui->chkIgnoreWithDigits->setChecked(controller->OptionFlags() & WPSpellOption::IgnoreWithDigits);
    ui->labUserDictionary->setText(controller->UserDictionaryPath().isEmpty()
                                       ? tr("The words you add are kept until the program ends.")
                                       : tr("Your own words: %1").arg(QDir::toNativeSeparators(controller->UserDictionaryPath())));
    const bool editable = !controller->Locked();
    ui->cbLanguage->setEnabled(editable);
    ui->chkIgnoreAllCaps->setEnabled(editable);
    ui->chkIgnoreWithDigits->setEnabled(editable);
}

TWPSpellSetupDlg::~TWPSpellSetupDlg()
{
    delete ui;
}

void TWPSpellSetupDlg::accept()
{
    if (m_controller && !m_controller->Locked()) {
        int flags = m_controller->OptionFlags() & ~(WPSpellOption::IgnoreAllCaps | WPSpellOption::IgnoreWithDigits);
        if (ui->chkIgnoreAllCaps->isChecked())
            flags |= WPSpellOption::IgnoreAllCaps;
        if (ui->chkIgnoreWithDigits->isChecked())
            flags |= WPSpellOption::IgnoreWithDigits;
        m_controller->SetOptionFlags(flags);
        if (ui->cbLanguage->currentIndex() >= 0)
            m_controller->SetCurrentLanguage(ui->cbLanguage->currentData().toInt());
        m_controller->SaveSettings();
    }
    QDialog::accept();
}
