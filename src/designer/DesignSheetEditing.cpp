#include "DesignSheetEditing.h"

#include "EditCommands.h"

#include "mainwindow/frmMain.h"

#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "inspector/InspectorHooks.h"
#include "project/ActiveForm.h"
#include "project/FieldSelection.h"
#include "project/Fields.h"

#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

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
    if (name == old)
        return Outcome::Unchanged;
    if (form().HasField(name)) {
        ui::PromptService::msgBox(QStringLiteral("Name '") + name + QStringLiteral("' conflicts with existing field"),
                                  ui::vbCritical, QStringLiteral("Velmora"));
        return Outcome::Refused;
    }
    const QString range = modCommonFunctions::CellRef(sheet.Row(), sheet.Col());
    if (!old.isEmpty() && form().HasField(old)) {
        // The new name takes over the old field's binding and tab place.
        if (!form().Fields()->Copy(name, range, old, true))
            return Outcome::Refused;
        if (form().HasField(old))
            form().Fields()->Delete(automation::Variant(old));
        old.clear();
        return Outcome::Made;
    }
    return form().Fields()->Add(name, range, 0, false) ? Outcome::Made : Outcome::NotMade;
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
