#include "BusyWait.h"

#include "PromptService.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace ui {

namespace {
bool g_waiting = false;
}

void BusyWait::run(const std::function<void()> &work, const std::function<void()> &cancel)
{
    if (g_waiting || !qApp || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    g_waiting = true;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    bool done = false;
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    // At first the windows only paint: a click would start another call on
    // the connection in use.
    QTimer::singleShot(s_windowAfterMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        QProgressDialog window(QStringLiteral("Waiting for the database: another user may be holding the record."),
                               QStringLiteral("Cancel"), 0, 0, PromptService::parentWidget());
        window.setObjectName(QStringLiteral("frmWait"));
        window.setWindowTitle(PromptService::defaultTitle());
        window.setAutoReset(false);
        window.setAutoClose(false);
        window.setMinimumDuration(0);
        QObject::connect(thread.get(), &QThread::finished, &window, &QDialog::accept);
        if (!done && PromptService::execDialog(&window) != QDialog::Accepted && !done)
            cancel();
        // The driver answers a cancel at once; the call still ends on its own.
        while (!done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread->wait();
    QApplication::restoreOverrideCursor();
    g_waiting = false;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ui
