// Start-up benchmarks end a program once its window has been painted.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// Ends the event loop with 0 once `window` has been painted (after the whole paint pass, so
// its children are painted too), or with 2 when it is not painted within ten seconds.
inline void QuitWhenPainted(QWidget *window)
{
    class Watcher : public QObject
    {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == parent() && event->type() == QEvent::Paint && !m_painted) {
                m_painted = true;
                QMetaObject::invokeMethod(
                    qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        bool m_painted = false;
    };
    window->installEventFilter(new Watcher(window));
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(2); });
}
