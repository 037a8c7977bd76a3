#pragma once

#include "../project/RunTimeFixture.h"

#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "view/SheetProtection.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"

#include <QStringList>

#include <string>

// The current form "Customers" in run mode on the main window's run sheet,
// and the form "Orders" in a file of its own. Every procedure the run sheet
// fires logs "Module.Procedure(arguments)"; it returns True (refuses) when
// its label is listed in the global Refuse ("|Form_Click|…"), and
// Form_KeyDown puts NewKey into its KeyCode when NewKey is set. Fields:
// fldCompany B2, fldCity B3 (TabStop), fldNote B4, fldCust B5 (controlled
// by Orders\Customer), tab order as listed.
class RunSheetFixture : public RunTimeFixture {
protected:
    static QString procedures(const QString &module)
    {
        struct Proc {
            const char *name;
            const char *args;
        };
        static const Proc procs[] = {
            {"Click", "r, c"},
            {"RClick", "r, c"},
            {"FieldChange", "v, f"},
            {"CellChange", "v"},
            {"FieldSelection", "f"},
            {"ObjClick", "n, i, k, f"},
            {"ObjChange", "n, i, k, f"},
            {"StartRecalc", ""},
            {"EndRecalc", ""},
            {"FieldKeyDown", "f, k, s"},
            {"KeyDown", "k, s"},
            {"Popup", ""},
            {"Find", ""},
        };
        const QString prefix = module == QLatin1String("App") ? QStringLiteral("App_") : QStringLiteral("Form_");
        QString code;
        for (const Proc &p : procs) {
            const QString name = prefix + QLatin1String(p.name);
            const QString label = module == QLatin1String("App") ? name : module + QLatin1Char('.') + name;
            QString args = QString::fromLatin1(p.args);
            QString shown = args.isEmpty() ? QStringLiteral("\"\"") : args;
            shown.replace(QStringLiteral(", "), QStringLiteral(" & \",\" & "));
            code += QStringLiteral("Function %1(%2)\r\n Rec \"%3(\" & %4 & \")\"\r\n").arg(name, args, label, shown);
            code += QStringLiteral(" If InStr(Refuse, \"|!%1|\") > 0 Then Err.Raise 5\r\n").arg(label);
            if (name == QLatin1String("Form_KeyDown") && module == QLatin1String("Customers"))
                code += QStringLiteral(" If Not IsEmpty(NewKey) Then k = NewKey\r\n");
            code += QStringLiteral(" %1 = InStr(Refuse, \"|%2|\") > 0\r\nEnd Function\r\n").arg(name, label);
        }
        return code;
    }

    void SetUp() override
    {
        RunTimeFixture::SetUp();
        addProjectForm(QStringLiteral("Orders"), procedures(QStringLiteral("Orders")));
        form(1)
            ->Settings()
            ->Item(automation::Variant(QStringLiteral("Name")))
            ->setValue(automation::Variant(QStringLiteral("Customers")));
        for (const char *name : {"AllowModify", "AllowFind", "AllowPopup"})
            form(1)
                ->Settings()
                ->Item(automation::Variant(QString::fromLatin1(name)))
                ->setValue(automation::Variant(QStringLiteral("1")));
        auto fields = form(1)->Fields();
        fields->Add(QStringLiteral("fldCompany"), QStringLiteral("$B$2"));
        fields->Add(QStringLiteral("fldCity"), QStringLiteral("$B$3"))->TabStop = true;
        fields->Add(QStringLiteral("fldNote"), QStringLiteral("$B$4"));
        fields->Add(QStringLiteral("fldCust"), QStringLiteral("$B$5"))->Control = QStringLiteral("Orders\\Customer");
        // VMApplication and the other script objects, then the logging code again.
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        Globals::ScriptHost().engine().addCode(QStringLiteral("Dim Log, Refuse, NewKey\r\nSub Rec(s)\r\n Log = Log & "
                                                              "s & \";\"\r\nEnd Sub\r\n")
            + procedures(QStringLiteral("App")));
        giveScript(1, procedures(QStringLiteral("Customers")));

        frmMain &w = window();
        RunMenus::setRunMode(w, true);
        Globals::RunDocument().Active = true;
        w.showView(w.ctrDocument);
        ASSERT_TRUE(form(1)->View()->Refresh(0));
        // Cells outside fields open, as a form without protection has them.
        Globals::SheetProtected = false;
        run().setEnableProtection(false);
        for (const char *name : {"fldCompany", "fldCity", "fldNote", "fldCust"})
            fields_()->Item(automation::Variant(QString::fromLatin1(name)))->setEnabled(true);
        fields_()->LastField.clear();
        clearLog();
    }

    void TearDown() override
    {
        Globals::SheetProtected = false;
        RunMenus::setRunMode(window(), false);
        Globals::RunDocument().Active = false;
        RunTimeFixture::TearDown();
    }

    static frmMain &window() { return Globals::frmMain(); }
    static sheet::F1Book &run() { return *window().ctrDocument; }
    static automation::Ref<clsViewFields> fields_() { return form(1)->View()->Fields; }
    static void clearLog() { Globals::ScriptHost().engine().executeStatement(QStringLiteral("Log = \"\"")); }
    static void refuse(const QString &labels)
    {
        Globals::ScriptHost().engine().executeStatement(QStringLiteral("Refuse = \"|%1|\"").arg(labels));
    }
    static void newKey(int code)
    {
        Globals::ScriptHost().engine().executeStatement(QStringLiteral("NewKey = %1").arg(code));
    }
    // A list as one readable line, for comparisons.
    static std::string line(const QStringList &entries) { return entries.join(QStringLiteral(" | ")).toStdString(); }
    // The log as a list, one procedure an entry.
    static QStringList logged()
    {
        QStringList entries = log().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        return entries;
    }
    // Moves the active cell as a script would, before any field was entered
    // (so a cell outside fields keeps it).
    static void goTo(int row, int col)
    {
        fields_()->LastField.clear();
        run().SetActiveCell(row, col);
    }
    static void setEditMode(bool on) { form(1)->EditEnabled = on; }
};
