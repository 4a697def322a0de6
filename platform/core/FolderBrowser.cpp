/*
 * Lets the user pick an existing folder from a tree of the file system. The tree's current item is
 * the only record of the choice: selectedFolder reads it, setSelectedFolder moves it, and OK is
 * enabled only while it names a folder. SelectDirectory wraps this in one modal call.
 */
#include "FolderBrowser.h"

#include "SlotGuard.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TFolderBrowserDialog::TFolderBrowserDialog(const QString &instruction, QWidget *parent)
    : QDialog(parent), m_instruction(new QLabel(instruction, this)), m_tree(new QTreeView(this)),
      m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(QStringLiteral("Browse For Folder"));
    setSizeGripEnabled(true);
    resize(340, 400);

    m_instruction->setObjectName(QStringLiteral("instruction"));
    m_instruction->setWordWrap(true);
    m_instruction->setBuddy(m_tree);

    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());

    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Hides the model's other columns, leaving the name.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    // The parent of the root folder's index is the model's top, so the root folder, or each drive
    // on Windows, shows as an item that can be chosen.
    m_tree->setRootIndex(m_model->index(QDir::rootPath()).parent());
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after setModel, because the view gets a new selection model there.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        qn::guarded(this, &TFolderBrowserDialog::updateOkButton));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    updateOkButton();
}

QString TFolderBrowserDialog::instruction() const
{
    return m_instruction->text();
}

QString TFolderBrowserDialog::selectedFolder() const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return {};
    const QFileInfo info(m_model->filePath(current));
    // Asks the file system again, so a folder deleted since it was listed gives an empty result.
    return info.isDir() ? info.absoluteFilePath() : QString();
}

bool TFolderBrowserDialog::setSelectedFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QModelIndex index = m_model->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    // Called directly because currentChanged is not emitted when the folder was already the
    // current one.
    updateOkButton();
    return true;
}

void TFolderBrowserDialog::updateOkButton()
{
    m_ok->setEnabled(!selectedFolder().isEmpty());
}

// Writes `folder` only when it returns true; after a cancel the caller's value is unchanged.
bool SelectDirectory(const QString &instruction, QString &folder, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    TFolderBrowserDialog dialog(instruction, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString chosen = dialog.selectedFolder();
    // The folder may have disappeared between the click on OK and this check.
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}
