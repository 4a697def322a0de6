/*
 * Links a control's guided-tour action to the manager found through its owner's plugin host. The
 * interface methods forward to virtual getters and wrap their strings as IStringData, while
 * derived classes or the assigned handlers supply the content. FRegistered records whether the
 * manager was given the action; it guards against registering twice and holds back notifications
 * until registration. The manager is looked up anew for each use, not stored.
 */
#include "_GuideWalkAction.h"

#include "_InterfaceData.h"
#include "ServiceErrors.h"

#include <QUuid>
#include <QWidget>

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

TCustomGuideWalkAction::TCustomGuideWalkAction(QObject *AOwner) : QObject(AOwner) {}

TCustomGuideWalkAction::~TCustomGuideWalkAction()
{
    // Looking up the owner can raise ServiceError, and an exception leaving a destructor would end
    // the program.
    qn::reportFailure("Unregistering a guided-tour action", [this] { UnRegisterAction(); });
}

bool TCustomGuideWalkAction::answerInterface(const QUuid &iid, IInterface *&obj)
{
    obj = nullptr;
    if (iid == IGuideWalkAction::iid())
        return answerWith(static_cast<IGuideWalkAction *>(this), obj);
    // IInterface is answered through one fixed base, so repeated queries stand for the same object
    // pointer.
    if (iid == IUniqueComponentEventHandler::iid() || iid == IInterface::iid())
        return answerWith(static_cast<IUniqueComponentEventHandler *>(this), obj);
    if (iid == IPluginComponentOwner::iid()) {
        // Raises ServiceError, rather than answering false, when the owner lacks the interface.
        IPtr<IPluginComponentOwner> owner = GetPluginComponentOwner();
        return answerWith(owner.get(), obj);
    }
    return false;
}

bool TCustomGuideWalkAction::BeforeUniqueIdentChange(IUniqueComponent *)
{
    // Read first, because UnRegisterAction clears the flag that the caller is to be told about.
    const bool wasRegistered = FRegistered;
    if (FRegistered)
        UnRegisterAction();
    return wasRegistered;
}

// Registers whatever the state was before the change; only the result of BeforeUniqueIdentChange
// tells that.
void TCustomGuideWalkAction::AfterUniqueIdentChange(IUniqueComponent *)
{
    RegisterAction();
}

IPtr<IStringData> TCustomGuideWalkAction::ActionIdentifier()
{
    return NewStringData(GetIdentifier());
}
IPtr<IStringData> TCustomGuideWalkAction::ActionCaption()
{
    return NewStringData(GetCaption());
}
qint32 TCustomGuideWalkAction::FunctionCount()
{
    return GetFunctionCount();
}
QRect TCustomGuideWalkAction::FunctionRect(qint32 AIndex)
{
    return GetFunctionRect(AIndex);
}

void TCustomGuideWalkAction::FunctionCaption(qint32 AIndex, IPtr<IStringData> &ACaption, IPtr<IStringData> &AHint)
{
    // Cleared before the getter runs, so if it raises the caller is left with null, not with old
    // strings.
    ACaption = nullptr;
    AHint = nullptr;
    QString caption;
    QString hint;
    GetFunctionCaption(AIndex, caption, hint);
    ACaption = NewStringData(caption);
    AHint = NewStringData(hint);
}

IPtr<IStringData> TCustomGuideWalkAction::FunctionIdent(qint32 AIndex)
{
    return NewStringData(GetFunctionIdent(AIndex));
}

qint32 TCustomGuideWalkAction::FunctionIndexOf(IStringData *AIdent)
{
    return FunctionIndexByIdent(StringDataToStr(AIdent, true));
}

qint32 TCustomGuideWalkAction::FunctionValue(qint32 AIndex)
{
    return GetFunctionValue(AIndex);
}
bool TCustomGuideWalkAction::FunctionAvailable(qint32 AIndex)
{
    return IsFunctionAvailable(AIndex);
}

// One counter serves the whole action and the index is ignored: after two enables and one disable
// it stands at 1, so change notices still go out.
void TCustomGuideWalkAction::EnableChangeNotify(qint32, bool AEnable)
{
    FChangeNotifyEnabled += AEnable ? 1 : -1;
}

bool TCustomGuideWalkAction::FunctionFlags(qint32, bool &, bool &)
{
    return false;
}

// The index is not passed on, so the getter's texts belong to the action as a whole.
qint32 TCustomGuideWalkAction::FunctionTexts(qint32, IPtr<IStringData> &AText1, IPtr<IStringData> &AText2)
{
    AText1 = nullptr;
    AText2 = nullptr;
    QString text1;
    QString text2;
    const qint32 result = GetFunctionTexts(text1, text2);
    AText1 = NewStringData(text1);
    AText2 = NewStringData(text2);
    return result;
}

// The handler starts from the stored identifier and may replace it in the result; FIdentifier
// itself stays unchanged.
QString TCustomGuideWalkAction::GetIdentifier()
{
    QString result = FIdentifier;
    if (OnGetIdentifier)
        OnGetIdentifier(this, result);
    return result;
}

