/*
 * Tests TUniqueComponentHelper through a widget and a dialog that each create a helper on
 * themselves and pass IUniqueComponent queries on to it. Recording handlers hung into the object
 * tree write to one string list, so a test can compare who was asked, in which order, and which
 * identifier was visible at that moment. The path test builds a chain of owners from a scenario
 * name, puts the host under it last and compares the dotted path. The other tests cover the
 * identifier made in design mode and the string objects handed out by the interface.
 */
#include "_InterfaceData.h"
#include "_UniqueComponentHelper.h"
#include "ComponentState.h"

#include <QDialog>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// A component (a widget, so that it can also hold forms) answering IUniqueComponent through
// its helper, as the push button and the popup menu do.
class UniqueWidget : public QWidget, public InterfaceAnswerer
{
public:
    explicit UniqueWidget(QWidget *owner, const QString &ident = QString(), bool root = false)
        : QWidget(owner), helper(new TUniqueComponentHelper(this))
    {
        // Handlers can only become children of the widget later, so none of them hears of this
        // first assignment.
        helper->SetUniqueIdent(ident);
        helper->SetIsRoot(root);
    }
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        // Any other interface id gives false, and the helper is not asked.
        return iid == IUniqueComponent::iid() && helper->answerInterface(iid, obj);
    }
    TUniqueComponentHelper *helper;
};

// A form that offers IUniqueComponent itself.
class UniqueForm : public QDialog, public InterfaceAnswerer
{
public:
    UniqueForm(const QString &ident, bool root) : helper(new TUniqueComponentHelper(this))
    {
        helper->SetUniqueIdent(ident);
        helper->SetIsRoot(root);
    }
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IUniqueComponent::iid() && helper->answerInterface(iid, obj);
    }
    TUniqueComponentHelper *helper;
};

// Records what it is asked and told, with the identifier it sees at that moment.
class RecordingHandler : public QObject, public IUniqueComponentEventHandler, public InterfaceAnswerer
{
    QN_COMPONENT_IINTERFACE
public:
    // The owner becomes the QObject parent: it fixes the handler's place in the tree and also
    // deletes it, which is why the tests never do.
    RecordingHandler(QObject *owner, const QString &name, bool answer, QStringList *log)
        : QObject(owner), m_answer(answer), m_log(log)
    {
        setObjectName(name);
    }
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IUniqueComponentEventHandler::iid() &&
               answerWith(static_cast<IUniqueComponentEventHandler *>(this), obj);
    }
    bool BeforeUniqueIdentChange(IUniqueComponent *c) override
    {
        // Logged before the throw, so that a refusing handler still leaves its line.
        m_log->append(objectName() + QStringLiteral(" before ") + StringDataToStr(c->GetUniqueIdent(), true));
        if (throwBefore)
            throw std::runtime_error("refused");
        return m_answer;
    }
    void AfterUniqueIdentChange(IUniqueComponent *c) override
    {
        // The identifier is read at the time of the call, so an "after" line with the new value
        // proves that it was stored before this round began.
        m_log->append(objectName() + QStringLiteral(" after ") + StringDataToStr(c->GetUniqueIdent(), true));
    }
    bool throwBefore = false;

private:
    bool m_answer;
    // Belongs to the test and must outlive the handler's calls.
    QStringList *m_log;
};

} // namespace

class tst_UniqueComponentHelper : public QObject
{
    Q_OBJECT

private slots:
    void changeProtocol();
    void noHandlerIsAskedForTheFirstOrTheSameValue();
    void refusingHandlerPassesItsExceptionOn();
    void identifierPath_data();
    void identifierPath();
    void designTimeRule();
    void interfaceValuesAreNewEachCall();
};

void tst_UniqueComponentHelper::changeProtocol()
{
    QStringList log;
    QWidget form;
    auto &host = *new UniqueWidget(&form, QStringLiteral("old"));
    // A plain object without any interface, which shows that the search goes deeper than the
    // host's direct children.
    auto *child = new QObject(&host);
    new RecordingHandler(&form, QStringLiteral("sibling"), true, &log); // owned by the host's owner: not visited
    new RecordingHandler(&host, QStringLiteral("no"), false, &log);
    new RecordingHandler(child, QStringLiteral("grandchild"), true, &log);
    new RecordingHandler(&host, QStringLiteral("yes"), true, &log);

    host.helper->SetUniqueIdent(QStringLiteral("new"));
    // child was added before "no" and "yes", so its subtree comes first. "no" answered false: the
    // change still goes ahead, but that handler gets no "after" call.
    QCOMPARE(log, QStringList({"grandchild before old", "no before old", "yes before old", "grandchild after new",
                      "yes after new"}));
    QCOMPARE(host.helper->UniqueIdent(), QStringLiteral("new"));
}

