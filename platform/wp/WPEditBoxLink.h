// Links between editors and the objects that follow them: a collection of links, each naming
// one editor. An editor tells every collection in which it is linked when it is cleared,
// loaded, saved or gets the focus.
#pragma once

#include "PlatformCollection.h"
#include "WPRichText.h"

#include <QPointer>

#include <functional>

class TWPEditBoxLink : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(TWPCustomRtfEdit *EditBox READ EditBox WRITE SetEditBox)

public:
    Q_INVOKABLE TWPEditBoxLink() = default;

    // The linked editor; none when it was never set or has been destroyed.
    TWPCustomRtfEdit *EditBox() const { return m_editBox; }
    void SetEditBox(TWPCustomRtfEdit *editBox) { m_editBox = editBox; }

    void Assign(const QObject *source) override;

private:
    QPointer<TWPCustomRtfEdit> m_editBox;
};

using TWPEditBoxLinkUpdateState =
    std::function<void(QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State)>;

class TWPEditBoxLinkCollection : public TTypedCollection<TWPEditBoxLink>
{
    Q_OBJECT

public:
    explicit TWPEditBoxLinkCollection(QObject *owner = nullptr);
    ~TWPEditBoxLinkCollection() override;

    // Adds a link to `editBox` (none allowed) and returns it.
    TWPEditBoxLink *AddEditBox(TWPCustomRtfEdit *editBox);
    // Deletes every link to `editBox`.
    void RemoveEditBox(const TWPCustomRtfEdit *editBox);
    bool Contains(const TWPCustomRtfEdit *editBox) const;

    // Raised with the collection as Sender for each message of a linked editor.
    TWPEditBoxLinkUpdateState OnUpdateState;

    // Tells every collection that links `editBox` about `state`, once per collection.
    static void Notify(TWPCustomRtfEdit *editBox, TWPEditBoxLinkMsg state);
};
