/*
 * A push button drawn by its own painter that also serves as a menu entry, a guided-tour target
 * and an object reached through reference-counted interfaces. Mouse, keyboard, accelerator and
 * menu execution without a popup end in Click, which takes the focus, notifies tour and callback,
 * runs the linked action or the handlers and then drops the popup. Changes of caption, visibility
 * and enabled state go to the attached menu control and the listeners. Sizing waits for the end of
 * loading and then runs through AdjustBounds. The reference count frees the button only after
 * UserRelease; until then its Qt owner does.
 */
#include "_QNButton.h"

#include "_dmGlobalRessourcesDataModules.h"
#include "_InterfaceData.h"
#include "_PluginComponentDef.h"
#include "_QNDPIScaling.h"
#include "_QNPopupMenu.h"
#include "_UniqueComponentHelper.h"
#include "AccessiblePress.h"
#include "ComponentState.h"
#include "ImageList.h"
#include "LookAndFeel.h"
#include "SlotGuard.h"

#include <DefaultExceptionHandler.h>

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QShortcutEvent>

namespace {

// Numbers the buttons in the order of their creation; clickByAccelerator uses it to choose between
// buttons that share a letter.
quint64 s_nextSerial = 1;

// The caption as read aloud: accelerator marks dropped, "&&" read as "&".
QString withoutAccelerator(const QString &caption)
{
    // "&Save && Close" becomes "Save & Close"; a single mark at the very end is dropped too.
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    return text;
}

// What screen readers and outside-in drivers see of the button: a push button named by its
// caption without the accelerator mark, with its focus, pressed and disabled states, whose
// press action clicks it once control is back in the event loop.
class TQNButtonAccessible : public AccessiblePressWidget<TQNButton, &TQNButton::Click>
{
public:
    explicit TQNButtonAccessible(TQNButton *button) : AccessiblePressWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    TQNButton *button() const { return static_cast<TQNButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // A name set on the widget wins; the caption is the fallback.
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = withoutAccelerator(button()->Caption());
            return name;
        }
        case QAccessible::Accelerator: {
            const QChar key = button()->Accelerator();
            return key.isNull() ? QString() : QStringLiteral("Alt+") + key;
        }
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->IsPressed();
        s.hotTracked = button()->IsMouseOver();
        return s;
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction()) {
            // Space and Return match keyPressEvent, and the Alt key matches the shortcut that
            // updateAccelerator grabs.
            QStringList keys{QStringLiteral("Space"), QStringLiteral("Return")};
            const QChar key = button()->Accelerator();
            if (!key.isNull())
                keys << QStringLiteral("Alt+") + key;
            return keys;
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

QAccessibleInterface *buttonAccessibleFactory(const QString &className, QObject *object)
{
    // Qt asks with the class name and then with those of the base classes, so derived buttons
    // arrive here as well. Null lets Qt go on to other factories.
    if (className == QLatin1String("TQNButton") && object && object->isWidgetType())
        return new TQNButtonAccessible(static_cast<TQNButton *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    // The static initialiser runs once however many buttons are made, so the factory is not
    // registered repeatedly.
    static const bool installed = [] {
        QAccessible::installFactory(buttonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

TQNButton::TQNButton(QWidget *parent) : QWidget(parent)
{
    installAccessibleFactory();
    m_creationSerial = s_nextSerial++;
    m_uniqueComponentHelper = new TUniqueComponentHelper(this);
    // A guided-tour action only for owners that offer the tour host.
    if (parent && !qn::isDesigning(parent) && QueryObject<IPluginComponentOwner>(parent)) {
        m_guideWalkAction = new TQNButtonGuideWalkAction(this);
        // Looks up the button's handler at the time of the call, so OnGetFunctionIdent may be
        // assigned after construction.
        m_guideWalkAction->OnGetFunctionIdent = [this](QObject *, qint32 AIndex, QString &AIdent) {
            if (OnGetFunctionIdent)
                OnGetFunctionIdent(this, AIndex, AIdent);
        };
    }
    m_color = QColor(0xD5, 0xD0, 0xC8);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_buttonPainter = std::make_unique<TQNCustomButtonPainter>();
    m_buttonPainter->Glyph()->OnChange = nullptr;
    connect(m_buttonPainter->LookAndFeel(), &qn::LookAndFeel::changed, this, qOverload<>(&QWidget::update));
    resize(ScaleToScreenDPI(this, 75), ScaleToScreenDPI(this, 25));
    // Built by a loading form, the button loads with it; made in code, it is loaded now.
    if (!qn::whenLoaded(this, [this] { Loaded(); }))
        Loaded();
}

TQNButton::~TQNButton()
{
    // Whatever the lifetime (owner or reference count), nothing below frees the button again.
    m_destroying = true;
    // Runs while the painter, the listener list and the interfaces still exist, because the menu
    // control and the listeners may call back into the button.
    beforeDestruction();
    // The field is emptied before the call, so a callback that comes back to the button finds none
    // and is told once. After UserRelease it is already empty. The local reference keeps the
    // receiver alive meanwhile.
    if (m_userButtonCallBack) {
        const IPtr<IUserButtonCallBack> callBack = m_userButtonCallBack;
        m_userButtonCallBack = IPtr<IUserButtonCallBack>();
        callBack->UserButtonNotify(static_cast<IQNUserButton *>(this), false);
    }
    // The link goes before the painter: its change handler runs ButtonChanged, which uses the
    // painter.
    delete m_imageChangeLink;
    m_imageChangeLink = nullptr;
    m_menuList.reset();
    m_buttonPainter.reset();
}

void TQNButton::beforeDestruction()
{
    if (m_menuControl) {
        const IPtr<IQNMenuControl> control = m_menuControl;
        m_menuControl = IPtr<IQNMenuControl>();
        control->SubMenusChanged(false);
    }
    NotifyMenuListeners(qnControlDestroyed);
}

// -- interfaces ------------------------------------------------------------------------------

bool TQNButton::QueryInterface(const QUuid &iid, IInterface *&obj)
{
    return answerInterface(iid, obj);
}

int TQNButton::AddRef()
{
    return ++m_refCount;
}

int TQNButton::Release()
{
    // The new count is kept in a local because the object may be gone when it is returned.
    // Reaching 0 deletes the button only after UserRelease, and not while the destructor is
    // already running, where dropped references would otherwise free it twice.
    const int count = --m_refCount;
    if (count == 0 && m_useInterfaceRefConting && !m_destroying) {
        m_destroying = true;
        delete this;
    }
    return count;
}

// Shared by QueryInterface and by a child that asks its owner. obj is null whenever the answer is
// false; the casts pick one base, since the button inherits several interfaces.
bool TQNButton::answerInterface(const QUuid &iid, IInterface *&obj)
{
    obj = nullptr;
    if (iid == IQNMenu::iid())
        return answerWith(static_cast<IQNMenu *>(this), obj);
    if (iid == IQNUserButton::iid())
        return answerWith(static_cast<IQNUserButton *>(this), obj);
    // Answered by the helper object, so this pointer is not the button's own.
    if (iid == IUniqueComponent::iid())
        return m_uniqueComponentHelper->answerInterface(iid, obj);
    if (iid == IPluginComponentOwner::iid()) {
        // Answered by the owner, when it offers the interface.
        auto *owner = dynamic_cast<InterfaceAnswerer *>(parent());
        return owner && owner->answerInterface(iid, obj);
    }
    if (iid == IQNComponentPrinterOptions::iid())
        return answerWith(static_cast<IQNComponentPrinterOptions *>(this), obj);
    // The three ids get one and the same pointer.
    if (iid == IQNMenuActionControlIcon::iid() || iid == IQNMenuActionControl::iid() ||
        iid == IQNMenuCustomControl::iid())
        return answerWith(static_cast<IQNMenuActionControlIcon *>(this), obj);
    // Goes through IQNMenu, so that repeated queries for the base interface give the same pointer
    // and can be compared.
    if (iid == IInterface::iid())
        return answerWith(static_cast<IQNMenu *>(this), obj);
    return false;
}

IPtr<IQNSubMenus> TQNButton::GetSubMenus()
{
    if (TQNPopupMenu *popup = GetClickPopUp())
        return IPtr<IQNSubMenus>(static_cast<IQNSubMenus *>(popup));
    return {};
}

IPtr<IStringData> TQNButton::GetCaption()
{
    return NewStringData(Caption());
}

bool TQNButton::HasDropDown()
{
    return GetClickPopUp() != nullptr;
}

QIcon TQNButton::GetIcon(qint32)
{
    // The argument plays no part; without a list or with a negative index the icon is empty.
    qn::ImageList *list = GetImageList();
    if (list && GetImageIndex() >= 0)
        return list->icon(GetImageIndex());
    return QIcon();
}

qint32 TQNButton::GetGlobalImageIndex()
{
    // An index is given only when the list is the global one, as found in SetImageList; -1 tells
    // the caller to use GetIcon's picture or none.
    return m_useGlobalRessourceIcons ? GetImageIndex() : -1;
}

IPtr<IStringData> TQNButton::GetHint()
{
    return NewStringData(toolTip());
}

void TQNButton::UserSetHint(const QString &AValue)
{
    // The hint field only: nothing repainted, nothing pushed.
    setToolTip(AValue);
}

void TQNButton::SetMenuControl(IQNMenuControl *AControl)
{
    // The old control is let go before the new one is stored, so a call back from SubMenusChanged
    // does not meet it in the field. The new one then receives the complete state.
    if (m_menuControl) {
        const IPtr<IQNMenuControl> old = m_menuControl;
        m_menuControl = IPtr<IQNMenuControl>();
        old->SubMenusChanged(false);
    }
    m_menuControl = IPtr<IQNMenuControl>(AControl);
    UpdateMenuControl();
}

void TQNButton::UpdateMenuControl()
{
    if (!m_menuControl)
        return;
    // The local reference keeps the control alive even if one of the calls below detaches it. The
    // strings are temporaries that last until the end of their statement unless the receiver holds
    // them.
    const IPtr<IQNMenuControl> control = m_menuControl;
    control->SetCaption(NewStringData(Caption()).get());
    control->SetEnabled(isEnabled());
    control->SetVisible(UserGetVisible());
    control->SetChecked(false);
    control->SetHelpContext(m_helpContext);
    control->SetHint(NewStringData(toolTip()).get());
    control->SetGroupIndex(0);
}

void TQNButton::NotifyMenuListeners(quint8 Kind)
{
    if (!m_menuList)
        return;
    // A snapshot, from the last listener to the first.
    const QList<IPtr<IInterface>> listeners = *m_menuList;
    // A listener may remove itself or others during the call: the snapshot keeps indexes and
    // objects valid, so one removed meanwhile can still be called this once.
    for (qsizetype i = listeners.size() - 1; i >= 0; --i) {
        if (const IPtr<IQNMenuActionControlListener> listener = Supports<IQNMenuActionControlListener>(listeners.at(i)))
            listener->ControlChanged(static_cast<IQNMenuActionControlIcon *>(this), Kind);
    }
}

void TQNButton::MenuExecute(qint32)
{
    TQNPopupMenu *popup = GetClickPopUp();
    // With a popup and a menu control, executing the entry refreshes the submenus instead of
    // clicking. The control is told only if the popup's change counter has moved since the last
    // time.
    if (popup && m_menuControl) {
        popup->InvalidateMenu();
        if (popup->LastChangedCounter() != m_lastChangedCounter) {
            m_menuControl->SubMenusChanged(true);
            m_lastChangedCounter = popup->LastChangedCounter();
        }
        return;
    }
    Click();
}

void TQNButton::ActionExecute(qint32)
{
    if (TQNPopupMenu *popup = GetClickPopUp()) {
        popup->InvalidateMenu();
        // Keeps a counter apart from the one in MenuExecute, so that a change reported to the menu
        // control is still reported to the listeners.
        if (popup->LastChangedCounter() != m_lastClickPopUpChangeCounter) {
            NotifyMenuListeners(qnControlSubMenusChanged);
            m_lastClickPopUpChangeCounter = popup->LastChangedCounter();
        }
        return;
    }
    Click();
}

bool TQNButton::ActionGetVisible()
{
    return UserGetVisible() && m_menusVisible;
}

void TQNButton::SetMenusVisible(bool AValue)
{
    // Requests through the interface count only while the automatic mode is on; WriteMenusVisible
    // sets the value regardless of it.
    if (m_autoMenuVisible)
        WriteMenusVisible(AValue);
}

void TQNButton::WriteMenusVisible(bool value)
{
    // An unchanged value ends here, so the listeners are not notified for nothing.
    if (value == m_menusVisible)
        return;
    m_menusVisible = value;
    NotifyMenuListeners(qnControlPropertyChanged);
}

qint32 TQNButton::AddListener(IInterface *AListener)
{
    if (!m_menuList)
        m_menuList = std::make_unique<QList<IPtr<IInterface>>>();
    // The returned index holds until an earlier entry is removed, which is why RemoveListener
    // searches by pointer. A listener added twice is called twice and has to be removed twice.
    m_menuList->append(IPtr<IInterface>(AListener));
    return qint32(m_menuList->size() - 1);
}

void TQNButton::RemoveListener(IInterface *AListener)
{
    if (!m_menuList)
        return;
    for (qsizetype i = 0; i < m_menuList->size(); ++i) {
        if (m_menuList->at(i).get() == AListener) {
            m_menuList->removeAt(i);
            return;
        }
    }
}

void TQNButton::UserRelease()
{
    // From here on the last Release deletes the button. The flag is set before the callback, which
    // may drop that last reference, so no member may be touched after the call.
    m_useInterfaceRefConting = true;
    if (m_userButtonCallBack) {
        const IPtr<IUserButtonCallBack> callBack = m_userButtonCallBack;
        m_userButtonCallBack = IPtr<IUserButtonCallBack>();
        callBack->UserButtonNotify(static_cast<IQNUserButton *>(this), false);
    }
}

void TQNButton::SetColor(const QColor &color)
{
    m_color = color;
    m_parentColor = false;
    update();
}

void TQNButton::SetAlign(int value)
{
    m_align = value;
    AdjustBounds();
}

void TQNButton::SetAutoSize(bool value)
{
    m_autoSize = value;
    // Switching the automatic size off leaves the button at its present size.
    if (value)
        AdjustBounds();
}

void TQNButton::SetIconLeft(bool value)
{
    m_iconLeft = value;
    update();
}

void TQNButton::SetImageList(qn::ImageList *value)
{
    // The old list reaches the button no more, neither by its changes nor by its removal.
    disconnect(m_imageListRemoval);
    delete m_imageChangeLink;
    m_imageChangeLink = nullptr;
    m_imageList = value;
    if (value) {
        // Decides whether GetGlobalImageIndex gives out the image index for this list.
        m_useGlobalRessourceIcons = dmGlobalRessourcesDataModules()->GetIsGlobalImageList(value);
        m_imageChangeLink = new qn::ImageChangeLink(this);
        m_imageChangeLink->onChange = [this](qn::ImageChangeLink *) { ButtonChanged(); };
        m_imageChangeLink->setImages(value);
        // The list's removal clears the property.
        m_imageListRemoval = connect(value, &QObject::destroyed, this, qn::guarded([this] {
            delete m_imageChangeLink;
            m_imageChangeLink = nullptr;
            ButtonChanged();
        }));
    }
    ButtonChanged();
}

void TQNButton::SetToolbarAlign(int value)
{
    m_toolbarAlign = value;
    AdjustBounds();
}

void TQNButton::SetToolbarPos(int value)
{
    if (value == m_toolbarPos)
        return;
    m_toolbarPos = value;
    AdjustBounds();
}

void TQNButton::UnRegisterGuideWalkAction()
{
    if (m_guideWalkAction)
        m_guideWalkAction->UnRegisterAction();
}

void TQNButton::SetImageIndex(int value)
{
    m_imageIndex = value;
    ButtonChanged();
}

void TQNButton::SetShowBoarder(bool value)
{
    m_showBoarder = value;
    update();
}

QString TQNButton::Caption() const
{
    // A click popup lends the button its caption; the own one stays stored and shows again when
    // there is no popup.
    if (TQNPopupMenu *popup = GetClickPopUp())
        return popup->Caption();
    return m_caption;
}

void TQNButton::SetCaption(const QString &caption)
{
    // The field comes first, because everything after it reads the caption anew: the accelerator,
    // the measuring, the menus and the screen reader.
    m_caption = caption;
    updateAccelerator();
    ButtonChanged();
    UpdateMenuControl();
    NotifyMenuListeners(qnControlPropertyChanged);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TQNButton::SetClickPopUp(TQNPopupMenu *value)
{
    if (m_clickPopUp)
        disconnect(m_clickPopUp, &QObject::destroyed, this, nullptr);
    m_clickPopUp = value;
    if (value)
        connect(value, &QObject::destroyed, this, qn::guarded([this] { update(); }));
    // Forgets the old popup's counter, so that the next MenuExecute compares the new popup against
    // -1 and reports its submenus.
    m_lastChangedCounter = -1;
    update();
}

QString TQNButton::UniqueIdent() const
{
    return m_uniqueComponentHelper->UniqueIdent();
}

void TQNButton::SetUniqueIdent(const QString &value)
{
    m_uniqueComponentHelper->SetUniqueIdent(value);
}

QString TQNButton::GetDisplayCaption() const
{
    return m_showCaption ? Caption() : QString();
}

bool TQNButton::CanFocus() const
{
    if (focusPolicy() == Qt::NoFocus || !isEnabled())
        return false;
    // One hidden or disabled ancestor rules the focus out. The walk ends at the window, since what
    // lies above it does not matter to the focus inside.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (!w->isVisible() || !w->isEnabled())
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

bool TQNButton::IsMouseOver() const
{
    // The flag follows the enter and leave events. The cursor position is checked as well, which
    // matters while a held mouse button keeps sending moves from outside.
    return m_mouseInControl && rect().contains(mapFromGlobal(QCursor::pos())) && !qn::isDesigning(this);
}

QChar TQNButton::Accelerator() const
{
    const QString caption = Caption();
    // The loop stops one short of the end, so a trailing mark has no letter to give. In "Save &&
    // E&xit" the pair is skipped and the result is "X"; upper case makes letters comparable.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

void TQNButton::Click()
{
    // 1. The focus first: a control with a pending edit finishes before the handlers run.
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    // 2. The guided tour hears of the click.
    if (m_guideWalkAction)
        m_guideWalkAction->FunctionNotification(0, fnExecutet);
    // 3. An outside user-button manager hears of the click.
    QPointer<TQNButton> self(this);
    // True reports a click; the calls with false report that the button is being given up. The
    // receiver may delete the button, hence the check that follows.
    if (m_userButtonCallBack)
        m_userButtonCallBack->UserButtonNotify(static_cast<IQNUserButton *>(this), true);
    if (!self)
        return;
    // 4. The click handlers. The button is read again afterwards, so they must not free it.
    try {
        // The linked action runs unless the button has a click handler of its own.
        if (QAction *action = Action(); action && !isSignalConnected(QMetaMethod::fromSignal(&TQNButton::clicked)))
            action->trigger();
        else
            emit clicked();
    } catch (...) {
        // An exception from a handler ends here instead of passing into Qt's event loop, and the
        // popup below still opens.
        HandleException();
    }
    if (!self)
        return;
    // 5. The click popup drops down once the handlers have returned.
    if (TQNPopupMenu *popup = GetClickPopUp())
        PopupClickPopUp(popup);
}

void TQNButton::PopupClickPopUp(TQNPopupMenu *APopup)
{
    // The lower left corner in screen coordinates, so the menu hangs directly under the button.
    const QPoint corner = mapToGlobal(QPoint(0, height()));
    APopup->Popup(corner.x(), corner.y());
}

void TQNButton::Loaded()
{
    // The flag makes this run once. It is cleared before AdjustBounds, which does nothing while it
    // is set.
    if (!m_loading)
        return;
    m_loading = false;
    m_uniqueComponentHelper->ApplyDesignTimeRule();
    AdjustBounds();
}

void TQNButton::AdjustBounds()
{
    if (m_loading)
        return;
    // The rectangle goes in as the present geometry and comes back as the wanted one; a false
    // result means there is nothing to apply.
    m_calculatedBoundsRect = geometry();
    if (!m_buttonPainter->Calcualte(this, m_autoSize, &font(), GetDisplayCaption(), GetImageList(), m_anchors,
            m_calculatedBoundsRect, TAlign(m_align)))
        return;
    // Marks the resize as the button's own, so that resizeEvent does not put it back. The flag is
    // cleared on an exception too, or every later foreign size would be let through.
    m_inSize = true;
    try {
        setGeometry(m_calculatedBoundsRect);
    } catch (...) {
        m_inSize = false;
        throw;
    }
    m_inSize = false;
}

// Without automatic size any size is accepted. With it, a foreign request is refused, and the
// button's own request is answered with the calculated size in both arguments.
bool TQNButton::CanResize(int &NewWidth, int &NewHeight) const
{
    if (!m_autoSize)
        return true;
    if (!m_inSize)
        return false;
    NewWidth = m_calculatedBoundsRect.width();
    NewHeight = m_calculatedBoundsRect.height();
    return true;
}

void TQNButton::ButtonChanged()
{
    if (m_loading)
        return;
    // The glyph drops its images before measuring; measuring and painting are both handed the
    // current list again.
    m_buttonPainter->Glyph()->SetImages(nullptr);
    AdjustBounds();
    update();
}

QSize TQNButton::sizeHint() const
{
    // Measures as if the automatic size were on, without alignment and with the default anchors,
    // and changes nothing on the button. If the painter has no answer, the present size stands.
    QRect bounds(QPoint(0, 0), size());
    if (m_buttonPainter->Calcualte(
            this, true, &font(), GetDisplayCaption(), GetImageList(), DefaultAnchors, bounds, alNone))
        return bounds.size();
    return size();
}

void TQNButton::updateAccelerator()
{
    // The old shortcut is released first, otherwise the former letter would go on clicking the
    // button. An id of 0 means none; "&Save" grabs Alt+S.
    if (m_acceleratorId)
        releaseShortcut(m_acceleratorId);
    m_acceleratorId = 0;
    const QChar key = Accelerator();
    if (!key.isNull())
        m_acceleratorId = grabShortcut(QKeySequence(Qt::ALT | QKeySequence(QString(key))[0].key()));
}

void TQNButton::clickByAccelerator()
{
    // Buttons of one window that share the letter: the first created that can take the focus
    // gets the click, whichever of them Qt handed the key to.
    const QChar key = Accelerator();
    TQNButton *target = nullptr;
    // If buttons 4 and 7 both use "S", number 4 is clicked; if 4 is disabled or hidden, 7 is. When
    // none can take the focus, nothing happens.
    for (TQNButton *candidate : window()->findChildren<TQNButton *>()) {
        if (candidate->Accelerator() != key || !candidate->CanFocus())
            continue;
        if (!target || candidate->m_creationSerial < target->m_creationSerial)
            target = candidate;
    }
    if (target)
        target->Click();
}

bool TQNButton::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !m_windowSized) {
        // The caption can be measured once the window exists: size again, and the guided
        // tour learns of the button.
        m_windowSized = true;
        AdjustBounds();
        if (m_guideWalkAction)
            m_guideWalkAction->RegisterAction();
    }
    // These events report the button's own visibility even while its window is hidden, so the
    // menus follow at once.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        UpdateMenuControl();
        NotifyMenuListeners(qnControlPropertyChanged);
    }
    if (event->type() == QEvent::Shortcut) {
        auto *shortcut = static_cast<QShortcutEvent *>(event);
        // Other shortcut ids go on to QWidget.
        if (shortcut->shortcutId() == m_acceleratorId) {
            clickByAccelerator();
            return true;
        }
    }
    return QWidget::event(event);
}

void TQNButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont buttonFont = font();
    m_buttonPainter->Canvas()->setFontColor(palette().color(QPalette::ButtonText));
    // The pressed and hot looks appear only with m_drawMouse set, whatever the mouse state is.
    m_buttonPainter->PaintButton(this, &painter, &buttonFont, GetDisplayCaption(), m_showBoarder,
        m_mouseDown && m_drawMouse, IsMouseOver() && m_drawMouse, m_mouseOverBoarder, hasFocus(), isEnabled(), rect(),
        GetImageList(), GetImageIndex(), false, m_isToolButton);
    // The canvas outlives this local painter, so it must not keep a pointer to it.
    m_buttonPainter->Canvas()->setPainter(nullptr);
}

void TQNButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt cannot refuse a size; a size that the automatic size would not allow is put back.
    int w = width();
    int h = height();
    // With a calculated size of 90 x 25, a layout that sets 120 x 25 is undone here. A resize
    // event that arrives late for the button's own change finds the sizes equal and does nothing.
    // The flag keeps the inner resize from entering this branch again.
    if (!m_inSize && m_autoSize && m_calculatedBoundsRect.isValid() && !CanResize(w, h) &&
        size() != m_calculatedBoundsRect.size()) {
        m_inSize = true;
        resize(m_calculatedBoundsRect.size());
        m_inSize = false;
    }
}

void TQNButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_mouseDown = true;
        // QWidget's handler ignores the event, so accepting comes after it; otherwise the press
        // would travel on to the parent.
        event->accept();
    }
    update();
}

void TQNButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click raises OnDblClick and shows the pressed look; its
    // release does not click again.
    event->accept();
    m_mouseDown = true;
    m_doubleClickPress = true;
    update();
    emit OnDblClick();
}

void TQNButton::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // While a button is held, moves arrive from outside too, and the repaint brings the hot look
    // up to date.
    if (!qn::isDesigning(this))
        update();
}

void TQNButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Taken before the flags are reset. A double click thus gives press, click, second press
        // and a release without a click.
        const bool clicks = m_mouseDown && !m_doubleClickPress;
        m_mouseDown = false;
        m_doubleClickPress = false;
        update();
        // Releasing outside the button cancels the click. Click comes last because its handlers
        // may open other windows or free the button.
        if (clicks && rect().contains(event->position().toPoint()))
            Click();
        return;
    }
    update();
}

void TQNButton::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // The switch below works on the key as the handler leaves it: 0 consumes the event, while an
    // unhandled key is passed on with the original event.
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Click();
        return;
    case 0: event->accept(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void TQNButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseInControl = true;
    if (!qn::isDesigning(this))
        update();
}

void TQNButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseInControl = false;
    if (!qn::isDesigning(this))
        update();
}

void TQNButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TQNButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TQNButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also sent when a parent is enabled or disabled, so the menus follow that as well.
    if (event->type() == QEvent::EnabledChange) {
        UpdateMenuControl();
        NotifyMenuListeners(qnControlPropertyChanged);
    }
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    // A new font changes the measured caption, so the bounds are worked out again.
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

// -- action ------------------------------------------------------------------------------------

void TQNButton::SetAction(QAction *value)
{
    // Deleting the link ends its connections to the old action. With a null action the button
    // keeps the values it took over last.
    delete m_actionLink;
    m_actionLink = nullptr;
    if (!value)
        return;
    m_actionLink = new TQNButtonActionLink(this, value);
    ActionChange(value, false);
}

