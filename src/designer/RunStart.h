#pragma once

#include <QString>

#include <functional>

class frmMain;

// The steps of entering run mode (the document view's Activate), each step
// with errors ignored; the results are the start's exits.
namespace RunStart {
// The window leaves design mode: the design panes, views, toolbars and
// menus go, the run menus and the run-mode toolbar buttons come.
void switchWindow(frmMain &window);
// The application's scripts, its auto-loaded forms, its own settings file
// and "App_Load"; false at the first step that stops the start.
bool loadApplication();
// Forms whose component record has AutoLoad set are loaded, in record
// order; false when one fails (those loaded before stay loaded).
bool loadAutoLoadForms();
// App.INIFile reads the project setting "INIFile" beside the project.
void openAppIniFile();
// The menu tree rebuilt and the Help and View entries set from the
// application settings "HelpFile", "MenuEnabled", "MenuShow", "MenuWidth".
void applyMenuSettings(frmMain &window);
// The start form's name: a pending start-form switch (Shift+F5 or F=),
// consumed here, else the setting "StartForm".
QString startFormName(frmMain &window);
// Shows the start form and lays the window out; false, back in design mode
// unless a script error opened the code editor, when it cannot be shown.
bool showStartForm(frmMain &window, const QString &name);
// True while the document view's Activate enters run mode. A close of the
// window asked for meanwhile (a script stopped at a breakpoint on the way
// shows the close button) waits for the start to return: run at once, it
// would unload the application and its connection under the start, which
// then shows a run mode without them.
bool inProgress();
// Runs `afterwards` from the event loop once the start in progress has
// returned; at once when none is in progress.
void whenDone(std::function<void()> afterwards);
// Marks a start in progress for its lifetime.
class Running {
public:
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};
} // namespace RunStart
