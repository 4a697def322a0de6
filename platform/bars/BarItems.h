#pragma once

// Bar items beyond buttons and combos: sub-menus, static labels, colour combos, items that
// hold a control of the form, and popup menus made of bar items.

#include "Bars.h"

#include <QColor>
#include <QPoint>

class QMenu;
class QWidgetAction;

// Links to items, in order, each optionally opening a group with a separator; shared by
// sub-items and popup menus, which both render into a QMenu.
class TBarItemLinks
{
public:
    TBarItemLink &AddItem(TBarItem *item, bool beginGroup = false);
    QList<TBarItemLink> ItemLinks() const { return FLinks; }
    // Any linked item shown (sub-items count when they have a shown item themselves).
    bool HasShownItems() const;
    // Fills the menu with the shown items; a separator only between shown items.
    void RenderInto(QMenu *menu) const;

private:
    QList<TBarItemLink> FLinks;
};

// An item that opens a menu of further items (a menu title on a menu bar, a sub-menu in a
// menu). A sub-item without a shown item is not shown.
class TBarSubItem : public TBarItem, public TBarItemLinks
{
    Q_OBJECT

public:
    explicit TBarSubItem(TBarManager *manager, const QString &name = QString());
    ~TBarSubItem() override;

    TBarItemLink &AddItem(TBarItem *item, bool beginGroup = false);
    QMenu *Menu() const { return FMenu; }
    // Fills the menu again from the links.
    void Rebuild();

protected:
    void UpdateAction() override;

private:
    QMenu *FMenu = nullptr;
};

// A text on a bar, e.g. a caption before a combo.
class TBarStatic : public TBarItem
{
    Q_OBJECT

public:
    explicit TBarStatic(TBarManager *manager, const QString &name = QString());

protected:
    void UpdateAction() override;

private:
    class LabelAction;
};

// A combo of colours: a choice of the standard colours and "automatic" (an invalid colour).
class TBarColorCombo : public TBarItem
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TBarColorCombo(TBarManager *manager, const QString &name = QString());

    QColor Color() const { return FColor; }
    // Shows a colour; raises no OnChange.
    void SetColor(const QColor &value);
    // The colour as text, for the commands that drive the combo by text: "#rrggbb", "Auto" for
    // automatic. SetText takes any colour name ("red", "#ff0000"); "Auto", an empty text or
    // one that names no colour show automatic. Raises no OnChange.
    QString Text() const;
    void SetText(const QString &value);
    // The colours offered, in order (the first, invalid, is "automatic").
    static QList<QColor> StandardColors();
    // What the user does: picks a colour. Updates the model and raises OnChange once.
    void UserSelect(const QColor &color);
    QList<QComboBox *> Editors() const;

signals:
    void OnChange(TBarColorCombo *sender);

protected:
    void UpdateAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *CreateEditor(QWidget *parent);
    void SyncEditors();

    QColor FColor;
    bool FSyncing = false;
    bool FStepping = false;
};

// An item that shows a control of the form on a bar. The control can stand in one place only.
class TBarControlContainerItem : public TBarItem
{
    Q_OBJECT

public:
    explicit TBarControlContainerItem(TBarManager *manager, const QString &name = QString());

    QWidget *Control() const { return FControl; }
    void SetControl(QWidget *control);

private:
    QPointer<QWidget> FControl;
};

// A context menu of bar items, shown at a screen position.
class TBarPopupMenu : public QObject, public TBarItemLinks
{
    Q_OBJECT

public:
    explicit TBarPopupMenu(TBarManager *manager, const QString &name = QString());
    ~TBarPopupMenu() override;

    TBarManager *BarManager() const { return FManager; }
    // Fills the menu with the shown items and opens it at (X, Y), screen coordinates.
    void Popup(int X, int Y);
    // The menu as shown last.
    QMenu *Menu() const { return FMenu; }
    QPoint PopupPoint() const { return FPopupPoint; }

signals:
    void OnPopup(TBarPopupMenu *sender);

private:
    QPointer<TBarManager> FManager;
    QPointer<QMenu> FMenu;
    QPoint FPopupPoint;
};
