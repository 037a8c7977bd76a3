#pragma once

// A benchmark never waits on a prompt: while this lives, every message box,
// input box and file dialog goes to the tests' scripted responder, and one
// the benchmark did not queue ends the run at once with its text (exit 3).

#include "ui/PromptService.h"
#include "ui/ScriptedResponder.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

class ScriptedPrompts {
public:
    ScriptedPrompts()
    {
        m_responder.setFailureHandler([](const QString &message) {
            std::fflush(stdout);
            std::fprintf(stderr, "benchmark stopped: %s\n", qPrintable(message));
            std::_Exit(3);
        });
        m_previous = ui::PromptService::setResponder(&m_responder);
    }
    ~ScriptedPrompts() { ui::PromptService::setResponder(m_previous); }
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    ui::ScriptedResponder &responder() { return m_responder; }

private:
    ui::ScriptedResponder m_responder;
    ui::PromptResponder *m_previous = nullptr;
};

} // namespace bench
