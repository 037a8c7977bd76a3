#include "ui/GuardedApplication.h"

#include "ui/PromptService.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace ui {

namespace {

GuardedApplication::EscapeHandler &installed()
{
    static GuardedApplication::EscapeHandler handler;
    return handler;
}

void plainReport(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (text.isEmpty())
        text = QStringLiteral("An unexpected error occurred.");
    PromptService::msgBox(text, vbCritical);
}

QPointer<QAction> &lastChosen()
{
    static QPointer<QAction> item;
    return item;
}

// A key or click on an open menu may choose its active item; the menu
// closes (and forgets it) before the item's command runs.
void noteChoice(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease)
        return;
    if (auto *menu = qobject_cast<QMenu *>(receiver))
        lastChosen() = menu->activeAction();
}

} // namespace

QAction *GuardedApplication::lastMenuChoice()
{
    return lastChosen().data();
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // The handler names the receiver, which a failing slot may have deleted.
    const QPointer<QObject> alive(receiver);
    noteChoice(receiver, event);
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
