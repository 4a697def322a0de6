/*
 * Decides whether a dialog may open, keeps an editor's modified flag across a dialog and gives the
 * forms their texts. The environment constructed last becomes the global one, and an editor's own
 * takes precedence over it. RestoreModified relies on the value that Changing stored, and
 * showEvent reports to the component given to SetDialog, so that call must come before the form is
 * shown.
 */
#include "WPCustomAttrDlg.h"

#include "SlotGuard.h"
#include "WPLanguageControl.h"

namespace {
QPointer<TWPToolsEnviroment> &installed()
{
    static QPointer<TWPToolsEnviroment> env;
    return env;
}
} // namespace

TWPToolsEnviroment::TWPToolsEnviroment(QObject *parent) : QObject(parent)
{
    installed() = this;
}

TWPToolsEnviroment::~TWPToolsEnviroment()
{
    // With A created before B, destroying A leaves B installed; destroying B leaves none, as A
    // does not come back.
    if (installed() == this)
        installed() = nullptr;
}

TWPToolsEnviroment *TWPToolsEnviroment::Instance()
{
    return installed();
}

TWPToolsEnviroment *TWPToolsEnviroment::For(TWPCustomRtfEdit *editor)
{
    if (editor && editor->Enviroment())
        return editor->Enviroment();
    return Instance();
}

bool TWPToolsEnviroment::MayOpenDialog(TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form)
{
    bool abort = false;
    if (TWPToolsEnviroment *env = For(editor); env && env->BeforeExecuteDialog)
        env->BeforeExecuteDialog(env, editor, dialog, form, abort);
    return !abort;
}

TWPCustomAttrDlg::TWPCustomAttrDlg(QObject *owner) : QObject(owner) {}

bool TWPCustomAttrDlg::Changing()
{
    if (!m_editBox) {
        m_rememberedModified = true;
        return true;
    }
    // Stored before the read-only check, so RestoreModified has the current value after a refusal
    // too.
    m_rememberedModified = m_editBox->Modified();
    if (m_editBox->ReadOnly())
        return false;
    m_editBox->SetModified(true);
    emit m_editBox->Change();
    return true;
}

void TWPCustomAttrDlg::RestoreModified()
{
    if (m_editBox)
        m_editBox->SetModified(m_rememberedModified);
}

bool TWPCustomAttrDlg::MayOpenDialog(QWidget *form)
{
    return TWPToolsEnviroment::MayOpenDialog(m_editBox, this, form);
}

TWPShadedForm::TWPShadedForm(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Localize is not called here: the derived form has no controls yet, and retranslate would
    // resolve to the empty base version.
    connect(TWPLanguageNotifier::Instance(), &TWPLanguageNotifier::Reloaded, this,
        qn::guarded(this, &TWPShadedForm::Localize));
}

QString TWPShadedForm::LocalizationName() const
{
    const QString name = objectName();
    // "TWPBulletForm" gives "WPBulletForm"; a name without the leading T stays whole.
    return name.startsWith(u'T') ? name.mid(1) : name;
}

void TWPShadedForm::Localize()
{
    WPLocalizeForm(this, LocalizationName());
    retranslate();
}

QString TWPShadedForm::FormText(const QString &key, const QString &english) const
{
    return WPFormText(LocalizationName(), key, english);
}

void TWPShadedForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_dialog && m_dialog->OnShowDialog)
        m_dialog->OnShowDialog(m_dialog);
}
