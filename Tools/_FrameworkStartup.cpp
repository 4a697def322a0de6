#include "_FrameworkStartup.h"

#include "_dmGlobalRessourcesDataModules.h"
#include "_QNPopupMenu.h"
#include "_SkinUtils.h"
#include "halvornWhite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>

namespace {

struct Step
{
    const char *name;
    void (*start)();
    void (*stop)();
};

QStringList s_log;
int s_started = 0; // how many steps of the table have started
QPointer<QCoreApplication> s_keptApplication;
int s_afterShowEvent = 0;

void nothing() {}

// The application's popup list passes the menus' opening and closing to the guided tour.
void installPopupList()
{
    qn::PopupList::replace(std::make_unique<TQNPopupList>());
}
void restorePopupList()
{
    qn::PopupList::replace(std::make_unique<qn::PopupList>());
}

// The menu item class is known to the meta-type system by name.
void registerMenuItemClass()
{
    qRegisterMetaType<TQNMenuItem *>("TQNMenuItem*");
}

// The shared icon lists exist before any form asks for them.
void createImageModule()
{
    dmGlobalRessourcesDataModules();
}

// The application object is kept at start-up and handed back at exit; Qt owns its windows
// itself, so keeping it changes nothing but makes the pairing explicit.
void keepApplication()
{
    s_keptApplication = QCoreApplication::instance();
}
void releaseApplication()
{
    s_keptApplication = nullptr;
}

// A process-wide event type registered under the name "WM_AFTERSHOW"; nothing uses its number.
// Qt hands out one number per name and process, so the name is remembered with its number.
void registerAfterShow()
{
    static QHash<QString, int> registered;
    const QString name = QStringLiteral("WM_AFTERSHOW");
    if (!registered.contains(name))
        registered.insert(name, QEvent::registerEventType());
    s_afterShowEvent = registered.value(name);
}

// The steps in start-up order. Shut-down runs the same table backwards.
const Step s_steps[] = {
    {"popup list", &installPopupList, &restorePopupList},
    {"menu item class", &registerMenuItemClass, &nothing},
    {"global image module", &createImageModule, &FreeGlobalRessourcesDataModules},
    {"skin hooks", &SkinUtilsInitialize, &SkinUtilsFinalize},
    {"application handle", &keepApplication, &releaseApplication},
    {"WM_AFTERSHOW", &registerAfterShow, &nothing},
    {"skin halvornWhite", &RegisterSkinPainters, &UnregisterSkinPainters},
};
constexpr int s_stepCount = int(sizeof(s_steps) / sizeof(s_steps[0]));

} // namespace

void FrameworkInitialize()
{
    if (s_started > 0)
        return;
    for (const Step &step : s_steps) {
        s_log.append(QStringLiteral("init ") + QLatin1String(step.name));
        step.start();
        ++s_started;
    }
}

void FrameworkFinalize()
{
    while (s_started > 0) {
        const Step &step = s_steps[--s_started];
        s_log.append(QStringLiteral("finalize ") + QLatin1String(step.name));
        step.stop();
    }
}

bool FrameworkInitialized()
{
    return s_started == s_stepCount;
}

QStringList FrameworkStartupSteps()
{
    QStringList names;
    for (const Step &step : s_steps)
        names.append(QLatin1String(step.name));
    return names;
}

QStringList FrameworkStartupLog()
{
    return s_log;
}

void ClearFrameworkStartupLog()
{
    s_log.clear();
}

int WM_AFTERSHOW()
{
    return s_afterShowEvent;
}
