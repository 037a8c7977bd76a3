#include "FirstPaintMarker.h"
#include "Wiring.h"

#include "core/FailureReport.h"
#include "core/FailureText.h"
#include "core/GlobalServices.h"
#include "core/ImageList.h"
#include "core/modErrorHandling.h"
#include "core/modMain.h"
#include "fileio/NativeName.h"
#include "ui/GuardedApplication.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QApplication>
#include <QFile>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int StartFailed = 1;

// Start-up skips the steps that fail; what escapes all the same ends the
// program with a message that names it, never with an abort.
int startFailed(std::exception_ptr failure)
{
    const QString reason = FailureText::reasonOf(failure);
    try {
        qint32 number = FailureText::numberOf(failure);
        modErrorHandling::LogError(number, reason, QStringLiteral("main"));
    } catch (...) {
    }
    try {
        ui::PromptService::msgBox(QStringLiteral("Velmora could not start.\n")
                                      + ui::quoted(reason.isEmpty() ? QStringLiteral("unknown error") : reason),
                                  ui::vbCritical);
    } catch (...) {
    }
    return StartFailed;
}

// Qt reads the command line as text, which cannot hold a name's bytes that
// are not UTF-8: such a name is handed over as the path that reaches it.
void reachableArguments(int argc, char *argv[])
{
    static std::vector<QByteArray> paths;
    paths.reserve(argc);
    for (int i = 1; i < argc; ++i) {
        const QString path = fileio::NativeName::toPath(QByteArray(argv[i]));
        if (!fileio::NativeName::isProcessLocal(path))
            continue;
        paths.push_back(QFile::encodeName(path));
        argv[i] = paths.back().data();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    reachableArguments(argc, argv);
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMO_VERSION));
    // Closing the splash window must not end the program before the main
    // window is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    ImageList::installIconTheme();
    // A test hook: carets that do not blink, so that a window's picture
    // changes only by what was done to it.
    if (qEnvironmentVariableIsSet("VELMO_STEADY_CARET"))
        QGuiApplication::styleHints()->setCursorFlashTime(0);

    // A test hook: quit by itself after the given milliseconds, so that a
    // smoke test can never hang on a window. A message box of the start waits
    // in its own loop, which quitting does not end: it is closed instead, and
    // the hook tries again.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("VELMO_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter >= 0) {
        auto *quitTimer = new QTimer(&app);
        QObject::connect(quitTimer, &QTimer::timeout, &app, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            // exit, not quit: quit would close the main window, whose own
            // close asks whether to save the project and can refuse.
            QCoreApplication::exit(0);
        });
        quitTimer->start(quitAfter);
    }

    FirstPaintMarker::installIfAsked(app);
    wiring::install();
    int status = StartFailed;
    try {
        status = modMain::Main();
    } catch (...) {
        status = startFailed(std::current_exception());
    }
    if (status == 0) {
        QApplication::setQuitOnLastWindowClosed(true);
        status = app.exec();
    }
    // Failures that kept coming back are counted in the log before it closes.
    FailureReport::logRepeats();
    // The windows and workbooks go before the application object does.
    Globals::releaseAll();
    return status;
}
