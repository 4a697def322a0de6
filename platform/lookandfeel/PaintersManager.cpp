/*
 * Keeps named painters in a map under their lower-case names, beside standard painters and one
 * native painter that the constructor builds. A raw pointer and a flag at file level track the
 * life of the one manager: the pointer is what callers receive, and the flag stops a second
 * manager from being made once the first is gone. Changes to the map are announced through
 * paintersChanged.
 */
#include "PaintersManager.h"

namespace qn {

namespace {
PaintersManager *theManager = nullptr;
bool managerDestroyed = false;

// Owns the manager until the program ends.
std::unique_ptr<PaintersManager> &managerStorage()
{
    static std::unique_ptr<PaintersManager> storage;
    return storage;
}
} // namespace

PaintersManager *PaintersManager::instance()
{
    // After the destructor has run this stays null, so code running late at program end must test
    // the result.
    if (!theManager && !managerDestroyed) {
        managerStorage().reset(new PaintersManager);
        theManager = managerStorage().get();
    }
    return theManager;
}

bool PaintersManager::exists()
{
    return theManager != nullptr;
}

PaintersManager::PaintersManager()
{
    for (LookAndFeelKind kind :
        {LookAndFeelKind::Flat, LookAndFeelKind::Standard, LookAndFeelKind::UltraFlat, LookAndFeelKind::Office11})
        m_standard[kind] = std::make_unique<StandardLookAndFeelPainter>(kind);
    m_native = std::make_unique<NativeLookAndFeelPainter>();
}

PaintersManager::~PaintersManager()
{
    theManager = nullptr;
    managerDestroyed = true;
}

void PaintersManager::Register(std::unique_ptr<LookAndFeelPainter> painter)
{
    if (!painter)
        return;
    // Read before the move, because the painter pointer is empty afterwards.
    const QString name = painter->LookAndFeelName();
    m_painters[name.toLower()] = std::move(painter);
    emit paintersChanged(name);
}

void PaintersManager::Unregister(const QString &name)
{
    const auto it = m_painters.find(name.toLower());
    if (it == m_painters.end())
        return;
    // Tell first, free afterwards: listeners drop what they took from the painter.
    std::unique_ptr<LookAndFeelPainter> painter = std::move(it->second);
    // Erased before the signal, so a listener that looks the name up already gets null.
    m_painters.erase(it);
    emit paintersChanged(name);
}

LookAndFeelPainter *PaintersManager::GetPainter(const QString &name) const
{
    const auto it = m_painters.find(name.toLower());
    return it == m_painters.end() ? nullptr : it->second.get();
}

QStringList PaintersManager::painterNames() const
{
    QStringList names;
    for (const auto &entry : m_painters)
        names << entry.second->LookAndFeelName();
    return names;
}

LookAndFeelPainter *PaintersManager::standardPainter(LookAndFeelKind kind) const
{
    // Throws for a kind that the constructor's list leaves out.
    return m_standard.at(kind).get();
}

LookAndFeelPainter *PaintersManager::nativePainter() const
{
    return m_native.get();
}

} // namespace qn
