#pragma once

#include "DesignerFixture.h"

#include "core/AppSettings.h"
#include "core/CurrentFolder.h"
#include "designer/clsDocument.h"
#include "editor/clsEditor.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "script/clsScript.h"
#include "vbscript/ScriptControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// A saved project of two forms ("Form1" the start form, "Form2") and a
// Global module, in a folder of its own, open in the designer. Rec(s) of
// the Global module appends s to Log, so procedures leave a trace in the
// order they ran.
class RunModeFixture : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CurrentFolder::set(folder.path());
        clsApp &app = Globals::App();
        ASSERT_TRUE(app.Forms()->Create());
        for (int i = 1; i <= 2; ++i)
            form(i)->setFile(QStringLiteral("Form%1.vmf").arg(i));
        QFile module(path(QStringLiteral("Global.vmm")));
        ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        module.write(traceCode);
        module.close();
        QString file = QStringLiteral("Global.vmm");
        ASSERT_TRUE(app.Modules()->Add(file, true));
        ASSERT_TRUE(global()->LoadScript());
        QString project = path(QStringLiteral("Run.vmp"));
        qint16 type = 12;
        ASSERT_TRUE(app.SaveAs(project, type, false));
        window().resize(900, 600);
        window().show();
        QApplication::processEvents();
    }

    static constexpr const char *traceCode = "Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n";

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    static automation::Ref<Form> form(int position)
    {
        return Globals::App().Forms()->Item(automation::Variant(int32_t(position)));
    }
    static automation::Ref<Module> global()
    {
        return Globals::App().Modules()->Item(automation::Variant(int32_t(1)));
    }
    // Adds procedures to the Global module (kept by the next start's save).
    static void addGlobal(const QString &code)
    {
        global()->Script = QString::fromLatin1(traceCode) + code;
        global()->ScriptModified = true;
    }
    static void addFormScript(int position, const QString &code)
    {
        form(position)->Script = code;
        form(position)->ScriptModified = true;
    }
    static void setAppSetting(const char *name, const QString &value)
    {
        Globals::App().Settings()->Item(automation::Variant(QString::fromLatin1(name)))->setValue(automation::Variant(value));
    }
    static QString trace() { return Globals::ScriptHost().engine().eval(QStringLiteral("Log")).toString(); }
    static bool start() { return Globals::App().Start(); }
    static bool item(const char *name, bool (QAction::*state)() const)
    {
        QAction *found = window().menuItem(QString::fromLatin1(name));
        return found && (found->*state)();
    }

    QTemporaryDir folder;
};
