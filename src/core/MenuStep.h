#pragma once

#include <functional>

class QAction;

// Steps of menu commands. The services a command calls show their own
// messages; an error one raises anyway is shown here (its description,
// critical icon) instead of reaching the event loop, and the command goes on
// with its next step.
namespace MenuStep {
void run(const std::function<void()> &step);
// Has the item run the command, as one such step, when it is triggered.
void onTrigger(QAction *item, std::function<void()> command);
} // namespace MenuStep
