#pragma once

// The Qt application of the fuzz targets: offscreen, with no log output.

#include <QGuiApplication>

inline void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    static QGuiApplication app(*argc, *argv);
}