// Copies the action's state to the button. With CheckDefaults, a caption is replaced only if it is
// empty or equals the object name, and an image index only if it is -1; the other properties are
// taken over in both cases.
void TQNButton::ActionChange(QAction *Sender, bool CheckDefaults)
{
    setEnabled(Sender->isEnabled());
    // Without a parent, showing the button would open it as a window of its own.
    if (parentWidget())
        setVisible(Sender->isVisible());
    setToolTip(Sender->toolTip());
    if (!CheckDefaults || Caption().isEmpty() || Caption() == objectName())
        SetCaption(Sender->text());
    // The image index travels as a dynamic property of the action; an action without it counts as
    // -1, no image.
    const QVariant index = Sender->property("ImageIndex");
    if (!CheckDefaults || GetImageIndex() == -1)
        SetImageIndex(index.isValid() ? index.toInt() : -1);
}

TQNButtonActionLink::TQNButtonActionLink(TQNButton *client, QAction *action)
    : QObject(client), m_client(client), m_action(action), m_caption(action->text()), m_imageIndex(imageIndexOf(action))
{
    connect(action, &QAction::changed, this, qn::guarded(this, &TQNButtonActionLink::actionChanged));
    // SetAction deletes this link while its own slot is running, so nothing of the link may be
    // used after that call.
    connect(action, &QObject::destroyed, this, qn::guarded([this] { m_client->SetAction(nullptr); }));
}

