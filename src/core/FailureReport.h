#pragma once

#include <QString>

#include <exception>

class QObject;

// The one report of an error that no step caught, for the menus' steps and
// for the event loop's last net alike: Errors.log keeps the failure, and one
// message names what failed and why (none when whoever raised it already
// told the user).
//
// While such a message is up, and on any thread but the main one, a failure
// is logged only: the message's own loop delivers the failing paint or timer
// again, and a box opened off the main thread ends the process. The same
// failure repeated meanwhile is counted, and the count logged once the
// message is closed, instead of an entry each time.
namespace FailureReport {

// "The command 'Compile'", "The button 'Open'", … : what the user was doing
// when the error escaped from that object.
QString whatFailed(QObject *receiver);
// The log's source for an error that escaped from that object.
QString sourceOf(QObject *receiver);
void report(std::exception_ptr error, const QString &what, const QString &source);

} // namespace FailureReport
