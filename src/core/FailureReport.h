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
// again, and a box opened off the main thread ends the process. A failure
// of the same place repeated meanwhile is counted, and the count logged once
// the message is closed, instead of an entry each time.
//
// A failure that comes back by itself (a paint, a timer) is shown once per
// place: when that place fails again, after its message was closed, for
// whatever reason (a paint failing on another row), it is counted only, so
// the program stays usable; a step the user starts again shows its failure
// again. A place is what failed and the log's source for it.
namespace FailureReport {

enum class Repeat {
    Shown, // each time: a step the user started
    Once,  // the first time only: a step that comes again by itself
};

// "The command 'Compile'", "The button 'Open'", … : what the user was doing
// when the error escaped from that object.
QString whatFailed(QObject *receiver);
// The log's source for an error that escaped from that object.
QString sourceOf(QObject *receiver);
void report(std::exception_ptr error, const QString &what, const QString &source, Repeat repeat = Repeat::Shown);
// Writes into Errors.log how often each failure logged since came again
// (the program calls it as it ends).
void logRepeats();

} // namespace FailureReport
