/*
 * Keeps the identifier of a host component, announces its changes and builds its dotted path. The
 * host is the helper's QObject parent, and both jobs start there: a change goes down through the
 * host's children, a path goes up through its owners. SetUniqueIdent works in two passes, asking
 * the handlers before the value is stored and telling the interested ones afterwards.
 */
#include "_UniqueComponentHelper.h"

#include "_GuideWalkAction.h"
#include "_InterfaceData.h"
#include "ComponentState.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

namespace {

struct PendingHandler
{
    // Turns null when the component is destroyed, which lets SetUniqueIdent skip a handler that an
    // earlier callback has removed.
    QPointer<QObject> object;
    IPtr<IUniqueComponentEventHandler> handler;
};

// Asks the component and then, depth first, everything it owns.
void collectHandlers(QObject *component, IUniqueComponent *changing, std::vector<PendingHandler> &handlers)
{
    if (IPtr<IUniqueComponentEventHandler> handler = QueryObject<IUniqueComponentEventHandler>(component)) {
        // Declining affects this component alone; its children are still asked.
        if (handler->BeforeUniqueIdentChange(changing))
            handlers.push_back({component, handler});
    }
    const QObjectList children = component->children(); // a snapshot: handlers may change it
    for (QObject *child : children)
        collectHandlers(child, changing, handlers);
}

QString identOf(IUniqueComponent *component)
{
    return StringDataToStr(component->GetUniqueIdent(), true);
}

} // namespace

TUniqueComponentHelper::TUniqueComponentHelper(QObject *AOwner) : QObject(AOwner) {}

IPtr<IStringData> TUniqueComponentHelper::GetUniqueIdent()
{
    return NewStringData(FUniqueIdent);
}
IPtr<IStringData> TUniqueComponentHelper::GetUniqueIdentPath()
{
    return NewStringData(UniqueIdentPath());
}
bool TUniqueComponentHelper::GetIsRoot()
{
    return FIsRoot;
}

bool TUniqueComponentHelper::answerInterface(const QUuid &iid, IInterface *&obj)
{
    if (iid == IUniqueComponent::iid() || iid == IInterface::iid())
        return answerWith(static_cast<IUniqueComponent *>(this), obj);
    obj = nullptr;
    return false;
}

void TUniqueComponentHelper::SetUniqueIdent(const QString &Value)
{
    if (Value == FUniqueIdent)
        return;
    QObject *host = parent();
    // The first assignment is silent: "" to "A" is just stored, while "A" to "B", or "A" back to
    // "", goes through the handlers.
    if (FUniqueIdent.isEmpty() || !host) {
        FUniqueIdent = Value;
        return;
    }
    // The collection must finish before the assignment below, since handlers may read the old
    // identifier while being asked.
    std::vector<PendingHandler> handlers;
    collectHandlers(host, this, handlers);
    FUniqueIdent = Value;
    for (const PendingHandler &pending : handlers) {
        if (pending.object)
            pending.handler->AfterUniqueIdentChange(this);
    }
}

QString TUniqueComponentHelper::UniqueIdentPath() const
{
    // Without an identifier of its own the component has no path, whatever its owners are called.
    if (FUniqueIdent.isEmpty())
        return QString();
    QString result = FUniqueIdent;
    // Segments are met from the inside out, so they go in front: "Btn" with "Main" becomes
    // "Main.Btn".
    auto prepend = [&result](const QString &segment) { result = segment + u'.' + result; };

    QSet<const QObject *> visited; // ownership and parent links never loop, but a walk must end
    QObject *c = qn::owner(parent());
    while (c && !visited.contains(c)) {
        visited.insert(c);
        const IPtr<IUniqueComponent> unique = QueryObject<IUniqueComponent>(c);
        // A form continues through its parent control, other components through their owner. A
        // form's empty identifier adds no segment, but another component's does: "Btn" becomes
        // ".Btn".
        if (qn::isForm(c)) {
            QWidget *parentControl = qn::parentControl(c);
            if (unique) {
                const QString ident = identOf(unique.get());
                if (!ident.isEmpty())
                    prepend(ident);
                if (unique->GetIsRoot())
                    break;
            } else if (!parentControl || HasEmptyParentRoot(parentControl)) {
                // A form without the interface gives its object name when it stands alone or under
                // a root with an empty identifier. Nested elsewhere it gives its class name, so
                // instances of one class share the segment.
                prepend(c->objectName());
            } else {
                prepend(QString::fromLatin1(c->metaObject()->className()));
            }
            c = parentControl;
        } else {
            if (unique) {
                prepend(identOf(unique.get()));
                if (unique->GetIsRoot())
                    break;
            }
            c = qn::owner(c);
        }
    }
    return result;
}

void TUniqueComponentHelper::ApplyDesignTimeRule()
{
    // The identifier is empty here, so SetUniqueIdent stores the new text without asking handlers.
    if (qn::isDesigning(parent()) && FUniqueIdent.isEmpty())
        SetUniqueIdent(NewGUIDString());
}

bool HasEmptyParentRoot(QWidget *AControl)
{
    QSet<const QWidget *> visited;
    for (QWidget *control = AControl; control && !visited.contains(control); control = control->parentWidget()) {
        visited.insert(control);
        // Tested before the form check, so a form that offers the interface itself still decides
        // the answer. Running out of parents, or starting with null, gives false.
        if (const IPtr<IUniqueComponent> unique = QueryObject<IUniqueComponent>(control)) {
            if (!unique->GetIsRoot())
                return false;
            return StringDataToStr(unique->GetUniqueIdent(), true).isEmpty();
        }
        if (qn::isForm(control))
            return false;
    }
    return false;
}
