#pragma once

#include <exception>

class QEvent;
class QObject;

// What the program does with an exception no command caught, once the
// application object has stopped it at the event loop: FailureReport logs it
// and names what failed and why, and the program runs on with the project in
// memory as it was.
namespace EventBarrier {

// Installs report() as the application's handler of escaped exceptions.
void install();
void report(std::exception_ptr error, QObject *receiver, QEvent *event);

} // namespace EventBarrier
