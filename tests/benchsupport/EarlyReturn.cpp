// A benchmark of the whole program that stops at a failed step (a started
// program that never painted, a project that did not compile) returns from
// main() with its project and windows still open. It must end as cleanly as
// one that ran to its end: exit status 0 here, where the windows left to the
// end of the process were destroyed after the application object and the
// process crashed on its way out.

#include "../../bench/ProgramRun.h"

#include "core/clsApp.h"
#include "mainwindow/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    bench::ProgramRun run(argc, argv);
    Globals::App().Create();
    Globals::frmMain().show();
    QApplication::processEvents();
    return 0;
}
