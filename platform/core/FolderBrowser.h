#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QTreeView;
class QPushButton;

// The folder browser: an instruction text above a tree of the file system's
// folders, OK and Cancel. Only existing folders can be chosen; it offers no
// way to make a new one.
class TFolderBrowserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFolderBrowserDialog(const QString &instruction, QWidget *parent = nullptr);

    QString instruction() const;

    // The folder selected in the tree, an absolute path; empty when none.
    QString selectedFolder() const;
    // Selects and shows a folder; returns false when it is no existing folder.
    bool setSelectedFolder(const QString &folder);

private:
    void updateOkButton();

    QLabel *m_instruction;
    QTreeView *m_tree;
    QFileSystemModel *m_model;
    QPushButton *m_ok;
};

// Asks for a folder with the given instruction text. The browser starts with
// nothing selected at the root of the file system and is modal to the
// application's windows. Returns true and the chosen folder, or false when the
// user cancels.
bool SelectDirectory(const QString &instruction, QString &folder, QWidget *parent = nullptr);
