#pragma once

#include "../core/ProjectFixture.h"

#include "core/modMain.h"
#include "designer/clsDocument.h"
#include "editor/clsEditor.h"
#include "codeedit/CodeEditControl.h"
#include "project/Components.h"
#include "project/Modules.h"
#include "script/clsScript.h"
#include "vbscript/ScriptControl.h"

#include "automation/Error.h"
#include "ui/VbConstants.h"

#include <QDir>

// A new project (design mode) in a folder of its own, the registry library
// registered, and helpers to give forms scripts and to add project modules.
class ScriptHostFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        modMain::DesignMode = true;
        Globals::App().Create();
        // On the workbook, so that reloading the project reads them back.
        Globals::App().Settings()->Update();
        CurrentFolder::set(projectDir.path());
    }

    static clsScript &host() { return Globals::ScriptHost(); }
    static automation::Ref<Form> firstForm() { return Globals::App().Forms()->Item(automation::Variant(int32_t(1))); }

    // Renames the first form and gives it that script.
    static automation::Ref<Form> scriptedForm(const QString &name, const QString &script)
    {
        auto form = firstForm();
        form->Settings()->Item(automation::Variant(QStringLiteral("Name")))->setValue(automation::Variant(name));
        form->Script = script;
        Components &registry = Globals::ProjectComponents();
        registry.Item(QVariant(registry.IDbyObjID(form->Key())))->ObjName = name;
        return form;
    }

    // A project module made directly (as loading a project would).
    static automation::Ref<Module> addModule(const QString &name, const QString &script)
    {
        Components &registry = Globals::ProjectComponents();
        registry.Add(QStringLiteral("M") + name, name + QStringLiteral(".vmm"), 2, false, name);
        auto modules = Globals::App().Modules();
        // Keyed by its record as at load; a library skips the file check,
        // then the module is made the project's own.
        registry.CurObjId = QStringLiteral("M") + name;
        QString file = name + QStringLiteral(".vmm");
        modules->Add(file, false, QStringLiteral("none.vml"));
        auto module = modules->Item(automation::Variant(int32_t(modules->Count())));
        module->Lib.clear();
        module->Script = script;
        return module;
    }

    static bool start() { return host().LoadObj() && host().LoadCode(); }
    static automation::Variant global(const QString &expression) { return host().engine().eval(expression); }
    static QString lastPrompt() { return velmotest::responder().prompts().last().text; }

    QTemporaryDir projectDir;
};
