#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class clsINI;

// Start-up state and the program-wide settings stores.
namespace modMain {

// Start-up state, set by Main and read for the whole run.
extern bool DesignMode;          // the project is open for editing
extern bool PackageMode;         // a compiled package is being run
extern qint16 StartKind;         // 0 package or unknown file, 2 project, 5 empty command line
extern QString StartPath;        // key PATH of section SYSTEM
extern QString StartFormFile;    // key FORM of section SYSTEM, else "Form.vmf"
extern bool NoMenuSwitch;        // switch M: run without the menu tree
extern QString StartFormSwitch;  // switch F=name: the first form in run mode
// True while Main loads a project in design mode: Main activates the
// designer itself once everything is loaded, so loading the forms need not.
extern bool DesignerActivationPending;

// Everything as before Main ran (tests).
void resetStartState();

// The program's start: settings file, language file, command line, design or
// run mode, the project, the main window. Returns 0 when the program goes on
// with the main window's events, else the exit status after a fatal error
// (its message has been shown).
int Main(const QStringList &arguments);
int Main();

// "Velmo.ini" of the program folder, and the language file it names.
clsINI &IniFile();
clsINI &LanguageFile();

// The text of a number: section "LOCALNAMES" of the language file when it has
// a non-empty entry, else the string table. Throws MissingResource otherwise.
QString GetLocalString(qint16 &n);
QString GetLocalString(int n);

// Replaces the numbered texts of a window and its controls (see LocaliseForm.cpp
// for where each kind of control keeps its number).
void LocaliseForm(QWidget *frm);

} // namespace modMain
