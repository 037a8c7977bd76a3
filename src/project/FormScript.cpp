// The form's script: its file, its procedure list and running its event
// procedures; and reading a form's entries out of a package.
#include "Form.h"
#include "core/CodeEditor.h"
#include "PackageEntry.h"
#include "ProcedureList.h"
#include "ScriptText.h"

#include "core/CurrentFolder.h"
#include "core/FailureText.h"
#include "core/WholeFile.h"
#include "core/modCommonFunctions.h"
#include "script/clsScript.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "vbscript/ScriptControl.h"

#include "automation/Error.h"
#include "automation/VariantArray.h"

#include <QFile>
#include "codeedit/CodeEditControl.h"

namespace {
QString scriptPath(const QString &file)
{
    return CurrentFolder::resolve(file);
}
} // namespace

void Form::CreateScriptFile()
{
    const QString file = FileScript();
    if (!file.isEmpty())
        WholeFile::write(scriptPath(file), QByteArrayLiteral("'Form Script File\r\n"));
}

bool Form::LoadScript(const QString &sFile)
{
    const QString path = scriptPath(sFile.isEmpty() ? FileScript() : sFile);
    if (modCommonFunctions::FileExists(path)) {
        Script = ScriptText::read(path);
    } else {
        CreateScriptFile();
    }
    ScriptModified = false;
    return true;
}

bool Form::loadScriptFromScript(QString &sFile)
{
    if (sFile.isEmpty())
        sFile = FileScript();
    return LoadScript(sFile);
}

bool Form::saveScriptFromScript(QString &sFile)
{
    if (sFile.isEmpty())
        sFile = FileScript();
    return SaveScript(sFile);
}

bool Form::SaveScript(const QString &sFile)
{
    const QString file = sFile.isEmpty() ? FileScript() : sFile;
    // An untitled form has no script file yet: nothing was written, and the
    // caller hears it as it would hear a failed write.
    if (file.isEmpty())
        throw automation::Error(75, FailureText::noFileYet(QStringLiteral("form"), Name()));
    const QString path = scriptPath(file);
    const bool exists = modCommonFunctions::FileExists(path);
    if (exists && !ScriptModified)
        return true;
    // An emptied script is written too (the old text would come back at the
    // next load); as an empty file would read as a missing one, one blank.
    if (Script.isEmpty())
        Script = QStringLiteral(" ");
    WholeFile::write(path, Script.toUtf8());
    ScriptModified = false;
    if (codeedit::CodeEditControl *editor = Globals::CodePane().control())
        editor->setModified(false);
    return true;
}

automation::Variant Form::GetListProcedures()
{
    // A form's blank script lists nothing at all.
    if (Script.count(QLatin1Char(' ')) == Script.size())
        return {};
    return automation::Variant(ProcedureList::of(Script));
}

bool Form::Run(const QString &strFunction, automation::Args Par)
{
    return Globals::ScriptHost().RunEvent(ID, strFunction, Par);
}

bool Form::HasProcedure(QString &strName)
{
    strName = modCommonFunctions::GetToken(1, strName, QStringLiteral("("));
    return Globals::ScriptHost().HasProcedure(strName, QStringLiteral("Global"));
}

QString Form::LoadObj(const QString &strFile, qint16 intType, const QString &Lib)
{
    return PackageEntry::load(Lib, strFile, intType, *m_grid);
}
