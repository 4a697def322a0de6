#pragma once

#include "WPSpellInterface.h"

#include <QHash>
#include <QPointer>

class TWPSpellAsYouGo;
class TWPSpellController;

// The spell controller's side of the editors' spell interface: spell-as-you-go per editor and
// the spelling dialogs. The active controller installs it.
class TWPSpellSupport : public TWPSpellInterface
{
public:
    explicit TWPSpellSupport(TWPSpellController *controller);
    ~TWPSpellSupport() override;

    void StartSpellCheck(TWPCustomRtfEdit *edit, TWPStartSpellCheckMode mode) override;
    QList<TWPMisspelling> Misspellings(TWPCustomRtfEdit *edit, const QTextBlock &block) override;

    // Spell-as-you-go of an editor, nullptr while it is off or has painted nothing yet.
    TWPSpellAsYouGo *spellAsYouGo(TWPCustomRtfEdit *edit) const;

private:
    TWPSpellController *m_controller;
    QHash<TWPCustomRtfEdit *, QPointer<TWPSpellAsYouGo>> m_asYouGo;
};
