#include "ui/GuardedApplication.h"

#include "ui/LocaleFreeNumbers.h"
#include "ui/PromptService.h"

#include <QPointer>
#include <QThread>

namespace ui {

namespace {

GuardedApplication::EscapeHandler &installed()
{
    static GuardedApplication::EscapeHandler handler;
    return handler;
}

void plainReport(std::exception_ptr error)
{
    // The box's own loop may deliver the failing event again, and a box
    // off the main thread ends the process: neither gets a second one.
    static bool showing = false;
    if (showing || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (text.isEmpty())
        text = QStringLiteral("An unexpected error occurred.");
    showing = true;
    try {
        PromptService::msgBox(text, vbCritical);
    } catch (...) {
    }
    showing = false;
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    useLocaleFreeNumbers();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // The handler names the receiver, which a failing slot may have deleted.
    const QPointer<QObject> alive(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Reporting must not throw in turn: nothing would stand behind it.
        try {
            if (const EscapeHandler &handler = installed())
                handler(error, alive.data(), event);
            else
                plainReport(error);
        } catch (...) {
        }
        return true;
    }
}

void GuardedApplication::setEscapeHandler(EscapeHandler handler)
{
    installed() = std::move(handler);
}

} // namespace ui
