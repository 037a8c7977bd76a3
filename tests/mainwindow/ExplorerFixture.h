/*
 * Prepares a project with known fields and objects for tests that work with the project tree and
 * the design sheet. SetUp builds on FormFixture, fills Form2 first and Form1 last, then places the
 * objects and refreshes the tree. The static helpers reach the window, sheet, tree and current
 * form through Globals, so they show the state at the time of the call.
 */
#pragma once

#include "../project/FormFixture.h"

#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"

#include <QApplication>
#include <QTreeWidget>

// Two forms: Form1 with the fields fldQty (C4) and fldName (E2), the button
// btnGo over D7, a chart and an object named "Chart"; Form2 with fldTotal
// (B3). Form1 is current on the design sheet and the window is shown.
class ExplorerFixture : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Adds the second form, which form(2) below relies on.
        ASSERT_TRUE(forms()->Create());
        form(2)->setName(QStringLiteral("Form2"));
        ASSERT_TRUE(form(2)->Fields()->Add(QStringLiteral("fldTotal"), QStringLiteral("$B$3"), 0, true));
        form1 = form(1);
        form1->Activate(false, true);
        ASSERT_TRUE(form1->Fields()->Add(QStringLiteral("fldQty"), QStringLiteral("$C$4"), 0, true));
        ASSERT_TRUE(form1->Fields()->Add(QStringLiteral("fldName"), QStringLiteral("$E$2"), 0, true));
        // Positions count columns and rows from 0: 3.2 lies in the fourth column, D, and 6.5 in
        // the seventh row.
        button = design().ObjCreate(sheet::ObjButton, 3.2, 6.5, 4.5, 7.5);
        design().setObjName(button, QStringLiteral("btnGo"));
        chart = design().ObjCreate(sheet::ObjChart, 7.5, 10.2, 9, 14);
        // A button whose name is the word for another kind of object, so a name and a kind can be
        // confused if a lookup mixes them.
        named = design().ObjCreate(sheet::ObjButton, 1.5, 1.5, 2, 2);
        design().setObjName(named, QStringLiteral("Chart"));
        window().resize(900, 600);
        window().show();
        Globals::FormEditor().Activate();
        // Comes after the fields and objects are made, so the tree is built from the finished
        // project.
        Globals::App().RefreshProjectExplorer(false);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        Globals::ScriptEditor().ActiveBreakpoint = false;
        FormFixture::TearDown();
    }

    static frmMain &window() { return Globals::frmMain(); }
    static sheet::F1Book &design() { return *Globals::frmMain().ctrTemplate; }
    static QTreeWidget *tree() { return Globals::frmMain().tvProject; }
    static QTreeWidgetItem *node(const QString &key) { return KeyedTree::of(tree()).node(key); }
    static QString currentForm() { return Globals::ActiveForm().Name(); }

    automation::Ref<Form> form1;
    // Object ids from ObjCreate, 0 until SetUp has run.
    int32_t button = 0;
    int32_t chart = 0;
    int32_t named = 0;
};
