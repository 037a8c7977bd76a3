// Selecting a field loads the inspector's page for it, including the list of
// fields of other forms it may follow: here ten forms of 300 fields each and
// a current form of 300 fields. Timed side by side with filling a two-level
// QStandardItemModel with the same entries; prints both medians and their
// ratio, and exits non-zero when a page takes 50 ms or more or over 3x the
// model. Runs offscreen; a prompt ends the run (see ScriptedPrompts.h).

#include "../ProgramRun.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "designer/clsTemplate.h"
#include "inspector/clsPropView.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Components.h"
#include "project/Fields.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bench::median;
using bench::millis;
constexpr int kContainers = 10;
constexpr int kFields = 300;
constexpr int kRounds = 15;

QString cellOf(int i)
{
    // Fields down column B, every other row, so each marker sits alone.
    return QStringLiteral("$B$%1").arg(2 * i);
}

// Markers are written only where the benchmark selects them.
void addFields(Form &form, const QString &prefix, bool markers)
{
    auto fields = form.Fields();
    for (int i = 1; i <= kFields; ++i)
        fields->Add(prefix + QString::number(i), cellOf(i), 0, markers);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::ProgramRun run(argc, argv);

    clsApp &velmo = Globals::App();
    velmo.Create();
    auto forms = velmo.Forms();
    QStringList formNames;
    for (int k = 1; k <= kContainers; ++k) {
        forms->Create();
        auto form = forms->Item(automation::Variant(forms->CurId));
        // Renamed as the form's properties dialog does: its setting and its
        // component record, so the next new form's default name is free.
        form->setName(QStringLiteral("Box%1").arg(k));
        Components &registry = Globals::ProjectComponents();
        registry.Item(QVariant(registry.IDbyObjID(form->Key())))->ObjName = form->Name();
        form->setControlContainer(true);
        addFields(*form, QStringLiteral("fldBox%1_").arg(k), false);
        formNames << form->Name();
    }
    auto current = forms->Item(automation::Variant(int32_t(1)));
    current->Activate(false, true);
    addFields(*current, QStringLiteral("fld"), true);
    Globals::FormEditor().Activate();

    sheet::F1Book &design = *Globals::frmMain().ctrTemplate;
    clsPropView &inspector = Globals::PropertyInspector();
    std::vector<double> page, model;
    for (int round = 0; round < kRounds; ++round) {
        design.setDoSelChange(false);
        design.SetActiveCell(2 * (round + 1), 2);
        design.setDoSelChange(true);
        page.push_back(millis([&] { inspector.RefreshProperties(); }));

        model.push_back(millis([&] {
            QStandardItemModel entries;
            entries.appendRow(new QStandardItem(QStringLiteral("<None>")));
            for (int k = 0; k < kContainers; ++k) {
                auto *form = new QStandardItem(formNames[k]);
                for (int i = 1; i <= kFields; ++i)
                    form->appendRow(new QStandardItem(QStringLiteral("fldBox%1_%2").arg(k + 1).arg(i)));
                entries.appendRow(form);
            }
        }));
    }
    const int entries = inspector.ControlList.size() - 1;
    const double p = median(page), m = median(model);
    std::printf("Control entries: %d\n", entries);
    std::printf("field page load: %.2f ms (median of %d)\n", p, kRounds);
    std::printf("QStandardItemModel fill: %.2f ms\n", m);
    bool ok = bench::result("field page load", "QStandardItemModel fill", p / m, 3);
    ok &= bench::result("field page load", "a time limit", p, 50, " ms");
    Globals::releaseAll();
    return ok ? 0 : 1;
}
