#include "clsProgress.h"
#include "ColProg.h"
#include "frmProgress.h"

#include "ui/NativeWindow.h"
#include "ui/PromptService.h"

#include <QLabel>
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
    // Asked of the display itself: a window manager maps the window after
    // its own work, and a paint before that is lost.
    ui::NativeWindow::waitUntilViewable(*form(), kOnScreenWaitMs);
    mapBeforeExposed();
    form()->repaint();
}

bool clsProgress::mapBeforeExposed()
{
    // The windowing system says that a new window is on the screen through
    // the event loop, which Show must not run: a timer, a queued call or a
    // script's event would run inside the caller, in the middle of its task
    // (an import with its new form half made). Until that word comes, once
    // the task gives the thread back, the window is painted as if it had
    // come: the pixels reach the window as soon as it is mapped.
    const QWindow *window = m_form->windowHandle();
    if (window && window->isExposed())
        return false;
    m_form->setAttribute(Qt::WA_Mapped);
    return true;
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
    // The whole window until it is known to be on the screen: a window
    // manager may map it after the first paint, which is then lost.
    if (mapBeforeExposed()) {
        m_form->repaint();
        return;
    }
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
