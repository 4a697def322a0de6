#include "_ProgramEntry.h"

#include "_OEMBrandTileCreatorMain.h"

#include <_FrameworkStartup.h>
#include <_QNWPHTMLWriter.h>

#include <DefaultExceptionHandler.h>

#include <QApplication>

int RunMainForm()
{
    Form1 = new TForm1;
    Form1->setAttribute(Qt::WA_DeleteOnClose, false);
    Form1->show();
    const int rc = QApplication::exec();
    delete Form1;
    Form1 = nullptr;
    return rc;
}

int ProgramMain(int argc, char **argv)
{
    // Only the program name is handed on: the tool takes no arguments.
    int appArgc = argc > 0 ? 1 : 0;
    QnApplication app(appArgc, argv);
    // The framework starts before the main dialog exists and shuts down after the event loop.
    const TFrameworkLifetime framework;
    // The editor's HTML writer joins the word processor's writers.
    QNWPHTMLWriterInitialization();
    return RunMainForm();
}
