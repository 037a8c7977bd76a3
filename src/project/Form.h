#pragma once

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"
#include "FormSnapshots.h"

#include <QString>

#include <memory>

class Settings;
class clsObjects;
class View;
class Fields;
class Field;
namespace sheet {
class F1Book;
}

// One form of the project: an off-screen six-sheet workbook with its settings
// and fields stores, its script text and the files it is kept in (form file
// .vmf or template .vft, script .vms/.vst, image .vof).
class Form : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    Form();
    ~Form() override;

    // The settings a new form gets, in sheet order: name, default and whether
    // the default is typed in as an entry (a number) rather than a text. An
    // empty default of a text setting writes no value cell.
    struct DefaultSetting {
        const char *name;
        const char *value;
        bool entry;
    };
    static const std::vector<DefaultSetting> &defaultSettings();
    // Settings older form files lack; added without a value at load.
    static const QStringList &convertedSettings();

    // Files derived from a form file: the extension is replaced without
    // regard to case; a name without the form's extension gets the derived
    // extension appended, so a derived file never equals the form file.
    static QString scriptFileFor(const QString &formFile);
    static QString imageFileFor(const QString &formFile);

    QString ID;     // runtime key in the form collection
    QString Lib;    // library package the form came from; "" for own forms
    QString Script;
    bool ScriptModified = false;
    bool EditEnabled = false;
    int32_t ScriptEditLastLine = 0;
    int32_t ScriptEditLastCol = 0;
    int32_t CurRow = 1;
    int32_t CurCol = 1;
    // The form's report: its view's, made on first use.
    automation::Ref<automation::Object> Report();
    void setReport(automation::Ref<automation::Object> report);

    sheet::F1Book *Grid() const { return m_grid.get(); }
    // The workbook as scripts see it ("Grid"); the form keeps owning it.
    automation::Variant gridObject();
    // Built on first use from the sheet of the form that is current then.
    automation::Ref<::Settings> Settings();
    void setSettings(automation::Ref<::Settings> store);
    // The run-time view, created on first use.
    automation::Ref<::View> View();
    void setView(automation::Ref<::View> view);
    // The view the form has now; none is made (making one takes over the run sheet).
    automation::Ref<::View> ShownView() const;
    automation::Ref<::Fields> Fields();
    // The sheet objects of this form's design workbook, made on first use;
    // they address this form whichever form is current.
    automation::Ref<clsObjects> Objs();
    void setObjs(automation::Ref<clsObjects> objects);
    void setFields(automation::Ref<::Fields> store);
    // Marks the form's store modified, unless the store is still loading.
    void markSettingsModified();
    // Whether the settings store, when it was built, holds unsaved changes
    // (never builds it: it would bind to whichever form is current).
    bool SettingsModified() const;
    // Whether the fields store holds changes not yet written to its sheet.
    bool FieldsModified() const;

    QString FileScript();
    // The form's file as its component records it (no folder); "" without one.
    QString File();
    void setFile(const QString &file);
    QString Name();
    void setName(const QString &name);
    QString Caption();
    void setCaption(const QString &caption);
    QString Key();       // the setting "ID", the persistent key
    void setKey(const QString &key);
    bool ControlContainer();
    void setControlContainer(bool on);
    bool Modified() const;

    // Makes the form current; blnTml shows it on the design sheet, blnDoc
    // on the run sheet.
    void Activate(bool blnDoc = false, bool blnTml = false);
    bool HasField(const automation::Variant &vntName);
    bool HasSetting(const automation::Variant &vntName);
    bool HasObj(const QString &strFieldName);
    // Flushes the modified settings and fields stores into the workbook.
    void Pack();
    int16_t Sheet() const;
    // Writes the form image (.vof) beside the form file.
    void SaveObj();
    // True only when everything was written; a form not written stays modified.
    bool Save(bool WithObjFile = false);
    bool SaveAs(const QString &strFile = QString(), int16_t intType = 12, const QString &Title = QString(),
                bool WithObjFile = false);
    void ShowFormProperties();
    // Asks to save a changed form; False when the user cancels.
    bool UnLoad();
    void ConvertSettings();
    // A new, empty form: six sheets and the 56 default settings.
    void Create();
    // Makes the first sheet of an Excel workbook (.xlsx, or .xls values) the
    // form's sheet "Form" with its column widths, row heights and formats;
    // False, without a message, when the file is missing or unreadable.
    bool Import(const QString &strFile);
    // Why the last Import returned False (the reader's reason), "" after one that worked.
    QString importFailure() const { return m_importFailure; }
    // Reads a form file (or template) and its script into the form, which
    // must be current; repairs a name or key another loaded form has.
    bool Load(const QString &strFile, const QString &Lib = QString());
    // The form's script file ("" = FileScript): read whole; a missing one
    // is created as a new script file (Script keeps its value).
    bool LoadScript(const QString &sFile = QString());
    // Writes the script when it changed or its file is missing; an empty
    // script is kept as one blank, and never replaces an existing file.
    bool SaveScript(const QString &sFile = QString());
    // For scripts: "" stands for FileScript, whose name is written back.
    bool loadScriptFromScript(QString &sFile);
    bool saveScriptFromScript(QString &sFile);
    // Writes a new script file: "'Form Script File" and a line end.
    void CreateScriptFile();
    // The script's procedures ("Function x", "Sub x"; "" for none; "?…" for
    // a compile error); Empty for a blank script. Resets the shared engine.
    automation::Variant GetListProcedures();
    // Runs an event procedure of the form's own module with up to ten
    // arguments passed by reference; False with more, without running.
    bool Run(const QString &strFunction, automation::Args Par = {});
    // Cuts strName before "(" (written back) and looks in the Global module.
    bool HasProcedure(QString &strName);
    // Reads one entry of a package into memory: intType 0 the form image into
    // Grid (result ""), 1 the script text; "Error" when it cannot be read.
    QString LoadObj(const QString &strFile, qint16 intType = 0, const QString &Lib = QString());
    bool AddDefName(const QString &strName, const QString &strAddress);
    automation::Ref<Field> ActiveField();
    // Undo history: a ring of eleven workbook snapshots (FormSnapshots).
    // SnapReset restarts it from the workbook as it is.
    void SnapReset() { m_snapshots.SnapReset(); }
    automation::Variant SnapSave(const QString &text, bool SaveFields = false);
    automation::Variant SnapLoad();
    void DoUndo() { m_snapshots.DoUndo(); }
    void DoRedo() { m_snapshots.DoRedo(); }
    QString GetSnapNameUndo() const { return m_snapshots.GetSnapNameUndo(); }
    QString GetSnapNameRedo() const { return m_snapshots.GetSnapNameRedo(); }
    const FormSnapshots &snapshots() const { return m_snapshots; }
    // A fresh persistent key for a copy saved under a new name; its component
    // and every menu label that opened the form follow. Library forms keep theirs.
    void RenewKey();

    // What saving changes in the form itself: its key, what counts as
    // unsaved and the undo history with its save point. A project save that
    // fails after writing the form elsewhere puts the form back as it was,
    // so that its next save still writes its own file.
    struct SaveMark {
        bool hadSettings;
        QString key;
        bool gridModified;
        bool scriptModified;
        QString script;
        bool settingsModified;
        bool fieldsModified;
        FormSnapshots history;
    };
    // Builds no store (it would bind to whichever form is current).
    SaveMark saveMark() const;
    // The component and menu labels the key moved are put back by the caller.
    void restoreSaveMark(const SaveMark &mark);

private:
    // The form's component and menu labels move from one key to the other.
    void followKey(const QString &old, const QString &fresh);
    void writeImage(const QString &formFile);
    // Brings back an undo snapshot (`saved`: the state last loaded or
    // saved); false after "Low memory".
    bool restoreSnapshot(const QByteArray &blob, bool saved);

    std::unique_ptr<sheet::F1Book> m_grid;
    QString m_importFailure;
    automation::Ref<::Settings> m_settings;
    automation::Ref<::Fields> m_fields;
    automation::Ref<clsObjects> m_objs;
    FormSnapshots m_snapshots;
    automation::Ref<::View> m_view;
    bool m_settingsLoading = false;
};
