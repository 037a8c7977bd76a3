#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

class Component;

// One script module of the project. Its name and file live in its component
// record (the record whose ObjID is the module's ID); the object itself holds
// the key, the script text and the editing state.
class Module : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString ID;
    QString Script;
    bool ScriptModified = false;
    QString Lib;
    int32_t ScriptEditLastLine = 0;
    int32_t ScriptEditLastCol = 0;
    // Line of the script host's Global module (counted after its leading
    // empty lines) at which this module's text begins: written when the
    // project's code is loaded, read to place an error; 1000000 = not yet
    // computed, 0 = created since the last load.
    qint32 StartCode = 0;
    // The editor line of the Global module's text where its code starts (the debugger's map).
    qint32 StartLine = 0;

    QString File() const;
    // A template file (".vmt") is never recorded as the module's file.
    void setFile(const QString &value);
    QString Name() const;
    void setName(const QString &value);

    // "" reads the module's own file. Another file that is missing is
    // reported and nothing is created; a missing own file is created with
    // its first line.
    bool LoadScript(const QString &sFile = QString());
    // "" writes the module's own file; an empty script never empties an
    // existing file.
    bool SaveScript(const QString &sFile = QString());
    automation::Variant CreateScriptFile();
    // "Sub name" / "Function name" per procedure, listed on a throw-away
    // engine so the running project keeps its code.
    automation::Variant GetListProcedures() const;
    bool SaveAs(QString &strFile, const QString &Title = QString());
    bool Save();

private:
    Component *record() const;
    // For scripts: "" stands for the module's own file, whose name is written back.
    bool loadScriptFromScript(QString &sFile);
    bool saveScriptFromScript(QString &sFile);
};
