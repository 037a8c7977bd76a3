#pragma once

// What a benchmark of the whole program starts with: offscreen, a private
// home, the application object, the windows wired into the model as velmo's
// main() does, and every prompt sent to the scripted responder. Made first
// thing in main(). The program's windows and workbooks go before the
// application object on every way out of main(), a failed step's early
// return too: left to the end of the process, they would be destroyed after
// it, on freed memory.

#include "BenchSupport.h"
#include "ScriptedPrompts.h"

#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>

namespace bench {

class ProgramRun {
public:
    ProgramRun(int &argc, char **argv) : m_app(argc, argv)
    {
        ui::useLocaleFreeNumbers();
        wiring::install();
    }
    ~ProgramRun() { Globals::releaseAll(); }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    const PrivateHome &home() const { return m_home; }
    ScriptedPrompts &prompts() { return m_prompts; }

private:
    struct Offscreen {
        Offscreen() { prepareOffscreenRun(); }
    } m_offscreen;
    PrivateHome m_home;
    QApplication m_app;
    ScriptedPrompts m_prompts;
};

} // namespace bench
