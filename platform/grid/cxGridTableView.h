#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QAbstractItemModel;
class QTableView;
class QToolButton;
class TcxCustomDataSource;
class TcxGridProviderModel;

// One column of a table view: caption and width; its values come from the
// data source by the column's item handle.
class TcxGridColumn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    explicit TcxGridColumn(QObject *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    int Width() const { return m_width; }
    void SetWidth(int width);
    // Position among the view's columns.
    int Index() const;

signals:
    void changed();

private:
    QString m_caption;
    int m_width = 64;
};

// Connects a table view's columns to a provider-mode data source.
class TcxGridDataController : public QObject
{
    Q_OBJECT

public:
    explicit TcxGridDataController(QObject *parent = nullptr);
    ~TcxGridDataController() override;

    TcxCustomDataSource *CustomDataSource() const { return m_dataSource; }
    // Binds the source (nullptr unbinds); the grid reads everything again.
    void SetCustomDataSource(TcxCustomDataSource *dataSource);

    int ItemCount() const { return int(m_items.size()); }
    // The column at an item index; nullptr outside the range.
    QObject *GetItem(int index) const;

    QAbstractItemModel *model() const;

private:
    friend class TcxGridTableView;
    void AddItem(QObject *item);
    void RemoveItem(QObject *item);

    QPointer<TcxCustomDataSource> m_dataSource;
    QList<QObject *> m_items;
    TcxGridProviderModel *m_model;
};

// A table of records with a navigator below it that offers Insert and Delete.
// Insert (also the Insert key) asks the data source for a new record; Delete
// (also Ctrl+Delete) asks "Delete record?" and deletes the focused record when
// the user answers Yes. Cells are edited in place.
class TcxGridTableView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DeletingConfirmation READ DeletingConfirmation WRITE SetDeletingConfirmation)

public:
    explicit TcxGridTableView(QWidget *parent = nullptr);
    ~TcxGridTableView() override;

    TcxGridDataController *DataController() const { return m_controller; }

    TcxGridColumn *CreateColumn(const QString &name);
    int ColumnCount() const { return int(m_columns.size()); }
    TcxGridColumn *Columns(int index) const { return m_columns.value(index); }

    int RecordCount() const;
    // The focused row; -1 when none.
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int index);

    bool DeletingConfirmation() const { return m_deletingConfirmation; }
    void SetDeletingConfirmation(bool value) { m_deletingConfirmation = value; }

    // The navigator's commands.
    void InsertRecord();
    void DeleteFocusedRecord();

    QTableView *table() const { return m_table; }
    QToolButton *insertButton() const { return m_insert; }
    QToolButton *deleteButton() const { return m_delete; }

private:
    void applyColumnWidths();
    void updateNavigator();

    TcxGridDataController *m_controller;
    QList<TcxGridColumn *> m_columns;
    QTableView *m_table;
    QToolButton *m_insert;
    QToolButton *m_delete;
    bool m_deletingConfirmation = true;
};

// The grid control: a frame around its table view.
class TcxGrid : public QFrame
{
    Q_OBJECT

public:
    explicit TcxGrid(QWidget *parent = nullptr);
};
