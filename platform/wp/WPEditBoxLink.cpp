/*
 * Keeps a process-wide list of link collections and passes an editor's state messages to those
 * that link it. Collections enter the list when constructed and leave it when destroyed, and
 * Notify walks a copy of it.
 */
#include "WPEditBoxLink.h"

#include "ActionList.h"

#include <QPointer>

namespace {

QList<TWPEditBoxLinkCollection *> &allCollections()
{
    // Being local, the list is made at first use, whatever the order in which other static objects
    // are set up.
    static QList<TWPEditBoxLinkCollection *> collections;
    return collections;
}

} // namespace

void TWPEditBoxLink::Assign(const QObject *source)
{
    if (auto *link = qobject_cast<const TWPEditBoxLink *>(source)) {
        m_editBox = link->m_editBox;
        return;
    }
    TCollectionItem::Assign(source);
}

TWPEditBoxLinkCollection::TWPEditBoxLinkCollection(QObject *owner) : TTypedCollection<TWPEditBoxLink>(owner)
{
    allCollections().append(this);
}

TWPEditBoxLinkCollection::~TWPEditBoxLinkCollection()
{
    allCollections().removeAll(this);
}

TWPEditBoxLink *TWPEditBoxLinkCollection::AddEditBox(TWPCustomRtfEdit *editBox)
{
    TWPEditBoxLink *link = Add();
    link->SetEditBox(editBox);
    return link;
}

// Null deletes the links that name no editor, including those whose editor has been destroyed.
void TWPEditBoxLinkCollection::RemoveEditBox(const TWPCustomRtfEdit *editBox)
{
    // Walking backwards keeps the indexes still to be visited valid after a deletion.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->EditBox() == editBox)
            Delete(i);
}

bool TWPEditBoxLinkCollection::Contains(const TWPCustomRtfEdit *editBox) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->EditBox() == editBox)
            return true;
    return false;
}

void TWPEditBoxLinkCollection::Notify(TWPCustomRtfEdit *editBox, TWPEditBoxLinkMsg state)
{
    if (!editBox)
        return;
    // A handler may free collections or the editor: walk a guarded copy.
    QList<QPointer<TWPEditBoxLinkCollection>> collections;
    for (TWPEditBoxLinkCollection *collection : std::as_const(allCollections()))
        collections.append(collection);
    QPointer<TWPCustomRtfEdit> guard(editBox);
    for (const auto &collection : std::as_const(collections)) {
        if (!guard)
            return;
        // Contains is asked right before the call, so a link removed by an earlier handler no
        // longer counts, and two links to one editor still give one call.
        if (collection && collection->OnUpdateState && collection->Contains(editBox))
            collection->OnUpdateState(collection, editBox, state);
    }
}

TActionList *TWPCustomRtfEdit::ActionList() const
{
    return qobject_cast<TActionList *>(m_actionList.data());
}

void TWPCustomRtfEdit::SetActionList(TActionList *list)
{
    m_actionList = list;
}

void TWPCustomRtfEdit::NotifyEditBoxLinks(TWPEditBoxLinkMsg state)
{
    TWPEditBoxLinkCollection::Notify(this, state);
}
