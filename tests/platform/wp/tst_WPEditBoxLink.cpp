/*
 * Checks the collection that links editors to a single callback, which reports loading, saving and
 * focus changes of any linked editor. The tests look at three things: which links exist after
 * adding, removing, copying or destroying an editor, which messages arrive and in what order, and
 * how often a message comes when an editor is linked several times. Messages are gathered in a
 * list through record.
 */
#include "WPEditBoxLink.h"

#include <QBuffer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One reported call. The pointers are kept for comparing only and own nothing.
struct Message
{
    QObject *sender;
    TWPCustomRtfEdit *editBox;
    TWPEditBoxLinkMsg state;
};

void record(TWPEditBoxLinkCollection &links, QList<Message> &messages)
{
    // The list is captured by reference, so it has to live as long as reports can still arrive.
    links.OnUpdateState = [&messages](QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State) {
        messages.append({Sender, EditBox, State});
    };
}

QList<TWPEditBoxLinkMsg> states(const QList<Message> &messages)
{
    QList<TWPEditBoxLinkMsg> result;
    for (const Message &m : messages)
        result.append(m.state);
    return result;
}

} // namespace

class tst_WPEditBoxLink : public QObject
{
    Q_OBJECT

private slots:
    void linksAreAddedAndRemoved();
    void loadAndSaveAreReported();
    void focusIsReportedToEveryCollectionOnce();
    void assignCopiesTheLinks();
};

void tst_WPEditBoxLink::linksAreAddedAndRemoved()
{
    TWPEditBoxLinkCollection links;
    TWPRichText a, b;
    links.AddEditBox(&a);
    links.AddEditBox(&b);
    links.AddEditBox(&a);
    links.AddEditBox(nullptr);
    // Neither a repeated editor nor a null one is refused: a, b, a and null make four links.
    QCOMPARE(links.Count(), 4);
    links.RemoveEditBox(&a);
    // Removing an editor takes out both of its links, and the others keep their order.
    QCOMPARE(links.Count(), 2);
    QCOMPARE(links.Items(0)->EditBox(), &b);
    QCOMPARE(links.Items(1)->EditBox(), nullptr);
    {
        // The inner scope destroys the editor while it is still linked.
        TWPRichText gone;
        links.AddEditBox(&gone);
    }
    // A destroyed editor leaves an empty link behind.
    QCOMPARE(links.Count(), 3);
    QCOMPARE(links.Items(2)->EditBox(), nullptr);
}

void tst_WPEditBoxLink::loadAndSaveAreReported()
{
    TWPEditBoxLinkCollection links;
    QList<Message> messages;
    record(links, messages);
    TWPRichText edit;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QVERIFY(edit.SaveToStream(&buffer));
    QVERIFY(messages.isEmpty()); // not linked yet
    links.AddEditBox(&edit);
    QVERIFY(edit.SaveToStream(&buffer));
    // Both saves went into the same buffer, so reading has to go back to the start.
    buffer.seek(0);
    QVERIFY(edit.LoadFromStream(&buffer, QStringLiteral("RTF")));
    QCOMPARE(states(messages), (QList<TWPEditBoxLinkMsg>{wpBeforeSave, wpAfterSave, wpBeforeLoad, wpAfterLoad}));
    QCOMPARE(messages.first().sender, &links);
    QCOMPARE(messages.first().editBox, &edit);
}

void tst_WPEditBoxLink::focusIsReportedToEveryCollectionOnce()
{
    TWPEditBoxLinkCollection first, second, other;
    QList<Message> firstMessages, secondMessages, otherMessages;
    record(first, firstMessages);
    record(second, secondMessages);
    record(other, otherMessages);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The layout hands both widgets to the window, which deletes them.
    auto *edit = new TWPRichText;
    auto *line = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(line);
    first.AddEditBox(edit);
    // Linked twice on purpose: a change of focus must still give one message per collection.
    first.AddEditBox(edit);
    second.AddEditBox(edit);
    other.AddEditBox(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // The focus is parked elsewhere first, so that giving it to the editor is a real change.
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    // Showing the window may already have reported focus changes, and these must not count.
    firstMessages.clear();
    secondMessages.clear();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(states(firstMessages), QList<TWPEditBoxLinkMsg>{wpAfterGetFocus});
    QCOMPARE(states(secondMessages), QList<TWPEditBoxLinkMsg>{wpAfterGetFocus});
    QVERIFY(otherMessages.isEmpty());
}

void tst_WPEditBoxLink::assignCopiesTheLinks()
{
    TWPRichText a, b;
    TWPEditBoxLinkCollection source, target;
    source.AddEditBox(&a);
    source.AddEditBox(&b);
    // Starts with a link of its own, which Assign must replace: two links are expected afterwards,
    // not three.
    target.AddEditBox(&b);
    target.Assign(&source);
    QCOMPARE(target.Count(), 2);
    QCOMPARE(target.Items(0)->EditBox(), &a);
    QCOMPARE(target.Items(1)->EditBox(), &b);
}

QTEST_MAIN(tst_WPEditBoxLink)
#include "tst_WPEditBoxLink.moc"
