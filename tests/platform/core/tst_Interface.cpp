/*
 * Checks the interface queries on two kinds of object: one that lives by its reference count, and
 * components that are QObjects and live by their owner. Small local classes play both parts, with
 * one component passing a query on to a helper. The last test covers the form, parent, owner and
 * designing helpers, which work on the QObject tree.
 */
#include "ComponentState.h"
#include "Interface.h"

#include <QDialog>
#include <QtTest>

namespace {

class IFirst : public IInterface
{
    QN_INTERFACE_ID("{0C7F3A10-5B0D-4C59-9E2B-7A3B1C0D0001}")
public:
    virtual int first() = 0;
};

class ISecond : public IInterface
{
    QN_INTERFACE_ID("{0C7F3A10-5B0D-4C59-9E2B-7A3B1C0D0002}")
public:
    virtual int second() = 0;
};

// Shares IFirst's GUID with another method table.
class ITwin : public IInterface
{
    QN_INTERFACE_ID("{0C7F3A10-5B0D-4C59-9E2B-7A3B1C0D0001}")
public:
    virtual int twin() = 0;
};

// Reference-counted object that reports its end through a flag of the test. The flag must outlive
// the object, since the destructor writes to it.
class Value : public RefCountedObject<IFirst>
{
public:
    explicit Value(bool *destroyed) : m_destroyed(destroyed) {}
    ~Value() override { *m_destroyed = true; }
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        if (iid == IFirst::iid() || iid == IInterface::iid())
            return answerWith(this, obj);
        return false;
    }
    int first() override { return 1; }

private:
    bool *m_destroyed;
};

// Component that answers for ISecond alone.
class Helper : public QObject, public ISecond, public InterfaceAnswerer
{
    QN_COMPONENT_IINTERFACE
public:
    using QObject::QObject;
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        // The object has several base classes, so the cast picks the ISecond part whose address
        // goes into the answer.
        return iid == ISecond::iid() && answerWith(static_cast<ISecond *>(this), obj);
    }
    int second() override { return 2; }
};

// Answers IFirst itself and ISecond through its helper.
class Host : public QObject, public IFirst, public InterfaceAnswerer
{
    QN_COMPONENT_IINTERFACE
public:
    // The helper is a QObject child of the host and is deleted with it.
    explicit Host(QObject *owner = nullptr) : QObject(owner), helper(new Helper(this)) {}
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        if (iid == IFirst::iid() || iid == IInterface::iid())
            return answerWith(static_cast<IFirst *>(this), obj);
        // The pointer handed out belongs to the helper, not to the host.
        if (iid == ISecond::iid())
            return helper->answerInterface(iid, obj);
        return false;
    }
    int first() override { return 10; }
    Helper *helper;
};

} // namespace

class tst_Interface : public QObject
{
    Q_OBJECT

private slots:
    void valueLivesOnItsReferences();
    void componentAnswersByDelegationWithoutCounting();
    void sharedGuidIsCheckedAgainstTheType();
    void componentModel();
};

void tst_Interface::valueLivesOnItsReferences()
{
    bool destroyed = false;
    auto *value = new Value(&destroyed);
    // A new object starts with no references; the first IPtr takes it to 1, and dropping the last
    // one deletes it.
    QCOMPARE(value->refCount(), 0);
    {
        IPtr<IFirst> a(value);
        IPtr<IFirst> b = a;
        QCOMPARE(value->refCount(), 2);
        // A successful query adds a reference of its own: a and b make 2, c makes 3. The end of
        // the block takes the count to 0, which is why the flag is checked after it.
        IPtr<IInterface> c = Supports<IInterface>(static_cast<IFirst *>(value));
        QCOMPARE(value->refCount(), 3);
        QVERIFY(!Supports<ISecond>(a.get()));
    }
    QVERIFY(destroyed);
}

void tst_Interface::componentAnswersByDelegationWithoutCounting()
{
    auto *host = new Host;
    // QPointer becomes null when the helper is deleted, which the last check reads.
    QPointer<Helper> helper = host->helper;
    {
        IPtr<ISecond> second = QueryObject<ISecond>(host);
        QVERIFY(second);
        QCOMPARE(second->second(), 2);
        QCOMPARE(static_cast<ISecond *>(helper.data()), second.get());
        QCOMPARE(QueryObject<IFirst>(host)->first(), 10);
    }
    // Delegation goes one way: the host answers for its helper, but the helper does not answer for
    // the host. A null object and a QObject that answers no interfaces give an empty result too.
    QVERIFY(!QueryObject<IFirst>(helper.data()));
    QVERIFY(!QueryObject<IFirst>(nullptr));
    QObject plain;
    QVERIFY(!QueryObject<IFirst>(&plain));
    delete host; // the interface references did not keep it, nor does anything else
    QVERIFY(helper.isNull());
}

void tst_Interface::sharedGuidIsCheckedAgainstTheType()
{
    bool destroyed = false;
    IPtr<IFirst> value(new Value(&destroyed));
    // The query by GUID alone succeeds, because ITwin and IFirst share one. The typed query must
    // look at the real type and refuse, or a call of twin() would go through the method table of
    // IFirst.
    QVERIFY(Supports(value.get(), ITwin::iid()));
    QVERIFY(!Supports<ITwin>(value.get()));
    // Neither query leaves a reference behind, so only the one held by value remains.
    QCOMPARE(static_cast<Value *>(value.get())->refCount(), 1);
}

void tst_Interface::componentModel()
{
    QDialog dialog;
    QWidget embedded(&dialog);
    // The chain is dialog, embedded, component. They are declared from the outside in, so each
    // child is destroyed before its parent and is not deleted a second time.
    QObject component(&embedded);
    QVERIFY(qn::isForm(&dialog));
    QVERIFY(!qn::isForm(&embedded));
    qn::setForm(&embedded);
    QVERIFY(qn::isForm(&embedded));
    QCOMPARE(qn::parentControl(&embedded), &dialog);
    QCOMPARE(qn::parentControl(&dialog), nullptr);
    QCOMPARE(qn::owner(&component), &embedded);
    QVERIFY(!qn::isDesigning(&component));
    // Set on the dialog, the designing state is found from the component two levels below.
    qn::setDesigning(&dialog, true);
    QVERIFY(qn::isDesigning(&component));
}

QTEST_MAIN(tst_Interface)
#include "tst_Interface.moc"
