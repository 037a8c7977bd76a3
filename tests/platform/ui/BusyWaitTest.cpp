#include "ui/BusyWait.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace ui;

// A call that ends about when its waiting window comes: the window always
// closes by itself once the call has ended, and the call is never cancelled
// after it ended, however the two meet.
TEST(BusyWait, TheWindowClosesOnceTheCallHasEnded)
{
    const int windowAfter = BusyWait::windowAfter();
    const auto restore = qScopeGuard([&] { BusyWait::setWindowAfter(windowAfter); });
    BusyWait::setWindowAfter(0);
    for (int round = 0; round < 40; ++round) {
        bool closedByItself = false;
        velmotest::responder().expectDialog(
            [&](QDialog *window) {
                // Waits as the user would, the events running, until the
                // window closes; a window left open is given up after a while.
                QElapsedTimer waited;
                waited.start();
                while (window->result() != QDialog::Accepted && waited.elapsed() < 3000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                closedByItself = window->result() == QDialog::Accepted;
                return window->result();
            },
            QStringLiteral("frmWait"));
        std::atomic<bool> cancelled = false;
        // Ends a moment after it starts, as the window is made.
        BusyWait::run([round] { QThread::usleep(unsigned(round % 4) * 50); }, [&] { cancelled = true; });
        if (velmotest::responder().pendingCount() == 0)
            EXPECT_TRUE(closedByItself) << "round " << round;
        velmotest::responder().clear();
        EXPECT_FALSE(cancelled) << "round " << round;
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}