int TQNButtonActionLink::imageIndexOf(const QAction *action)
{
    const QVariant index = action->property("ImageIndex");
    return index.isValid() ? index.toInt() : -1;
}

bool TQNButtonActionLink::IsCaptionLinked() const
{
    // Linked means that the button still shows the text last seen on the action. If the action
    // said "Save" and the button was changed to "Save all", later action texts no longer reach it.
    return m_action && m_client->Caption() == m_caption;
}

bool TQNButtonActionLink::IsImageIndexLinked() const
{
    return m_action && m_client->GetImageIndex() == m_imageIndex;
}

void TQNButtonActionLink::SetCaption(const QString &Value)
{
    if (IsCaptionLinked())
        m_client->SetCaption(Value);
}

void TQNButtonActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        m_client->SetImageIndex(Value);
}

void TQNButtonActionLink::actionChanged()
{
    // Qt tells after the change; the link compares with the values it saw before.
    const QString caption = m_action->text();
    const int imageIndex = imageIndexOf(m_action);
    // The setters compare the button with the stored old values, so those may be replaced only
    // after both calls.
    if (caption != m_caption)
        SetCaption(caption);
    if (imageIndex != m_imageIndex)
        SetImageIndex(imageIndex);
    m_caption = caption;
    m_imageIndex = imageIndex;
    // Unlike caption and image index, the enabled state and hint are copied without a link test,
    // overwriting what was set on the button itself.
    m_client->setEnabled(m_action->isEnabled());
    m_client->setToolTip(m_action->toolTip());
}

