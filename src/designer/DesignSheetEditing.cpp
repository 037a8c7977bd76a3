#include "DesignSheetEditing.h"

#include "EditCommands.h"

#include "mainwindow/frmMain.h"

#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "inspector/InspectorHooks.h"
#include "project/ActiveForm.h"
#include "project/FieldSelection.h"
#include "project/Fields.h"

#include "sheet/CellArea.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QMap>
#include <QPair>

using modCommonFunctions::skipOnError;

namespace {
constexpr int DeleteKey = 46;
constexpr int FormSheet = 1;

ActiveForm &form()
{
    return Globals::ActiveForm();
}

bool onFormSheet()
{
    return form().Grid()->Sheet() == FormSheet;
}

// Writes the pending edit now, without a second end-of-edit event, so that
// the snapshot after it holds the typed text.
void commit(sheet::F1Book &sheet)
{
    sheet.setDoEndEdit(false);
    sheet.EndEdit();
    sheet.setDoEndEdit(true);
    sheet.SetFocus();
}
} // namespace

DesignSheetEditing::DesignSheetEditing(frmMain &window)
    : QObject(&window), m_window(window), m_design(window.ctrTemplate)
{
    window.ctrTemplate->addListener(this);
}

DesignSheetEditing::~DesignSheetEditing()
{
    if (m_design)
        m_design->removeListener(this);
}

bool DesignSheetEditing::namesField(const QString &editString)
{
    return !editString.contains(QLatin1Char('=')) && modCommonFunctions::HasBrackets(editString);
}

void DesignSheetEditing::startEdit(sheet::F1Book &sheet, QString &, int &)
{
    m_window.StartEdit = true;
    skipOnError([&] {
        if (!onFormSheet())
            return;
        m_window.strOldNameField =
            FieldSelection::isMarkerCell(sheet) ? modCommonFunctions::RemoveBrackets(sheet.Text()) : QString();
    });
}

void DesignSheetEditing::endEdit(sheet::F1Book &sheet, QString &editString, int &cancel)
{
    m_window.StartEdit = false;
    // A cancelled edit (Esc, CancelEdit) is only told: nothing to do.
    if (cancel)
        return;
    // The sheet refusing the text itself (a formula it cannot read) is told
    // by the sheet, as for any other edit; other failures discard quietly.
    bool writing = false;
    const auto write = [&] {
        writing = true;
        commit(sheet);
        writing = false;
    };
    try {
        if (onFormSheet() && namesField(editString)) {
            switch (fieldEdit(sheet, modCommonFunctions::RemoveBrackets(editString))) {
            case Outcome::Unchanged:
                return; // written by the sheet as typed, no snapshot
            case Outcome::Refused:
                cancel = 1;
                return;
            case Outcome::NotMade:
                cancel = 1; // the refusal dropped the pending text; the history still restarts
                break;
            case Outcome::Made:
                break;
            }
            // A changed set of fields: the history starts again from here.
            write();
            skipOnError([] { form().SnapReset(); });
            skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
            return;
        }
        write();
        form().SnapSave(QStringLiteral("Edit cell"));
    } catch (...) {
        sheet.setDoEndEdit(true);
        cancel = 1;
        if (writing)
            throw;
    }
}

DesignSheetEditing::Outcome DesignSheetEditing::fieldEdit(sheet::F1Book &sheet, const QString &name)
{
    QString &old = m_window.strOldNameField;
    const bool renaming = !old.isEmpty() && form().HasField(old);
    const Outcome outcome = markerEdit(old, name, modCommonFunctions::CellRef(sheet.Row(), sheet.Col()));
    if (outcome == Outcome::Made && renaming)
        old.clear();
    return outcome;
}

DesignSheetEditing::Outcome DesignSheetEditing::markerEdit(const QString &old, const QString &name,
                                                           const QString &range)
{
    if (name == old)
        return Outcome::Unchanged;
    if (form().HasField(name)) {
        ui::PromptService::msgBox(QStringLiteral("Name '") + name + QStringLiteral("' conflicts with existing field"),
                                  ui::vbCritical, QStringLiteral("Velmora"));
        return Outcome::Refused;
    }
    if (!old.isEmpty() && form().HasField(old)) {
        // The new name takes over the old field's binding and tab place.
        if (!form().Fields()->Copy(name, range, old, true))
            return Outcome::Refused;
        if (form().HasField(old))
            form().Fields()->Delete(automation::Variant(old));
        return Outcome::Made;
    }
    return form().Fields()->Add(name, range, 0, false) ? Outcome::Made : Outcome::NotMade;
}

void DesignSheetEditing::replace(sheet::F1Book &sheet)
{
    if (!onFormSheet()) {
        sheet.ReplaceDlg();
        return;
    }
    // The texts of the sheet's text cells, before and after the dialog:
    // Replace rewrites only those.
    const auto texts = [&sheet] {
        QMap<QPair<int, int>, QString> out; // row by row, as the dialog walks them
        sheet.book().current().cells.forEachIn(
            sheet::CellArea{1, 1, sheet::kMaxRow, sheet::kMaxCol}, [&](int r, int c, const sheet::CellData &cell) {
                if (!cell.isFormula() && cell.value.type == sheet::ValueType::Text)
                    out.insert({r, c}, sheet.TextRC(r, c));
            });
        return out;
    };
    const auto before = texts();
    sheet.ReplaceDlg();
    const auto after = texts();
    bool fieldsChanged = false;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto [row, col] = it.key();
        const QString &was = it.value();
        const QString now = after.value(it.key());
        if (now == was || !namesField(now))
            continue; // as typed: a marker made plain is written as it is
        const QString old = modCommonFunctions::HasBrackets(was) ? modCommonFunctions::RemoveBrackets(was) : QString();
        switch (markerEdit(old, modCommonFunctions::RemoveBrackets(now), modCommonFunctions::CellRef(row, col))) {
        case Outcome::Unchanged:
            break;
        case Outcome::Refused:
            sheet.setTextRC(row, col, was);
            break;
        case Outcome::NotMade:
            sheet.setTextRC(row, col, was);
            fieldsChanged = true;
            break;
        case Outcome::Made:
            sheet.setTextRC(row, col, now); // a rename writes the plain marker
            fieldsChanged = true;
            break;
        }
    }
    if (!fieldsChanged)
        return;
    // A changed set of fields: the history starts again from here.
    skipOnError([] { form().SnapReset(); });
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
}

void DesignSheetEditing::keyDown(sheet::F1Book &sheet, int &keyCode, int)
{
    if (keyCode != DeleteKey)
        return;
    skipOnError([&] {
        if (sheet.Sheet() != FormSheet)
            return;
        const int before = EditCommands::fieldCount();
        bool reported = false;
        try {
            reported = form().DeleteSelected();
        } catch (...) {
            reported = true;
        }
        // A range reports False even when it took fields with it; the
        // explorer must lose them all the same.
        if (reported || EditCommands::fieldCount() != before)
            m_window.flgRefreshNodeProject = true;
    });
}

void DesignSheetEditing::keyUp(sheet::F1Book &sheet, int &keyCode, int)
{
    if (keyCode != DeleteKey || !m_window.flgRefreshNodeProject)
        return;
    bool formSheet = false;
    skipOnError([&] { formSheet = sheet.Sheet() == FormSheet; });
    if (!formSheet)
        return;
    skipOnError([] { form().SnapReset(); });
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    InspectorHooks::refreshProperties();
    m_window.flgRefreshNodeProject = false;
}
