#include "MenuStep.h"

#include "core/FailureText.h"

#include "ui/PromptService.h"

#include <QAction>
#include <QMenu>

void MenuStep::run(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (FailureText::alreadyReported(error))
            return;
        QString reason = FailureText::reasonOf(error);
        if (reason.isEmpty())
            reason = QStringLiteral("The command failed.");
        try {
            ui::PromptService::msgBox(reason, ui::vbCritical);
        } catch (...) {
        }
    }
}

void MenuStep::onTrigger(QAction *item, std::function<void()> command)
{
    onTrigger(item, item, std::move(command));
}

void MenuStep::onTrigger(QAction *item, const QObject *context, std::function<void()> command)
{
    if (item)
        QObject::connect(item, &QAction::triggered, context, [command = std::move(command)] { run(command); });
}

void MenuStep::onPick(QMenu *menu, std::function<void(QAction *)> command)
{
    onPick(menu, menu, std::move(command));
}

void MenuStep::onPick(QMenu *menu, const QObject *context, std::function<void(QAction *)> command)
{
    if (menu)
        QObject::connect(menu, &QMenu::triggered, context,
                         [command = std::move(command)](QAction *entry) { run([&] { command(entry); }); });
}