// -- guided tour -------------------------------------------------------------------------------

TQNButtonGuideWalkAction::TQNButtonGuideWalkAction(TQNButton *AOwner) : TCustomGuideWalkAction(AOwner) {}

TQNButton *TQNButtonGuideWalkAction::button() const
{
    // The constructor passes the button as parent, which is what makes this cast valid.
    return static_cast<TQNButton *>(parent());
}

QString TQNButtonGuideWalkAction::GetIdentifier()
{
    return GetComponentUniqueIdentPath(button());
}

QString TQNButtonGuideWalkAction::GetCaption()
{
    return button()->Caption();
}

QRect TQNButtonGuideWalkAction::GetFunctionRect(qint32)
{
    // While the button is represented by a menu control, the tour points at that control's place
    // on the screen instead of the button's.
    if (IQNMenuControl *control = button()->MenuControl())
        return control->GetScreenRect();
    return GetControlScreenRect(button());
}

void TQNButtonGuideWalkAction::GetFunctionCaption(qint32, QString &ACaption, QString &AHint)
{
    ACaption = button()->Caption();
    AHint = button()->toolTip();
}

QString TQNButtonGuideWalkAction::GetFunctionIdent(qint32)
{
    // The button offers one function, so the index plays no part; Click reports it as index 0.
    return QStringLiteral("0");
}

bool TQNButtonGuideWalkAction::IsFunctionAvailable(qint32)
{
    return IsControlAvailable(button());
}
