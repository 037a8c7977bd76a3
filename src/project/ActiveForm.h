#pragma once

#include "FieldSelection.h"

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QString>

class Field;
class Fields;
class clsObjects;
class Form;
class Settings;
class View;
namespace sheet {
class F1Book;
}

// The current-form facade: every member looks up the form that Forms.CurId
// names afresh and acts on it; it keeps no reference to a form. When none
// is current, the collection's not-found message is shown and the member
// fails with an object error.
class ActiveForm : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // Each True during one search of the design sheet.
    bool DoRefreshRange = false;
    bool DoSelectedRange = false;
    bool DoDeletedRange = false;

    QString ID() const;
    qint16 Index();
    QString Name();
    void setName(const QString &name);
    QString Key();
    QString Caption();
    QString File();
    void setFile(const QString &file);
    void setCaption(const QString &caption);
    void setKey(const QString &key);
    bool EditEnabled();
    void setEditEnabled(bool on);
    bool Modified();
    // Nothing (after the not-found message) when no form is current.
    automation::Ref<Field> ActiveField();
    automation::Ref<::Fields> Fields();
    void setFields(automation::Ref<::Fields> store);
    automation::Ref<clsObjects> Objs();
    void setObjs(automation::Ref<clsObjects> objects);
    QString FileScript();
    QString Script();
    void setScript(const QString &script);
    qint32 CurRow();
    void setCurRow(qint32 row);
    qint32 CurCol();
    void setCurCol(qint32 col);
    sheet::F1Book *Grid();
    automation::Ref<::Settings> Settings();
    void setSettings(automation::Ref<::Settings> store);
    automation::Ref<::View> View();
    void setView(automation::Ref<::View> view);

    // Runs a procedure of the current form's module with up to ten
    // arguments by reference; False with more, without running.
    bool Run(const QString &strFunction, automation::Args Par = {});
    void Refresh(bool blnDoc = true, bool blnTml = true);
    // Looks in the Global module, not in the form's own.
    bool HasProcedure(const QString &strName);
    bool HasSetting(const QString &strName);
    // False (after the not-found message) when no form is current.
    bool HasField(const QString &strName);
    bool HasObj(const QString &strFieldName);
    // Never writes an object file.
    bool SaveAs(const QString &strFile = QString(), int16_t intType = 12,
                const QString &Title = QStringLiteral("Save As"));
    bool Save();
    void Create();
    void ShowFormProperties();
    void SnapReset();
    // The current form's undo ring (its FormSnapshots).
    void DoUndo();
    void DoRedo();
    automation::Variant SnapSave(const QString &text);
    automation::Variant SnapLoad();
    QString GetSnapNameUndo();
    QString GetSnapNameRedo();
    // The design sheet's selection and its fields (FieldSelection).
    bool FieldsSelected();
    bool DeleteSelected();
    // Loads a form file into the current form.
    bool Load(const QString &strFile, bool AlloyOpenExcelFile = false);
    bool UnLoad();
    // The run-time quick-help page and back.
    void ShowHelp();
    void HideHelp();
    void Recalculate();
    void RefreshFieldsRange();
    // Removes the current form from the project (not the last one).
    void Remove();
    // Selects the current form's entry in the run-mode menu tree.
    void SetPrompt();

    // The selection searches' hit handling, on this facade's three flags.
    FieldSelection &fieldSelection() { return m_fieldSelection; }

private:
    automation::Ref<Form> current() const;
    FieldSelection m_fieldSelection{DoSelectedRange, DoDeletedRange, DoRefreshRange};
    automation::Variant gridObject();
};

namespace Globals {
::ActiveForm &ActiveForm();
void releaseActiveForm();
} // namespace Globals