QString TCustomGuideWalkAction::GetCaption()
{
    QString result = FCaption;
    if (OnGetCaption)
        OnGetCaption(this, result);
    return result;
}

// The base class describes an action without functions, so FunctionIndexByIdent finds nothing
// until a derived class overrides this.
qint32 TCustomGuideWalkAction::GetFunctionCount()
{
    return 0;
}
QRect TCustomGuideWalkAction::GetFunctionRect(qint32)
{
    return QRect();
}

void TCustomGuideWalkAction::GetFunctionCaption(qint32, QString &ACaption, QString &AHint)
{
    ACaption.clear();
    AHint.clear();
}

// There is no stored value to fall back on: without a handler the identifier is empty.
QString TCustomGuideWalkAction::GetFunctionIdent(qint32 AIndex)
{
    QString result;
    if (OnGetFunctionIdent)
        OnGetFunctionIdent(this, AIndex, result);
    return result;
}

qint32 TCustomGuideWalkAction::GetFunctionValue(qint32)
{
    return 0;
}
bool TCustomGuideWalkAction::IsFunctionAvailable(qint32)
{
    return true;
}
qint32 TCustomGuideWalkAction::GetFunctionTexts(QString &, QString &)
{
    return 0;
}

// The QObject parent has to offer the interface, so whatever needs the manager raises if it does
// not.
IPtr<IPluginComponentOwner> TCustomGuideWalkAction::GetPluginComponentOwner()
{
    IPtr<IPluginComponentOwner> owner = QueryObject<IPluginComponentOwner>(parent());
    if (!owner)
        throw qn::ServiceError(QStringLiteral("Owner doesn't support IPluginComponentOwner!"));
    return owner;
}

// Gives null when there is no host or the host has no manager; callers test for that.
IPtr<IGuideWalkManager> TCustomGuideWalkAction::Manager()
{
    const IPtr<IPluginHost> host = GetPluginComponentOwner()->GetPluginHost();
    return host ? host->GetGuideWalkManager() : IPtr<IGuideWalkManager>();
}

void TCustomGuideWalkAction::RegisterAction()
{
    if (FRegistered)
        return;
    if (const IPtr<IGuideWalkManager> manager = Manager()) {
        manager->RegisterAction(this);
        // Set only after the manager has accepted the action, so a failed call leaves it
        // unregistered and can be repeated.
        FRegistered = true;
    }
}

void TCustomGuideWalkAction::UnRegisterAction()
{
    if (!FRegistered)
        return;
    if (const IPtr<IGuideWalkManager> manager = Manager()) {
        manager->UnRegisterAction(this);
        FRegistered = false;
    }
}

bool TCustomGuideWalkAction::IsGuideWalkActive()
{
    const IPtr<IGuideWalkManager> manager = Manager();
    return manager && manager->IsGuideWalkActive();
}

void TCustomGuideWalkAction::FunctionNotification(qint32 Index, TFunctionNotification AFunctionNotification)
{
    // Testing the flag first spares an unregistered action the owner lookup, which can raise.
    if (!FRegistered || !IsGuideWalkActive())
        return;
    // Only change notices depend on the counter; executed functions are reported regardless.
    if (AFunctionNotification == fnChanged && !IsChangeNotifyEnabled())
        return;
    if (const IPtr<IGuideWalkManager> manager = Manager())
        manager->FunctionNotification(this, Index, AFunctionNotification);
}

// The comparison is exact, including case. With duplicate identifiers the lowest index wins, and
// -1 means no match.
qint32 TCustomGuideWalkAction::FunctionIndexByIdent(const QString &AIdentifier)
{
    const qint32 count = GetFunctionCount();
    for (qint32 i = 0; i < count; ++i) {
        if (GetFunctionIdent(i) == AIdentifier)
            return i;
    }
    return -1;
}

QString TCustomGuideWalkAction::GetComponentUniqueIdentPath(QObject *AComponent)
{
    const IPtr<IUniqueComponent> unique = QueryObject<IUniqueComponent>(AComponent);
    return unique ? StringDataToStr(unique->GetUniqueIdentPath(), true) : QString();
}

bool TCustomGuideWalkAction::IsControlAvailable(QWidget *AControl)
{
    if (!AControl)
        return false;
    // isHidden reports only a widget's own state, so each parent up to the window is tested too.
    for (QWidget *control = AControl; control; control = control->parentWidget()) {
        if (control->isHidden() || control->testAttribute(Qt::WA_Disabled) ||
            !control->testAttribute(Qt::WA_WState_Created))
            return false;
    }
    return true;
}

// QRect includes its second point, hence the subtraction: a 100 by 20 control at (300, 200) maps
// to (300, 200) and (399, 219). The control must not be null.
QRect TCustomGuideWalkAction::GetControlScreenRect(QWidget *AControl)
{
    return QRect(AControl->mapToGlobal(QPoint(0, 0)),
        AControl->mapToGlobal(QPoint(AControl->width(), AControl->height())) - QPoint(1, 1));
}
