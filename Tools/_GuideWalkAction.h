// The base of a control's guided-tour action: it describes the control's functions to an
// outside manager reached through the owner's IPluginComponentOwner, registers with it and
// reports executed or changed functions.
#pragma once

#include "_GuideWalkActionDef.h"
#include "_PluginComponentDef.h"
#include "_UniqueComponent.h"

#include <QObject>

#include <functional>

class QWidget;

using TGetStringEvent = std::function<void(QObject *Sender, QString &AString)>;
using TGetFunctionIdentEvent = std::function<void(QObject *Sender, qint32 AIndex, QString &AIdent)>;

// A new GUID in the braced, upper-case 38-character text form.
QString NewGUIDString();

class TCustomGuideWalkAction : public QObject,
                               public IUniqueComponentEventHandler,
                               public IGuideWalkAction,
                               public InterfaceAnswerer
{
    Q_OBJECT
    QN_COMPONENT_IINTERFACE

public:
    explicit TCustomGuideWalkAction(QObject *AOwner);
    // Unregisters first; a failure of the manager there is reported, never passed on.
    ~TCustomGuideWalkAction() override;

    // A query for IPluginComponentOwner is answered with the owner's.
    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    // IUniqueComponentEventHandler
    bool BeforeUniqueIdentChange(IUniqueComponent *AComponent) override;
    void AfterUniqueIdentChange(IUniqueComponent *AComponent) override;

    // IGuideWalkAction
    IPtr<IStringData> ActionIdentifier() override;
    IPtr<IStringData> ActionCaption() override;
    qint32 FunctionCount() override;
    QRect FunctionRect(qint32 AIndex) override;
    void FunctionCaption(qint32 AIndex, IPtr<IStringData> &ACaption, IPtr<IStringData> &AHint) override;
    IPtr<IStringData> FunctionIdent(qint32 AIndex) override;
    qint32 FunctionIndexOf(IStringData *AIdent) override;
    qint32 FunctionValue(qint32 AIndex) override;
    bool FunctionAvailable(qint32 AIndex) override;
    void EnableChangeNotify(qint32 AIndex, bool AEnable) override;
    bool FunctionFlags(qint32 AIndex, bool &AFlag1, bool &AFlag2) final;
    qint32 FunctionTexts(qint32 AIndex, IPtr<IStringData> &AText1, IPtr<IStringData> &AText2) override;

    // Registers with the manager; does nothing while registered or when the owner's host has
    // no manager. Raises when the owner does not offer IPluginComponentOwner.
    void RegisterAction();
    bool IsGuideWalkActive();
    bool IsChangeNotifyEnabled() const { return FChangeNotifyEnabled != 0; }
    void FunctionNotification(qint32 Index, TFunctionNotification AFunctionNotification);
    qint32 FunctionIndexByIdent(const QString &AIdentifier);
    bool IsRegistered() const { return FRegistered; }

    QString Identifier() const { return FIdentifier; }
    void SetIdentifier(const QString &AValue) { FIdentifier = AValue; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue) { FCaption = AValue; }
    TGetStringEvent OnGetIdentifier;
    TGetStringEvent OnGetCaption;
    TGetFunctionIdentEvent OnGetFunctionIdent;

protected:
    virtual QString GetIdentifier();
    virtual QString GetCaption();
    virtual qint32 GetFunctionCount();
    virtual QRect GetFunctionRect(qint32 AIndex);
    virtual void GetFunctionCaption(qint32 AIndex, QString &ACaption, QString &AHint);
    virtual QString GetFunctionIdent(qint32 AIndex);
    virtual qint32 GetFunctionValue(qint32 AIndex);
    virtual bool IsFunctionAvailable(qint32 AIndex);
    virtual qint32 GetFunctionTexts(QString &AText1, QString &AText2);

    static QString GetComponentUniqueIdentPath(QObject *AComponent);
    // Visible, enabled and created all the way up its parents.
    static bool IsControlAvailable(QWidget *AControl);
    // The control's rectangle in screen coordinates.
    static QRect GetControlScreenRect(QWidget *AControl);

    // Withdraws the action from the manager; does nothing while not registered.
    void UnRegisterAction();

private:
    IPtr<IPluginComponentOwner> GetPluginComponentOwner();
    IPtr<IGuideWalkManager> Manager();

    QString FIdentifier;
    QString FCaption;
    qint32 FChangeNotifyEnabled = 0;
    bool FRegistered = false;
};
