/*
 * Resolves a control's style settings and picks the painter that fits them. Objects other than the
 * root read any value whose bit is missing in m_assigned from the root, their master. Changes
 * travel the same way: the root emits changed, and its followers pass it on through their own
 * signal.
 */
#include "LookAndFeel.h"

#include "PaintersManager.h"
#include "SlotGuard.h"

namespace qn {

LookAndFeel::LookAndFeel(QObject *owner) : QObject(owner), m_master(root())
{
    connect(m_master, &LookAndFeel::changed, this, qn::guarded([this] {
        // With all three values set, nothing is taken from the root, so its changes do not matter
        // here.
        if (m_assigned != AssignedValues(KindValue | NativeStyleValue | SkinNameValue))
            notify();
    }));
}

// The root leaves m_master null, which ends the lookup in kind(), nativeStyle() and skinName().
LookAndFeel::LookAndFeel(bool) : QObject(nullptr)
{
    connect(
        PaintersManager::instance(), &PaintersManager::paintersChanged, this, qn::guarded([this](const QString &name) {
            if (name.compare(m_skinName, Qt::CaseInsensitive) == 0)
                notify();
        }));
}

LookAndFeel::~LookAndFeel() = default;

LookAndFeel *LookAndFeel::root()
{
    static LookAndFeel rootInstance(true);
    return &rootInstance;
}

LookAndFeelKind LookAndFeel::kind() const
{
    return (m_assigned & KindValue) || !m_master ? m_kind : m_master->kind();
}

bool LookAndFeel::nativeStyle() const
{
    return (m_assigned & NativeStyleValue) || !m_master ? m_nativeStyle : m_master->nativeStyle();
}

QString LookAndFeel::skinName() const
{
    return (m_assigned & SkinNameValue) || !m_master ? m_skinName : m_master->skinName();
}

void LookAndFeel::setValue(AssignedValue value, const std::function<void()> &store)
{
    // Stored and marked before notify, so listeners already read the new value.
    store();
    m_assigned |= value;
    notify();
}

void LookAndFeel::setKind(LookAndFeelKind kind)
{
    setValue(KindValue, [&] { m_kind = kind; });
}

void LookAndFeel::setNativeStyle(bool native)
{
    setValue(NativeStyleValue, [&] { m_nativeStyle = native; });
}

void LookAndFeel::setSkinName(const QString &name)
{
    setValue(SkinNameValue, [&] { m_skinName = name; });
}

void LookAndFeel::reset(AssignedValues values)
{
    // The stored values remain but are no longer read.
    m_assigned &= ~values;
    notify();
}

void LookAndFeel::assign(const LookAndFeel &other)
{
    if (&other == this)
        return;
    m_kind = other.m_kind;
    m_nativeStyle = other.m_nativeStyle;
    m_skinName = other.m_skinName;
    // The root's values count even where their bits are unset, so a copy of the root marks all
    // three as its own.
    m_assigned = other.m_master ? other.m_assigned : AssignedValues(KindValue | NativeStyleValue | SkinNameValue);
    notify();
}

void LookAndFeel::notify()
{
    emit changed(this);
}

LookAndFeelPainter *LookAndFeel::skinPainter() const
{
    const QString name = skinName();
    if (name.isEmpty() || !PaintersManager::exists())
        return nullptr;
    LookAndFeelPainter *painter = PaintersManager::instance()->GetPainter(name);
    // A name that leads to a painter that is not a skin counts as no skin, and painter() then
    // falls back to native or standard.
    return painter && painter->IsSkinPainter() ? painter : nullptr;
}

LookAndFeelPainter *LookAndFeel::painter() const
{
    if (!PaintersManager::exists())
        return nullptr;
    if (LookAndFeelPainter *skin = skinPainter())
        return skin;
    PaintersManager *manager = PaintersManager::instance();
    return nativeStyle() ? manager->nativePainter() : manager->standardPainter(kind());
}

} // namespace qn
