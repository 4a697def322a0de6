// Answers the modal dialogs that come up while a test drives the program, in order, one answer
// each; a dialog without an answer left is rejected (or closed), so that nothing waits for a
// user. It records each dialog: a message box by its caption and text, any other by its title.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswers
{
public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswers(QList<Answer> answers = {}) : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++m_count;
            m_titles << modal->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                m_seen << box->windowTitle() + QStringLiteral(": ") + box->text();
            else
                m_seen << modal->windowTitle();
            if (!m_answers.isEmpty())
                m_answers.takeFirst()(modal);
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start();
    }
    // How many dialogs came up, their titles, and what each showed.
    int count() const { return m_count; }
    QStringList titles() const { return m_titles; }
    QStringList seen() const { return m_seen; }
    // Every answer was used.
    bool done() const { return m_answers.isEmpty(); }

private:
    QTimer m_timer;
    QList<Answer> m_answers;
    QPointer<QWidget> m_last;
    int m_count = 0;
    QStringList m_titles;
    QStringList m_seen;
};