void tst_UniqueComponentHelper::noHandlerIsAskedForTheFirstOrTheSameValue()
{
    QStringList log;
    UniqueWidget host(nullptr);
    new RecordingHandler(&host, QStringLiteral("h"), true, &log);
    // Empty to "first" is not announced, and neither is setting "first" again.
    host.helper->SetUniqueIdent(QStringLiteral("first"));
    host.helper->SetUniqueIdent(QStringLiteral("first"));
    QVERIFY(log.isEmpty());

    // Without an owner there is no tree to search for handlers, yet the real change from "a" to
    // "b" must still be stored.
    TUniqueComponentHelper ownerless(nullptr);
    ownerless.SetUniqueIdent(QStringLiteral("a"));
    ownerless.SetUniqueIdent(QStringLiteral("b"));
    QCOMPARE(ownerless.UniqueIdent(), QStringLiteral("b"));
}

void tst_UniqueComponentHelper::refusingHandlerPassesItsExceptionOn()
{
    QStringList log;
    UniqueWidget host(nullptr, QStringLiteral("old"));
    new RecordingHandler(&host, QStringLiteral("first"), true, &log);
    auto *refusing = new RecordingHandler(&host, QStringLiteral("second"), true, &log);
    refusing->throwBefore = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, host.helper->SetUniqueIdent(QStringLiteral("new")));
    // The exception leaves the round of questions before the value is stored, so the old
    // identifier stays. "first" had already agreed but hears no "after".
    QCOMPARE(host.helper->UniqueIdent(), QStringLiteral("old"));
    QCOMPARE(log, QStringList({"first before old", "second before old"}));
}

void tst_UniqueComponentHelper::identifierPath_data()
{
    // identifierPath compares the scenario text literally, so a renamed scenario must be changed
    // in both functions.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("expected");
    // The host sits under form F in this case too; an empty identifier of its own empties the
    // whole path.
    QTest::newRow("empty identifier") << "empty"
                                      << "";
    QTest::newRow("no owner") << "ownerless"
                              << "G";
    QTest::newRow("form named F") << "form"
                                  << "F.G";
    // An unnamed form still adds its empty segment and the dot.
    QTest::newRow("form without name") << "unnamed form"
                                       << ".G";
    QTest::newRow("container adds nothing") << "container"
                                            << "F.G";
    // An owner that answers IUniqueComponent counts even when its identifier is empty: F, nothing,
    // G gives "F..G". The plain container above is skipped.
    QTest::newRow("owner with empty identifier") << "empty owner"
                                                 << "F..G";
    QTest::newRow("owner with identifier") << "owner"
                                           << "F.P.G";
    // The root flag on an owner ends the walk after that owner, so F is not reached. On the host
    // itself, as in the next case, it stops nothing.
    QTest::newRow("root owner stops") << "root owner"
                                      << "P.G";
    QTest::newRow("host root still walks") << "root host"
                                           << "F.G";
    // Unlike the unnamed form, a form that answers IUniqueComponent with an empty identifier
    // leaves no leading dot.
    QTest::newRow("unique form with empty identifier") << "empty unique form"
                                                       << "G";
    QTest::newRow("unique root form") << "unique root form"
                                      << "U.G";
    // The embedded form is named Inner but appears as its class. Directly under a root with an
    // empty identifier it gives its object name instead.
    QTest::newRow("embedded form gives class") << "embedded"
                                               << "Top.QWidget.G";
    QTest::newRow("embedded form under empty root") << "embedded under empty root"
                                                    << ".Inner.G";
    QTest::newRow("embedded form under named root") << "embedded under named root"
                                                    << "R.QWidget.G";
}

