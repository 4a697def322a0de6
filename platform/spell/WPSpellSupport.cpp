#include "WPSpellSupport.h"

#include "WPRichText.h"
#include "WPSpellAsYouGo.h"
#include "WPSpellController.h"

TWPSpellSupport::TWPSpellSupport(TWPSpellController *controller)
    : m_controller(controller)
{
}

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
    case wpStopSpellAsYouGo:
        delete m_asYouGo.take(edit).data();
        break;
    case wpStartSpellAsYouGo:
        // Made when the editor first paints.
        break;
    case wpStartSpellCheck:
    case wpStartThesuarus:
    case wpShowSpellCheckSetup:
        break;
    }
}

QList<TWPMisspelling> TWPSpellSupport::Misspellings(TWPCustomRtfEdit *edit, const QTextBlock &block)
{
    QPointer<TWPSpellAsYouGo> &tracker = m_asYouGo[edit];
    if (!tracker) {
        tracker = new TWPSpellAsYouGo(edit, m_controller);
        QObject::connect(edit, &QObject::destroyed, tracker, [this, edit] { m_asYouGo.remove(edit); });
    }
    return tracker->misspellings(block);
}
