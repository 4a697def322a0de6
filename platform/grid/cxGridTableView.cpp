/*
 * Shows the records of a data source in an editable table with Insert and Delete buttons below it.
 * The view creates the controller, the controller creates the Qt model, and the model passes reads
 * and edits on to the source bound at that moment. Binding a source, its dataChanged signal and a
 * changed column end in a model reset; the view answers modelReset by setting the column widths
 * again and enabling or disabling the buttons. A bound source also points back to its controller,
 * so unbinding clears both pointers.
 */
#include "cxGridTableView.h"

#include "cxCustomDataSource.h"
#include "SlotGuard.h"

#include <AccessiblePress.h>
#include <DefaultExceptionHandler.h>
#include <PlatformMessageBox.h>

#include <QAbstractTableModel>
#include <QAccessibleWidget>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The Qt model over a provider-mode data source: every question goes to the
// source, nothing is cached.
class TcxGridProviderModel : public QAbstractTableModel
{
public:
    explicit TcxGridProviderModel(TcxGridDataController *controller)
        : QAbstractTableModel(controller), m_controller(controller)
    {
    }

    void reload()
    {
        beginResetModel();
        // Cleared before endResetModel, because that call makes the views read again at once and a
        // new read error must be reportable by then.
        m_reportedReadError = false;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        TcxCustomDataSource *source = m_controller->CustomDataSource();
        if (parent.isValid() || !source)
            return 0;
        try {
            return source->GetRecordCount();
        } catch (...) {
            // A failing source looks empty to Qt, so no exception travels through the calling view
            // code.
            reportReadError();
            return 0;
        }
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        // One model column per controller item, so a column number here serves as item index in
        // GetItem and GetItemHandle alike.
        return parent.isValid() ? 0 : m_controller->ItemCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        TcxCustomDataSource *source = m_controller->CustomDataSource();
        if (!source || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        try {
            const TcxDataRecordHandle record = source->GetRecordHandle(index.row());
            return source->GetValue(record, source->GetItemHandle(index.column()));
        } catch (...) {
            reportReadError();
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TcxCustomDataSource *source = m_controller->CustomDataSource();
        if (!source || !index.isValid() || role != Qt::EditRole)
            return false;
        try {
            const TcxDataRecordHandle record = source->GetRecordHandle(index.row());
            source->SetValue(record, source->GetItemHandle(index.column()), value);
        } catch (...) {
            // The edit is refused; the user sees why once Qt is done committing.
            HandleExceptionLater();
            return false;
        }
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Every cell offers editing; a refusal by the source comes only later, when SetValue
        // throws in setData.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // A section without a column gives nullptr here and falls through to the base class, which
        // numbers sections from 1.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            if (auto *column = qobject_cast<TcxGridColumn *>(m_controller->GetItem(section)))
                return column->Caption();
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // A full reset even for a new caption or width: it is what brings applyColumnWidths to run. It
    // also drops the table's current cell.
    void columnsChanged() { reload(); }

private:
    // A value that cannot be read is reported once until the grid reloads, so
    // that painting does not raise a box for every cell.
    void reportReadError() const
    {
        if (m_reportedReadError)
            return;
        m_reportedReadError = true;
        HandleExceptionLater();
    }

    TcxGridDataController *m_controller;
    // Mutable because the const methods rowCount and data report through it.
    mutable bool m_reportedReadError = false;
};

namespace {

// A button of the navigator. Its commands may ask a modal question ("Delete record?"), so
// its accessible press does not click inside the call, which would keep the screen reader
// waiting until the question closes: the click runs once control is back in the event loop.
class TcxNavigatorButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;
};

class TcxNavigatorButtonAccessible : public AccessiblePressWidget<QAbstractButton, &QAbstractButton::click>
{
public:
    explicit TcxNavigatorButtonAccessible(TcxNavigatorButton *button)
        : AccessiblePressWidget(button, QAccessible::Button)
    {
        // Qt uses this signal to tell assistive tools which widgets the button controls, found
        // among the receivers of clicked.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    TcxNavigatorButton *button() const { return static_cast<TcxNavigatorButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; otherwise the label serves without its
        // mnemonic mark, so "&Delete" is read as "Delete".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

// Qt asks with class names from the object's meta-object chain, so the match depends on
// TcxNavigatorButton carrying Q_OBJECT. Returning nullptr leaves other widgets to the remaining
// factories.
QAccessibleInterface *navigatorButtonAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TcxNavigatorButton") && object && object->isWidgetType())
        return new TcxNavigatorButtonAccessible(static_cast<TcxNavigatorButton *>(object));
    return nullptr;
}

QToolButton *createNavigatorButton(QWidget *parent)
{
    // The static initialiser runs once, before the first button exists, so further grids do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(navigatorButtonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    return new TcxNavigatorButton(parent);
}

} // namespace

TcxGridColumn::TcxGridColumn(QObject *parent) : QObject(parent) {}

void TcxGridColumn::SetCaption(const QString &caption)
{
    m_caption = caption;
    emit changed();
}

void TcxGridColumn::SetWidth(int width)
{
    m_width = width;
    emit changed();
}

int TcxGridColumn::Index() const
{
    // Found by searching the parent view's list. A column that was not made by CreateColumn is
    // missing there and gets -1, even if its parent is a view.
    auto *view = qobject_cast<TcxGridTableView *>(parent());
    if (!view)
        return -1;
    for (int i = 0; i < view->ColumnCount(); ++i)
        if (view->Columns(i) == this)
            return i;
    return -1;
}

TcxGridDataController::TcxGridDataController(QObject *parent) : QObject(parent), m_model(new TcxGridProviderModel(this))
{
}

TcxGridDataController::~TcxGridDataController()
{
    // The source can outlive the controller and must not keep a pointer to it. The QPointer is
    // already null if the source went first.
    if (m_dataSource)
        m_dataSource->m_controller = nullptr;
}

void TcxGridDataController::SetCustomDataSource(TcxCustomDataSource *dataSource)
{
    if (m_dataSource == dataSource)
        return;
    if (m_dataSource) {
        disconnect(m_dataSource, nullptr, this, nullptr);
        m_dataSource->m_controller = nullptr;
    }
    m_dataSource = dataSource;
    if (dataSource) {
        // A source serves one controller at a time, so the former one lets go first. This has to
        // precede the assignment below: unbinding sets the source's m_controller to nullptr and
        // would otherwise wipe out the new link.
        if (dataSource->m_controller)
            dataSource->m_controller->SetCustomDataSource(nullptr);
        dataSource->m_controller = this;
        connect(dataSource, &TcxCustomDataSource::dataChanged, m_model, qn::guarded([this] { m_model->reload(); }));
    }
    // Comes last because the reset makes the view read through the new binding; with nullptr the
    // table becomes empty.
    m_model->reload();
}

QObject *TcxGridDataController::GetItem(int index) const
{
    return m_items.value(index);
}

QAbstractItemModel *TcxGridDataController::model() const
{
    return m_model;
}

void TcxGridDataController::AddItem(QObject *item)
{
    m_items.append(item);
    m_model->columnsChanged();
}

void TcxGridDataController::RemoveItem(QObject *item)
{
    // An item that is no longer listed causes no reset.
    if (m_items.removeOne(item))
        m_model->columnsChanged();
}

TcxGridTableView::TcxGridTableView(QWidget *parent)
    : QWidget(parent), m_controller(new TcxGridDataController(this)), m_table(new QTableView(this)),
      m_insert(createNavigatorButton(this)), m_delete(createNavigatorButton(this))
{
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setModel(m_controller->model());
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_table->verticalHeader()->hide();
    // Row height follows the font, for example 15 + 6 = 21 pixels. It is computed once, so a later
    // font change does not alter it.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setTabKeyNavigation(true);
    setFocusProxy(m_table);

    m_insert->setObjectName(QStringLiteral("navigatorInsert"));
    m_insert->setText(QStringLiteral("Insert"));
    m_insert->setToolTip(QStringLiteral("Insert"));
    m_insert->setAutoRaise(true);
    m_delete->setObjectName(QStringLiteral("navigatorDelete"));
    m_delete->setText(QStringLiteral("Delete"));
    m_delete->setToolTip(QStringLiteral("Delete"));
    m_delete->setAutoRaise(true);
    connect(m_insert, &QToolButton::clicked, this, qn::guarded(this, &TcxGridTableView::InsertRecord));
    connect(m_delete, &QToolButton::clicked, this, qn::guarded(this, &TcxGridTableView::DeleteFocusedRecord));

    auto *insertKey = new QAction(this);
    insertKey->setShortcut(QKeySequence(Qt::Key_Insert));
    // The key works while focus is in this view or a child of it. A window-wide shortcut would be
    // ambiguous with two grids in one window.
    insertKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QAction::triggered, this, qn::guarded(this, &TcxGridTableView::InsertRecord));
    addAction(insertKey);
    auto *deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    deleteKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QAction::triggered, this, qn::guarded(this, &TcxGridTableView::DeleteFocusedRecord));
    addAction(deleteKey);

    auto *navigator = new QHBoxLayout;
    navigator->setContentsMargins(2, 2, 2, 2);
    navigator->setSpacing(2);
    navigator->addWidget(m_insert);
    navigator->addWidget(m_delete);
    navigator->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addLayout(navigator);

    // Connected after setModel, so the table and its header have handled the reset before the
    // widths are applied to the new sections.
    connect(m_controller->model(), &QAbstractItemModel::modelReset, this, qn::guarded([this] {
        applyColumnWidths();
        updateNavigator();
    }));
    // No reset has reached the handler yet; with no source bound, this disables both buttons.
    updateNavigator();
}

TcxGridTableView::~TcxGridTableView()
{
    // Unbinding first means the resets caused by removing the columns find no source to read from.
    m_controller->SetCustomDataSource(nullptr);
    // The columns leave the controller as well: a view that is still shown asks the model
    // for its headers while it hides.
    for (TcxGridColumn *column : std::exchange(m_columns, {})) {
        // m_columns is already empty here, so those resets apply no widths. Disconnecting stops
        // delete from running the destroyed handler set up in CreateColumn. If the columns were
        // left to the QWidget destructor, that handler would run after m_columns is gone.
        disconnect(column, nullptr, this, nullptr);
        m_controller->RemoveItem(column);
        delete column;
    }
}

TcxGridColumn *TcxGridTableView::CreateColumn(const QString &name)
{
    auto *column = new TcxGridColumn(this);
    column->setObjectName(name);
    // Must precede AddItem, whose reset calls applyColumnWidths: the new column has to be in the
    // list to get its width, 64 by default.
    m_columns.append(column);
    connect(column, &TcxGridColumn::changed, this, qn::guarded([this] { m_controller->m_model->columnsChanged(); }));
    // Covers a column deleted from outside the view. Only its address is still usable, for
    // comparison. It leaves m_columns first, because the reset in RemoveItem reads Width() from
    // every column listed there.
    connect(column, &QObject::destroyed, this, qn::guarded([this, column] {
        m_columns.removeOne(column);
        m_controller->RemoveItem(column);
    }));
    m_controller->AddItem(column);
    return column;
}

int TcxGridTableView::RecordCount() const
{
    // Going through the model makes an unbound or failing source count as 0 records instead of
    // throwing.
    return m_controller->model()->rowCount();
}

int TcxGridTableView::FocusedRecordIndex() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TcxGridTableView::SetFocusedRecordIndex(int index)
{
    // Keeps the current column; without a current cell that is -1, which becomes 0.
    const int column = qMax(0, m_table->currentIndex().column());
    m_table->setCurrentIndex(m_controller->model()->index(index, column));
}

void TcxGridTableView::InsertRecord()
{
    TcxCustomDataSource *source = m_controller->CustomDataSource();
    if (!source)
        return;
    const int focused = FocusedRecordIndex();
    const TcxDataRecordHandle before = focused >= 0 ? source->GetRecordHandle(focused) : nullptr;
    // The model is not reloaded here, nor after a deletion: new rows and button states appear when
    // the source emits dataChanged.
    const TcxDataRecordHandle created = source->InsertRecord(before);
    if (!created)
        return;
    // The source decides where the record goes, so it is looked up by handle. Searching from the
    // end finds an appended record at the first step.
    for (int row = RecordCount() - 1; row >= 0; --row) {
        if (source->GetRecordHandle(row) == created) {
            m_table->setCurrentIndex(m_controller->model()->index(row, 0));
            m_table->scrollTo(m_table->currentIndex());
            break;
        }
    }
    m_table->setFocus(Qt::OtherFocusReason);
}

void TcxGridTableView::DeleteFocusedRecord()
{
    TcxCustomDataSource *source = m_controller->CustomDataSource();
    const int focused = FocusedRecordIndex();
    if (!source || focused < 0)
        return;
    // With confirmation off the question is skipped. Any answer but Yes, including closing the
    // box, keeps the record.
    if (m_deletingConfirmation &&
        ShowPlatformMessageDialog(QStringLiteral("Delete record?"), mtConfirmation, mbYes | mbNo, 0, window()) != mrYes)
        return;
    // An open editor goes before the record does, since the same row may then belong to the next
    // record.
    m_table->closePersistentEditor(m_table->currentIndex());
    source->DeleteRecord(source->GetRecordHandle(focused));
    // Focus stays on the same row number, now the following record, or moves up at the end:
    // deleting row 4 of 5 leaves 4 records, and qMin(4, 3) gives row 3. An empty table gets no
    // focus.
    const int count = RecordCount();
    if (count > 0)
        SetFocusedRecordIndex(qMin(focused, count - 1));
}

void TcxGridTableView::applyColumnWidths()
{
    // Position i means the same column here and in the controller, as both lists are appended to
    // and removed from together. A width dragged by the user is not stored in the column, so the
    // next reset undoes it.
    for (int i = 0; i < m_columns.size(); ++i)
        m_table->setColumnWidth(i, m_columns.at(i)->Width());
}

void TcxGridTableView::updateNavigator()
{
    const bool bound = m_controller->CustomDataSource() != nullptr;
    m_insert->setEnabled(bound);
    // Records are counted only when a source is bound.
    m_delete->setEnabled(bound && RecordCount() > 0);
}

TcxGrid::TcxGrid(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

#include "cxGridTableView.moc"
