#include "BusyWait.h"

#include "PromptService.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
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
    QPointer<QDialog> shown; // the waiting window while it is up
    // The end of the call, heard in this thread whenever it comes: before
    // the window, while it is up, or as it is being made.
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
        if (shown)
            shown->accept();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever ends the wait, the call has ended before its state goes.
    const auto settled = qScopeGuard([&] {
        thread->wait();
        QApplication::restoreOverrideCursor();
        g_waiting = false;
    });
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
        shown = &window;
        if (PromptService::execDialog(&window) != QDialog::Accepted && !done)
            cancel();
        shown = nullptr;
        // The driver answers a cancel at once; the call still ends on its own.
        while (!done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ui
