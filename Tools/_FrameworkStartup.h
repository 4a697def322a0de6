// The framework's start-up and shut-down, as one explicit ordered list of steps that the
// program entry runs before the main dialog exists and runs back, in reverse order, after the
// event loop has ended. Nothing here depends on the order of C++ static initialisation.
#pragma once

#include <QStringList>

// Runs every start-up step in order; a second call does nothing.
void FrameworkInitialize();
// Runs the shut-down of every step that was started, in reverse order; a second call does
// nothing.
void FrameworkFinalize();
bool FrameworkInitialized();

// The names of the steps, in start-up order.
QStringList FrameworkStartupSteps();
// What ran so far: "init <step>" and "finalize <step>" entries, in order (for diagnostics
// and tests).
QStringList FrameworkStartupLog();
void ClearFrameworkStartupLog();

// The number of the registered "WM_AFTERSHOW" event type; 0 before start-up.
int WM_AFTERSHOW();

// Runs FrameworkInitialize on construction and FrameworkFinalize on destruction.
class TFrameworkLifetime
{
public:
    TFrameworkLifetime() { FrameworkInitialize(); }
    ~TFrameworkLifetime() { FrameworkFinalize(); }
    TFrameworkLifetime(const TFrameworkLifetime &) = delete;
    TFrameworkLifetime &operator=(const TFrameworkLifetime &) = delete;
};
