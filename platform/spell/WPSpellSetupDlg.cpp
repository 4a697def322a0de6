/*
 * Fills the setup form from the spell controller and, on accept, writes the choices back. The
 * constructor stores bare language ids as item data, and retranslate turns those ids into names,
 * so the rows must exist before it runs. The controller is watched through a QPointer, so accept
 * and retranslate cope with one that has been destroyed while the form is open.
 */
#include "WPSpellSetupDlg.h"
#include "ui_WPSpellSetupDlg.h"

#include "WPDictionaryFile.h"
#include "WPLanguageControl.h"
#include "WPSpellController.h"

#include <QDir>

// The controller must not be null here: it is read without a test, unlike in the later methods.
TWPSpellSetupDlg::TWPSpellSetupDlg(TWPSpellController *controller, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPSpellSetupDlg), m_controller(controller)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &TWPSpellSetupDlg::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &TWPSpellSetupDlg::reject);
    // Column 1 gets only the id under Qt::UserRole; retranslate reads it back to set the visible
    // name.
    for (int i = 0; i < controller->DictionaryCount(); ++i) {
        const TWPSpellDictionary *d = controller->Dictionary(i);
        auto *item = new QTreeWidgetItem(ui->tvDictionaries);
        item->setText(0, d->Name());
        item->setData(1, Qt::UserRole, d->Language());
        item->setText(2, QDir::toNativeSeparators(d->FileName()));
    }
    // Example: with dictionary languages 0 and 1031 and current language 1033, the list becomes
    // 1033, 1031. Zeros are removed before the current language is tested, so a current language
    // of 0 is put back in front. The findData call below therefore has a row to find.
    QList<int> languages = controller->DictionaryLanguages();
    languages.removeAll(0);
    if (!languages.contains(controller->CurrentLanguage()))
        languages.prepend(controller->CurrentLanguage());
    for (int language : std::as_const(languages))
        ui->cbLanguage->addItem(QString(), language);
    ui->cbLanguage->setCurrentIndex(ui->cbLanguage->findData(controller->CurrentLanguage()));
    ui->chkIgnoreAllCaps->setChecked(controller->OptionFlags() & WPSpellOption::IgnoreAllCaps);
    ui->chkIgnoreWithDigits->setChecked(controller->OptionFlags() & WPSpellOption::IgnoreWithDigits);
    Localize();
    // The lock disables the controls here, and accept tests it again before it writes anything.
    const bool editable = !controller->Locked();
    ui->cbLanguage->setEnabled(editable);
    ui->chkIgnoreAllCaps->setEnabled(editable);
    ui->chkIgnoreWithDigits->setEnabled(editable);
}

TWPSpellSetupDlg::~TWPSpellSetupDlg()
{
    delete ui;
}

QString TWPSpellSetupDlg::languageText(int language) const
{
    // Names in the form's language by locale ("Languages/de_DE"); the settings keep the
    // English ones.
    const QString english = WPDictionaryFile::languageName(language);
    // An empty name means the id is not known, so no text key is built from its locale.
    if (english.isEmpty())
        return FormText(QStringLiteral("UnknownLanguage"), QStringLiteral("unknown"));
    return FormText(QStringLiteral("Languages/") + WPDictionaryFile::localeOfLanguage(language), english);
}

void TWPSpellSetupDlg::retranslate()
{
    for (int i = 0; i < ui->tvDictionaries->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ui->tvDictionaries->topLevelItem(i);
        item->setText(1, languageText(item->data(1, Qt::UserRole).toInt()));
    }
    // The widths depend on the texts just set, so the columns are fitted after the loop.
    ui->tvDictionaries->resizeColumnToContents(0);
    ui->tvDictionaries->resizeColumnToContents(1);
    // A language without a name of its own shows its number.
    for (int i = 0; i < ui->cbLanguage->count(); ++i) {
        const int language = ui->cbLanguage->itemData(i).toInt();
        ui->cbLanguage->setItemText(
            i, WPDictionaryFile::languageName(language).isEmpty() ? QString::number(language) : languageText(language));
    }
    // A destroyed controller gives an empty path, which is treated like a controller without a
    // user dictionary file.
    const QString userWords = m_controller ? m_controller->UserDictionaryPath() : QString();
    ui->labUserDictionary->setText(userWords.isEmpty()
                                       ? FormText(QStringLiteral("UserWordsKept"),
                                             QStringLiteral("The words you add are kept until the program ends."))
                                       : FormText(QStringLiteral("UserWordsFile"), QStringLiteral("Your own words: %1"))
                                             .arg(QDir::toNativeSeparators(userWords)));
}

void TWPSpellSetupDlg::accept()
{
    if (m_controller && !m_controller->Locked()) {
        // Only the two bits shown on the form are cleared; the other option bits go back as they
        // were. With both boxes cleared, neither bit is set again.
        int flags = m_controller->OptionFlags() & ~(WPSpellOption::IgnoreAllCaps | WPSpellOption::IgnoreWithDigits);
        if (ui->chkIgnoreAllCaps->isChecked())
            flags |= WPSpellOption::IgnoreAllCaps;
        if (ui->chkIgnoreWithDigits->isChecked())
            flags |= WPSpellOption::IgnoreWithDigits;
        m_controller->SetOptionFlags(flags);
        // With no current row, currentData would convert to 0, so the controller's language is
        // left alone.
        if (ui->cbLanguage->currentIndex() >= 0)
            m_controller->SetCurrentLanguage(ui->cbLanguage->currentData().toInt());
        // Saving comes after both setters so that the new values are the ones stored.
        m_controller->SaveSettings();
    }
    QDialog::accept();
}
