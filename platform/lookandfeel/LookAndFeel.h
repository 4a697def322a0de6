// The look-and-feel settings of one control, following the application-wide root for every
// value the control has not set itself. It selects the painter the control draws through
// and tells its listeners when that may have changed.
#pragma once

#include "LookAndFeelPainter.h"
#include "StandardLookAndFeelPainter.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qn {

class LookAndFeel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool NativeStyle READ nativeStyle WRITE setNativeStyle)
    Q_PROPERTY(QString SkinName READ skinName WRITE setSkinName)

public:
    enum AssignedValue
    {
        KindValue = 1,
        NativeStyleValue = 2,
        SkinNameValue = 4
    };
    Q_DECLARE_FLAGS(AssignedValues, AssignedValue)

    // A look and feel with the default settings: it follows the root in everything.
    explicit LookAndFeel(QObject *owner = nullptr);
    ~LookAndFeel() override;

    // The application-wide root that every look and feel follows.
    static LookAndFeel *root();

    LookAndFeelKind kind() const;
    void setKind(LookAndFeelKind kind);
    bool nativeStyle() const;
    void setNativeStyle(bool native);
    QString skinName() const;
    void setSkinName(const QString &name);
    AssignedValues assignedValues() const { return m_assigned; }
    // Follows the root again in the given values.
    void reset(AssignedValues values = AssignedValues(KindValue | NativeStyleValue | SkinNameValue));

    // Takes over the other's own settings (and which of them are set).
    void assign(const LookAndFeel &other);

    // The painter selected now: the skin's when a registered skin is named, else the native
    // painter in native style, else the standard painter of the kind. Never null while the
    // painters manager exists.
    LookAndFeelPainter *painter() const;
    // The skin painter when a skin is active, else null.
    LookAndFeelPainter *skinPainter() const;

signals:
    // Something that decides the painter or its drawing may have changed.
    void changed(qn::LookAndFeel *sender);

private:
    explicit LookAndFeel(bool isRoot);
    void setValue(AssignedValue value, const std::function<void()> &store);
    void notify();

    LookAndFeelKind m_kind = LookAndFeelKind::Standard;
    bool m_nativeStyle = false;
    QString m_skinName;
    AssignedValues m_assigned;
    QPointer<LookAndFeel> m_master;
};

} // namespace qn

Q_DECLARE_OPERATORS_FOR_FLAGS(qn::LookAndFeel::AssignedValues)
