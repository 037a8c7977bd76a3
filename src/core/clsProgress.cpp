#include "clsProgress.h"
#include "ColProg.h"
#include "frmProgress.h"

#include "ui/PromptService.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <QWindow>
#include <memory>
#include <utility>

namespace {
std::unique_ptr<clsProgress> g_progress;
}

clsProgress &ProgressBar()
{
    if (!g_progress)
        g_progress = std::make_unique<clsProgress>();
    return *g_progress;
}

void resetProgressBar()
{
    if (g_progress && g_progress->window())
        delete g_progress->window();
    g_progress.reset();
}

frmProgress *clsProgress::form()
{
    if (!m_form)
        m_form = new frmProgress(ui::PromptService::parentWidget());
    return m_form;
}

void clsProgress::Show(const QString &text)
{
    if (!m_pendingTimer.isEmpty())
        form()->lblTimer()->setText(std::exchange(m_pendingTimer, QString()));
    form()->ctrProgressBar()->setValue(0);
    form()->text()->setText(text);
    // Elapsed time runs on a monotonic clock, so a task across midnight
    // never shows a negative time.
    m_started.start();
    form()->centreOnOwner();
    form()->show();
    waitUntilOnScreen();
    form()->repaint();
}

void clsProgress::waitUntilOnScreen()
{
    // A window is painted only once the windowing system has put it on the
    // screen, which it says through the event loop; the task that follows
    // holds the thread, so without this wait nothing of the window would be
    // painted until the task ended. Input is held back meanwhile.
    QWindow *window = m_form->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < kOnScreenWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (!window->isExposed())
            QThread::msleep(5);
    }
}

void clsProgress::Hide()
{
    m_pendingTimer.clear();
    if (!m_form)
        return;
    m_form->ctrProgressBar()->setValue(100);
    m_form->hide();
    m_form->deleteLater();
    m_form = nullptr;
}

qint16 clsProgress::value()
{
    return form()->ctrProgressBar()->value();
}

void clsProgress::setValue(qint16 &n)
{
    if (n == m_last)
        return;
    n = std::clamp<qint16>(n, 0, 100);
    m_last = n;
    form()->ctrProgressBar()->setValue(n);
    showElapsed();
}

void clsProgress::tick()
{
    if (m_form)
        showElapsed();
}

void clsProgress::showElapsed()
{
    const double seconds = m_started.isValid() ? m_started.elapsed() / 1000.0 : 0.0;
    QString timer = QString::asprintf("%06.2f", seconds);
    if (!m_form->isVisible()) {
        m_pendingTimer = std::move(timer);
        return;
    }
    m_pendingTimer.clear();
    // The task holds the thread: both are painted now, not when it ends.
    m_form->lblTimer()->setText(timer);
    m_form->lblTimer()->repaint();
    m_form->ctrProgressBar()->repaint();
}

QString clsProgress::text()
{
    return form()->text()->text();
}

void clsProgress::setText(const QString &text)
{
    form()->text()->setText(text);
}
