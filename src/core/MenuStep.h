#pragma once

#include <functional>

class QAction;
class QMenu;
class QObject;

// Steps of menu and toolbar commands, and the one road from an item to its
// command. The services a command calls show their own messages; an error
// one raises anyway is reported here as the event loop's last net reports
// it (FailureReport: logged, one message naming the command and the reason)
// instead of reaching the event loop, and the command goes on with its next
// step.
namespace MenuStep {
void run(const std::function<void()> &step);
// Has the item run the command, as one such step, when it is triggered.
void onTrigger(QAction *item, std::function<void()> command);
// The same while the context lives (the object the command works on, when
// that may go before the item does).
void onTrigger(QAction *item, const QObject *context, std::function<void()> command);
// Has the menu run the command with the item picked from it, as one step:
// for lists whose entries share one handler.
void onPick(QMenu *menu, std::function<void(QAction *)> command);
void onPick(QMenu *menu, const QObject *context, std::function<void(QAction *)> command);
} // namespace MenuStep
