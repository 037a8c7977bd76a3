#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace ui {

// The program's application object. Qt cannot carry a C++ exception through
// its event loop: one that escapes an event handler, slot, timer or queued
// call would end the process with the user's unsaved work. It stops here
// instead, goes to the installed handler, and the loop goes on with the next
// event. Commands report their own failures first; this is the last net.
class GuardedApplication : public QApplication {
public:
    // Told of each escaped exception with the object it escaped from (null
    // when that object is gone) and the event.
    using EscapeHandler = std::function<void(std::exception_ptr, QObject *receiver, QEvent *event)>;

    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // An empty handler restores the plain one: a critical message box with
    // the exception's text, on the main thread and while no other is up.
    // An installed handler is called on the receiver's thread, and again
    // while its own message is up.
    static void setEscapeHandler(EscapeHandler handler);
};

} // namespace ui
