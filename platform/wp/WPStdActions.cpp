#include "WPStdActions.h"

#include <QApplication>

namespace {

struct StdActionInfo
{
    const char *name;
    const char *className;
    const char *category;
    const char *caption;
    const char *hint;
};

constexpr StdActionInfo kStdActions[] = {
#define WP_STDACTION(name, cls, category, caption, hint) {#name, #cls, category, caption, hint},
#include "WPStdActions.def"
#undef WP_STDACTION
};

QList<TWPToolsAction *> &allActions()
{
    static QList<TWPToolsAction *> actions;
    return actions;
}

} // namespace

TWPToolsAction::TWPToolsAction(const char *className, TActionList *list)
    : TAction(list), m_className(QString::fromLatin1(className))
{
    allActions().append(this);
}

TWPToolsAction::~TWPToolsAction()
{
    allActions().removeAll(this);
}

QList<TWPToolsAction *> TWPToolsAction::AllActions()
{
    return allActions();
}

TWPCustomRtfEdit *TWPToolsAction::Target() const
{
    TActionList *list = ActionList();
    if (!list)
        return nullptr;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *editor = qobject_cast<TWPCustomRtfEdit *>(w))
            if (editor->ActionList() == list)
                return editor;
    TWPCustomRtfEdit *last = TWPCustomRtfEdit::GlobalCurrentEditor();
    return last && last->ActionList() == list ? last : nullptr;
}

bool TWPToolsAction::Execute()
{
    if (TAction::Execute())
        return true;
    if (TWPCustomRtfEdit *editor = Target()) {
        ExecuteOn(editor);
        return true;
    }
    return false;
}

bool TWPToolsAction::Update()
{
    if (TAction::Update())
        return true;
    TWPCustomRtfEdit *editor = Target();
    if (!editor) {
        SetEnabled(false);
        return false;
    }
    UpdateFor(editor);
    return true;
}

void TWPToolsAction::ExecuteOn(TWPCustomRtfEdit *)
{
}

void TWPToolsAction::UpdateFor(TWPCustomRtfEdit *)
{
    SetEnabled(true);
}

TWPToolsAction *TWPToolsAction::Create(const QString &name, TActionList *list)
{
    for (const StdActionInfo &info : kStdActions) {
        if (name != QLatin1String(info.name))
            continue;
        auto *action = new TWPToolsAction(info.className, list);
        action->SetName(name);
        action->SetCategory(QString::fromLatin1(info.category));
        action->SetCaption(QString::fromUtf8(info.caption));
        action->SetHint(QString::fromUtf8(info.hint));
        return action;
    }
    return nullptr;
}

QStringList TWPToolsAction::StandardActionNames()
{
    QStringList names;
    for (const StdActionInfo &info : kStdActions)
        names.append(QString::fromLatin1(info.name));
    return names;
}

TWPToolsCustomEditContolAction::TWPToolsCustomEditContolAction(TActionList *list)
    : TWPToolsAction("TWPToolsCustomEditContolAction", list)
{
}

void TWPToolsCustomEditContolAction::SetAttachedControl(QObject *control)
{
    m_attachedControl = control;
}
