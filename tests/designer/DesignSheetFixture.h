#pragma once

#include "DesignerFixture.h"

#include "TestSupport.h"
#include "core/KeyedTree.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"

#include "sheet/F1Book.h"
#include "sheet/F1BookListener.h"

#include <QTreeWidget>

// Form1 on the design sheet with the field Amount marked in B3 and one
// snapshot "Before" to go back to; the design sheet's events are raised as
// the control raises them.
class DesignSheetFixture : public DesignerFixture {
protected:
    // Counts the end-of-edit events the design sheet raises.
    struct EndEdits : sheet::F1BookListener {
        int count = 0;
        void endEdit(sheet::F1Book &, QString &, int &) override { ++count; }
    };

    void SetUp() override
    {
        DesignerFixture::SetUp();
        designer().Activate();
        addField("Amount", 3, 2);
        form().SnapSave("Before");
        design().addListener(&endEdits);
    }
    void TearDown() override
    {
        design().removeListener(&endEdits);
        DesignerFixture::TearDown();
    }

    static ActiveForm &form() { return Globals::ActiveForm(); }
    static void addField(const QString &name, int row, int col)
    {
        form().Fields()->Add(name, modCommonFunctions::CellRef(row, col), 0, true);
        form().SnapReset();
        Globals::App().RefreshProjectExplorer(false);
    }
    static bool hasField(const QString &name) { return form().Fields()->Has(automation::Variant(name)); }
    static QStringList fieldNames()
    {
        QStringList names;
        auto fields = form().Fields();
        for (int i = 1; i <= fields->Count(); ++i)
            names << fields->at(i)->Name;
        return names;
    }
    static QString text(int row, int col) { return design().TextRC(row, col); }
    static QString undoCaption() { return form().GetSnapNameUndo(); }
    static bool explorerHas(const QString &key) { return KeyedTree::of(window().tvProject).find(key) != nullptr; }
    static QString explorerSelected()
    {
        const QTreeWidgetItem *node = window().tvProject->currentItem();
        return node && node->isSelected() ? KeyedTree::key(node) : QString();
    }

    // An in-cell edit of (row, col) ended with `typed`, as the user ends one.
    static void type(int row, int col, const QString &typed)
    {
        design().SetActiveCell(row, col);
        ASSERT_TRUE(design().StartEdit());
        design().setEditText(typed);
        design().EndEdit();
    }
    static void keyDown(int key)
    {
        design().raise([key](sheet::F1BookListener &l) {
            int code = key;
            l.keyDown(design(), code, 0);
        });
    }
    static void keyUp(int key)
    {
        design().raise([key](sheet::F1BookListener &l) {
            int code = key;
            l.keyUp(design(), code, 0);
        });
    }
    static void pressDelete()
    {
        keyDown(46);
        keyUp(46);
    }

    EndEdits endEdits;
};
