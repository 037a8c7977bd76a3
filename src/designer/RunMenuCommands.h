#pragma once

#include <QString>

// The run-mode File, View and Help commands, reached from their menu
// entries, the main toolbar's buttons and the run-mode keys.
namespace RunMenuCommands {
// File: the start form again, the run sheet's own print-setup and
// page-setup dialogs, and the way out.
void mndHome_Click();
void mndFilePrintSetup_Click();
// The form's protection comes back once the dialog is closed.
void mndFilePageSetup_Click();
// Stops the application timer and closes the main window through its one
// exit road, which leaves run mode and ends the program.
void mndFileExit_Click();
// View: back to the designer (every step survives a failure before it).
void mndViewProject_Click();
void mndViewTBStandard_Click();
void mndViewTabs_Click();
void mndViewStatusBar_Click();
// Help: the application's help document, or the quick-help page when it
// names none; the quick-help page; the application's About box.
void mndHelpContenst_Click();
void mndHelpQuick_Click();
void mndHelpAbout_Click();

// The application's help document: the project folder joined with the
// setting, by path rules. Empty when the result would lie outside the
// project folder (an absolute path or one climbing out with "..").
QString helpPath(const QString &projectFolder, const QString &helpFile);
} // namespace RunMenuCommands
