/*
 * Serves the editors' spelling requests by running modal dialogs or by handing out misspellings
 * from a tracker per editor. A tracker is made at the first Misspellings call for an editor, not
 * when spell-as-you-go is started. It goes when spell-as-you-go is stopped, and the destructor
 * deletes those still held.
 */
#include "WPSpellSupport.h"

#include "SlotGuard.h"
#include "WPRichText.h"
#include "WPSpellAsYouGo.h"
#include "WPSpellCheckDlg.h"
#include "WPSpellController.h"
#include "WPSpellSetupDlg.h"
#include "WPThesaurusDlg.h"

TWPSpellSupport::TWPSpellSupport(TWPSpellController *controller) : m_controller(controller) {}

TWPSpellSupport::~TWPSpellSupport()
{
    for (const QPointer<TWPSpellAsYouGo> &p : std::as_const(m_asYouGo))
        delete p.data();
}

TWPSpellAsYouGo *TWPSpellSupport::spellAsYouGo(TWPCustomRtfEdit *edit) const
{
    return m_asYouGo.value(edit);
}

void TWPSpellSupport::StartSpellCheck(TWPCustomRtfEdit *edit, TWPStartSpellCheckMode mode)
{
    if (!edit)
        return;
    switch (mode) {
    // An editor without a tracker yields a null pointer here, and deleting that does nothing.
    case wpStopSpellAsYouGo: delete m_asYouGo.take(edit).data(); break;
    case wpStartSpellAsYouGo:
        // Made when the editor first paints.
        break;
    case wpStartSpellCheck: {
        TWPSpellCheckDlg dialog(m_controller, edit, edit->window());
        dialog.exec();
        break;
    }
    case wpStartThesuarus: {
        TWPThesaurusDlg dialog(TWPThesaurus::forLanguage(m_controller->CurrentLanguage()), edit, edit->window());
        dialog.exec();
        break;
    }
    case wpShowSpellCheckSetup: {
        TWPSpellSetupDlg dialog(m_controller, edit->window());
        dialog.exec();
        break;
    }
    }
}

QList<TWPMisspelling> TWPSpellSupport::Misspellings(TWPCustomRtfEdit *edit, const QTextBlock &block)
{
    // The reference points into the hash, so the assignment below stores the new tracker there.
    QPointer<TWPSpellAsYouGo> &tracker = m_asYouGo[edit];
    if (!tracker) {
        tracker = new TWPSpellAsYouGo(edit, m_controller);
        // The tracker is the connection's context: once it is deleted the lambda can no longer
        // run, so it never reaches a destroyed support object.
        QObject::connect(edit, &QObject::destroyed, tracker, qn::guarded([this, edit] { m_asYouGo.remove(edit); }));
    }
    return tracker->misspellings(block);
}
