#pragma once

// The application steps of entering run mode (the document view's Activate).
namespace RunStart {
// Forms whose component record has AutoLoad set are loaded, in record
// order; false when one fails (those loaded before stay loaded).
bool loadAutoLoadForms();
// App.INIFile reads the project setting "INIFile" beside the project.
void openAppIniFile();
// The start form (the start-form switch, else the setting "StartForm")
// shown through the form collection; false, back in design mode, when it
// cannot be.
bool showStartForm();
} // namespace RunStart
