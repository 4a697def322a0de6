// The registry of painters by look-and-feel name. Skins register their painters here at
// start-up and withdraw them at shut-down; look-and-feel objects find their painter here.
#pragma once

#include "LookAndFeelPainter.h"
#include "StandardLookAndFeelPainter.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

namespace qn {

class PaintersManager : public QObject
{
    Q_OBJECT

public:
    // The one manager; created on first use.
    static PaintersManager *instance();
    // False once the manager has been destroyed at program end.
    static bool exists();

    // Takes ownership; a painter of the same name is replaced.
    void Register(std::unique_ptr<LookAndFeelPainter> painter);
    // Removes and frees the painter of that name; unknown names are ignored.
    void Unregister(const QString &name);
    // The painter of that name (compared without regard to case), else null.
    LookAndFeelPainter *GetPainter(const QString &name) const;
    QStringList painterNames() const;

    // The painters that are always there.
    LookAndFeelPainter *standardPainter(LookAndFeelKind kind) const;
    LookAndFeelPainter *nativePainter() const;

    ~PaintersManager() override;

signals:
    // A painter was registered or unregistered.
    void paintersChanged(const QString &name);

private:
    PaintersManager();
    std::map<QString, std::unique_ptr<LookAndFeelPainter>> m_painters; // by lower-case name
    std::map<LookAndFeelKind, std::unique_ptr<LookAndFeelPainter>> m_standard;
    std::unique_ptr<LookAndFeelPainter> m_native;
};

} // namespace qn
