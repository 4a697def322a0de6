// Actions and the lists that hold them. An action carries the caption, hint, image, checked,
// enabled and visible state that menus and tool bars bound to it show, and runs its execute
// handler when triggered. Update handlers run when the application falls idle after input,
// and right before a menu or tool bar shows, so the state they set is current when seen.
#pragma once

#include "ImageList.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class TActionList;

class TAction : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    // The action joins `list` (its owner) when one is given.
    explicit TAction(TActionList *list = nullptr);
    ~TAction() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    QString Category() const { return m_category; }
    void SetCategory(const QString &category) { m_category = category; }
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    // The hint shows as tool tip and status tip.
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    // Index into the list's Images; -1 for none.
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    bool Checked() const { return isChecked(); }
    // A checked state makes the action checkable, so bound items show it.
    void SetChecked(bool checked);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }

    TActionList *ActionList() const { return m_list; }
    void SetActionList(TActionList *list);

    // Runs on trigger with the action as Sender.
    std::function<void(QObject *Sender)> OnExecute;
    // Runs at update time with the action as Sender.
    std::function<void(QObject *Sender)> OnUpdate;

    // Runs the execute handler (the list's handler first, as for updates); True when one ran.
    virtual bool Execute();
    // Runs the update handlers: the list's OnUpdate, then, unless that handled it, the
    // action's own; True when one ran.
    virtual bool Update();

    // Sets the icon from the list's images.
    void refreshImage();

private:
    friend class TActionList;
    int m_tag = 0;
    QString m_category;
    QString m_hint;
    int m_imageIndex = -1;
    QPointer<TActionList> m_list;
};

class TActionList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qn::ImageList *Images READ Images WRITE SetImages)

public:
    explicit TActionList(QObject *owner = nullptr);
    ~TActionList() override;

    qn::ImageList *Images() const { return m_images; }
    void SetImages(qn::ImageList *images);

    int ActionCount() const { return int(m_actions.size()); }
    TAction *Actions(int index) const { return m_actions.value(index); }
    QList<TAction *> actions() const { return m_actions; }
    // The action named `name`, nullptr when none.
    TAction *FindAction(const QString &name) const;

    // The list-wide update handler: Sender is the action; Handled := True stops the action's
    // own handler.
    std::function<void(QObject *Sender, bool &Handled)> OnUpdate;
    // The list-wide execute handler, asked before the action's own.
    std::function<void(QObject *Sender, bool &Handled)> OnExecute;

    // Runs the update handlers of every action of this list.
    void UpdateActions();
    // Runs the update of every list now (what idle time and menus showing do).
    static void UpdateAllLists();

private:
    friend class TAction;
    void addAction(TAction *action);
    void removeAction(TAction *action);
    void imagesChanged();

    QList<TAction *> m_actions;
    QPointer<qn::ImageList> m_images;
    QMetaObject::Connection m_imagesConnection;
};
