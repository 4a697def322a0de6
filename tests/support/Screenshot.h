// Pictures of what the tests show, for a person to look at: saved only when QN_SCREENSHOT_DIR
// names a folder, so that a test run leaves nothing behind otherwise.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Saves `image` as <name>.png in QN_SCREENSHOT_DIR, when it is set.
inline void screenshot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("QN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Saves the widget as it shows now.
inline void screenshot(QWidget *w, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("QN_SCREENSHOT_DIR"))
        screenshot(w->grab().toImage(), name);
}
