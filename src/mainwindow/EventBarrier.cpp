#include "EventBarrier.h"

#include "core/FailureReport.h"
#include "ui/GuardedApplication.h"

#include <QEvent>

namespace {

// A click, a key or a close the user made: each time the user does it again,
// its failure is shown again. Anything else (a paint, a timer, a queued call)
// comes back by itself and is shown once.
bool startedByTheUser(const QEvent *event)
{
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

void EventBarrier::report(std::exception_ptr error, QObject *receiver, QEvent *event)
{
    FailureReport::report(error, FailureReport::whatFailed(receiver), FailureReport::sourceOf(receiver),
                          startedByTheUser(event) ? FailureReport::Repeat::Shown : FailureReport::Repeat::Once);
}

void EventBarrier::install()
{
    ui::GuardedApplication::setEscapeHandler(&EventBarrier::report);
}
