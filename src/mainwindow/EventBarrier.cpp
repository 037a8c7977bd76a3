#include "EventBarrier.h"

#include "core/FailureReport.h"
#include "ui/GuardedApplication.h"

void EventBarrier::report(std::exception_ptr error, QObject *receiver, QEvent *)
{
    FailureReport::report(error, FailureReport::whatFailed(receiver), FailureReport::sourceOf(receiver));
}

void EventBarrier::install()
{
    ui::GuardedApplication::setEscapeHandler(&EventBarrier::report);
}
