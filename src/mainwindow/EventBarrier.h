#pragma once

#include <QString>

#include <exception>

class QEvent;
class QObject;

// What the program does with an exception no command caught, once the
// application object has stopped it at the event loop: the failure goes to
// Errors.log like every logged error, one message names what failed and why
// (none when whoever raised it already told the user), and the program runs
// on with the project in memory as it was.
namespace EventBarrier {

// Installs report() as the application's handler of escaped exceptions.
void install();
void report(std::exception_ptr error, QObject *receiver, QEvent *event);
// "The command 'Compile'", "The button 'Open'", … : what the user was doing
// when the error escaped from that object.
QString whatFailed(QObject *receiver);

} // namespace EventBarrier
