#pragma once

#include "../project/FormFixture.h"

#include "designer/clsTemplate.h"
#include "inspector/clsPropView.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyItem.h"

// Form1 on the design sheet with five one-cell fields fldA…fldE in row 2
// (B2…F2), the designer active and the inspector's definition loaded.
class InspectorFixture : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        f = form(1);
        f->Activate(false, true);
        fields = f->Fields();
        int col = 2;
        for (const char *name : {"fldA", "fldB", "fldC", "fldD", "fldE"}) {
            const QString range = QStringLiteral("$%1$2").arg(QChar(u'A' + col - 1));
            ASSERT_TRUE(fields->Add(QString::fromLatin1(name), range, 0, true));
            ++col;
        }
        Globals::FormEditor().Activate();
        ASSERT_TRUE(set().Bound());
    }

    static clsPropView &inspector() { return Globals::PropertyInspector(); }
    static clsProp &set() { return inspector().propset(); }
    static sheet::F1Book &design() { return *Globals::frmMain().ctrTemplate; }
    static propgrid::PropertyGrid &grid() { return *Globals::frmMain().pProp; }
    automation::Ref<Field> field(const char *name) const { return fields->Item(automation::Variant(name)); }

    // Moves the design sheet without its event, so the test chooses when
    // the inspector refreshes.
    static void quietly(const std::function<void()> &change)
    {
        design().setDoSelChange(false);
        change();
        design().setDoSelChange(true);
    }
    static void selectCell(int row, int col)
    {
        quietly([&] { design().SetActiveCell(row, col); });
    }
    // Shows the field page of a field (by its cell in row 2).
    void showField(int col)
    {
        selectCell(2, col);
        inspector().RefreshProperties();
        ASSERT_EQ(page(), QStringLiteral("Properties Field"));
    }

    // The caption of the one category shown, "" for none.
    static QString page()
    {
        QStringList shown;
        for (propgrid::PropertyItem *c :
             {set().pFieldItem(), set().pObjectItem(), set().pModuleItem(), set().pExpressionItem()})
            if (c->visible())
                shown << c->caption();
        return shown.join(QLatin1Char('+'));
    }
    // Captions of the visible items of a category.
    static QStringList shownItems(int from, int to)
    {
        QStringList shown;
        for (int n = from; n <= to; ++n)
            if (set().item(n)->visible())
                shown << set().item(n)->caption();
        return shown;
    }

    automation::Ref<Form> f;
    automation::Ref<Fields> fields;
};
