// The identifier of a host component (push button, popup menu): the host creates one helper
// as an owned child and answers IUniqueComponent with it.
#pragma once

#include "_UniqueComponent.h"

#include <QObject>

class QWidget;

class TUniqueComponentHelper : public QObject, public IUniqueComponent, public InterfaceAnswerer
{
    Q_OBJECT
    Q_PROPERTY(QString UniqueIdent READ UniqueIdent WRITE SetUniqueIdent)
    Q_PROPERTY(bool IsRoot READ IsRoot WRITE SetIsRoot)
    QN_COMPONENT_IINTERFACE

public:
    explicit TUniqueComponentHelper(QObject *AOwner);

    IPtr<IStringData> GetUniqueIdent() override;
    IPtr<IStringData> GetUniqueIdentPath() override;
    bool GetIsRoot() override;

    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    QString UniqueIdent() const { return FUniqueIdent; }
    // Stores the identifier; a change of a non-empty identifier asks and then tells the
    // handlers among the host and the components it owns.
    void SetUniqueIdent(const QString &Value);
    bool IsRoot() const { return FIsRoot; }
    void SetIsRoot(bool AValue) { FIsRoot = AValue; }

    // The dotted path of identifiers (and form names) from the outermost owner inward.
    QString UniqueIdentPath() const;

    // The host's part of loading: while designed, an empty identifier gets a new GUID text.
    void ApplyDesignTimeRule();

private:
    QString FUniqueIdent;
    bool FIsRoot = false;
};

// True when the first control up from AControl that offers IUniqueComponent (met before any
// form) is a root with an empty identifier.
bool HasEmptyParentRoot(QWidget *AControl);