void tst_UniqueComponentHelper::identifierPath()
{
    QFETCH(QString, scenario);
    QFETCH(QString, expected);

    // Owns the topmost widget; the other owners are its descendants and go with it.
    std::unique_ptr<QWidget> top;
    QWidget *owner = nullptr;
    auto form = [&](const QString &name) {
        top = std::make_unique<QDialog>();
        top->setObjectName(name);
        return top.get();
    };
    if (scenario == QLatin1String("form") || scenario == QLatin1String("empty") ||
        scenario == QLatin1String("root host")) {
        owner = form(QStringLiteral("F"));
    } else if (scenario == QLatin1String("unnamed form")) {
        owner = form(QString());
    } else if (scenario == QLatin1String("container")) {
        owner = new QWidget(form(QStringLiteral("F")));
    } else if (scenario == QLatin1String("empty owner")) {
        owner = new UniqueWidget(form(QStringLiteral("F")));
    } else if (scenario == QLatin1String("owner")) {
        owner = new UniqueWidget(form(QStringLiteral("F")), QStringLiteral("P"));
    } else if (scenario == QLatin1String("root owner")) {
        owner = new UniqueWidget(form(QStringLiteral("F")), QStringLiteral("P"), true);
    } else if (scenario == QLatin1String("empty unique form")) {
        top = std::make_unique<UniqueForm>(QString(), false);
        owner = top.get();
    } else if (scenario == QLatin1String("unique root form")) {
        auto *outer = form(QStringLiteral("Outer"));
        // Has no parent until the next line hands it to outer, and through that to top.
        auto *inner = new UniqueForm(QStringLiteral("U"), true);
        inner->setParent(outer, Qt::Widget); // embedded: continues with the window holding it
        owner = inner;
    } else if (scenario.startsWith(QLatin1String("embedded"))) {
        // The plain "embedded" scenario matches neither ending below, so its holder remains the
        // dialog Top.
        QWidget *holder = form(QStringLiteral("Top"));
        if (scenario.endsWith(QLatin1String("empty root")))
            holder = new UniqueWidget(holder, QString(), true);
        else if (scenario.endsWith(QLatin1String("named root")))
            holder = new UniqueWidget(holder, QStringLiteral("R"), true);
        auto *inner = new QWidget(holder);
        inner->setObjectName(QStringLiteral("Inner"));
        // This mark makes a plain widget count as a form; the equally plain widget of the
        // "container" scenario adds nothing to the path.
        qn::setForm(inner);
        owner = inner;
    }
    // Lives on the stack and is declared after top, so it is destroyed first and has left its
    // owner before top deletes its children.
    UniqueWidget host(nullptr, scenario == QLatin1String("empty") ? QString() : QStringLiteral("G"),
        scenario == QLatin1String("root host"));
    if (owner)
        host.setParent(owner);
    QCOMPARE(host.helper->UniqueIdentPath(), expected);
    QCOMPARE(StringDataToStr(host.helper->GetUniqueIdentPath(), true), expected);
    host.setParent(nullptr);
}

void tst_UniqueComponentHelper::designTimeRule()
{
    QDialog form;
    UniqueWidget host(&form);
    host.helper->ApplyDesignTimeRule();
    QVERIFY(host.helper->UniqueIdent().isEmpty());

    qn::setDesigning(&form, true);
    host.helper->ApplyDesignTimeRule();
    const QString ident = host.helper->UniqueIdent();
    // 32 hex digits, 4 dashes and 2 braces make 38 characters.
    QCOMPARE(ident.size(), 38);
    QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                .match(ident)
                .hasMatch());
    // Applying the rule again must keep the identifier it made before, or the component would
    // change its identity.
    host.helper->ApplyDesignTimeRule();
    QCOMPARE(host.helper->UniqueIdent(), ident);
}

void tst_UniqueComponentHelper::interfaceValuesAreNewEachCall()
{
    UniqueWidget host(nullptr, QStringLiteral("G"));
    IPtr<IUniqueComponent> unique = QueryObject<IUniqueComponent>(&host);
    QVERIFY(unique);
    QVERIFY(!unique->GetIsRoot());
    IPtr<IStringData> a = unique->GetUniqueIdent();
    IPtr<IStringData> b = unique->GetUniqueIdent();
    // Both strings are held at once, so the second cannot have reused the address of a freed first
    // one.
    QVERIFY(a.get() != b.get());
    QCOMPARE(StringDataToStr(a, true), QStringLiteral("G"));
}

QTEST_MAIN(tst_UniqueComponentHelper)
#include "tst_UniqueComponentHelper.moc"
