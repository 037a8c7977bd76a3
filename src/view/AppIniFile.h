#pragma once

#include "automation/Object.h"
#include "core/clsINI.h"

// The running application's own settings file as scripts reach it
// (App.INIFile): the settings-file object with its value get and let,
// FileName and UpdateFile.
class AppIniFile : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    clsINI ini;

    QString value(const QString &Section, const QString &ValueName) const { return ini.value(Section, ValueName); }
    void setValue(const QString &Section, const QString &ValueName, const QString &newValue)
    {
        ini.setValue(Section, ValueName, newValue);
    }
    QString FileName() const { return ini.FileName(); }
    void setFileName(const QString &fileName) { ini.setFileName(fileName); }
    bool UpdateFile() const { return ini.UpdateFile(); }
};

namespace Globals {
// App.INIFile: made on first use and kept in the application object.
clsINI &AppINIFile();
} // namespace Globals
