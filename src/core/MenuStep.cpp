#include "MenuStep.h"

#include "core/FailureText.h"

#include "ui/PromptService.h"

#include <QAction>

void MenuStep::run(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        QString reason = FailureText::reasonOf(std::current_exception());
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
    if (item)
        QObject::connect(item, &QAction::triggered, item, [command = std::move(command)] { run(command); });
}
