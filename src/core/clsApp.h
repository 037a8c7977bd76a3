#pragma once

#include "automation/Object.h"
#include "automation/ParamInfo.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include "ScriptINI.h"

#include <QString>

class AppSettings;
class Branches;
class Forms;
class Modules;
namespace sheet {
class F1Book;
class Workbook;
}

// The application object: owns the open project, whose workbook it keeps in
// the main window's hidden sheet control ctrProfile. Given to scripts as "App".
class clsApp : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    clsApp();
    ~clsApp() override;

    QString File;                   // full path of the project file; "" while untitled
    // The running application's own settings file: empty until run mode
    // opens the file the project setting "INIFile" names; written only when
    // a script calls its UpdateFile.
    automation::Ref<ScriptINI> INIFile;
    bool Loading = false;

    // Created on first use when empty.
    automation::Ref<::Forms> Forms();
    void setForms(automation::Ref<::Forms> forms);
    automation::Ref<::Modules> Modules();
    void setModules(automation::Ref<::Modules> modules);
    automation::Ref<::Branches> Branches();
    void setBranches(automation::Ref<::Branches> branches);

    automation::Variant ActiveForm() const;
    automation::Variant ModalForm() const;
    QString Name();
    void setName(const QString &name);
    QString Caption();
    void setCaption(const QString &caption);
    automation::Variant Doc() const;
    automation::Variant Tml() const;
    sheet::F1Book *Grid() const { return m_grid; }
    void setGrid(sheet::F1Book *grid) { m_grid = grid; }
    // Built on first use from sheet 5 of the project workbook; the
    // workbook's errors reach the caller.
    automation::Ref<AppSettings> Settings();
    void setSettings(automation::Ref<AppSettings> store);
    // Marks the store held now (building it first when need be); a mark
    // made while the store is loading is dropped.
    void markSettingsModified();

    QString Path() const;
    void Show();
    bool Active() const;

    // One entry of a package in memory: intType 1 a script's text; other
    // types read the project image into the project workbook (or, with Lib,
    // into the popup sheet) and give ""; "Error" when it cannot be read.
    QString LoadObj(qint16 intType, const QString &strFile, const QString &Lib);
    // Writes the modules, the forms and the project file (and with
    // WithObjFile the object file); an untitled project asks for a name.
    bool Save(bool WithObjFile = false);
    // strFile "" asks for a name (written back); a name holding ".vpt"
    // writes a template with its forms and modules beside it.
    bool SaveAs(QString &strFile, qint16 &intType, bool WithObjFile = false);
    // Writes back every modified list sheet.
    void Pack();
    void PackTemplate(const QString &strTemplPath);
    // Writes the project workbook's memory image as the object file.
    void SaveObj();
    // The object file of a project file: ".vmp" becomes ".vop".
    static QString objectFileFor(const QString &projectFile);
    // Opens a project file or template; an empty name asks for one.
    bool Load(QString &strFile, bool AllForms = false);
    bool RecentFilesUpdate(const QString &File);
    bool Connect();
    // A new untitled project. False, with the open project untouched, when
    // the user cancels the question about an open transaction.
    bool Create();
    // Rebuilds the project explorer tvProject: the one-file view while the
    // editor holds a script file, else the code view (editor shown) or,
    // with ViewChange, the design view.
    void RefreshProjectExplorer(bool ViewChange = false);
    // Rebuilds the run-time menu tree tvDocs from Branches: roots first, then
    // the children of nodes already made; ShowLinks adds the linked form's name.
    void RefreshMenu(bool ShowLinks = true);
    bool HasBranch(const automation::Variant &ID);
    // True when a label's ParentID is exactly ID (letter case counts).
    bool HasChild(const automation::Variant &ID);
    // Any unsaved change: the project workbook, application settings, menu
    // tree, components, and every loaded form (workbook, fields, settings,
    // script) and module script. References do not count.
    bool Modified();
    // Design mode to run mode: saves, drops the design forms and starts the
    // run document; False when saving fails or run mode does not start.
    bool Start();
    // Before the project is closed: asks whether to save a modified project.
    // False when the user cancels or the save fails (nothing is lost).
    bool UnLoad();
    // Runs a procedure of the Global module with up to ten arguments passed
    // by reference; False with more, without running.
    bool Run(QString &strFunction, automation::Args Par = {});
    // Closes the main window through its own close path.
    void Quit();
    // The application timer's interval in milliseconds, also while stopped.
    automation::Variant Timer() const;
    // A value above 0 starts the timer with that interval; else stops it.
    void setTimer(const automation::Variant &value);
    void ConvertSettings();
    void RecentFilesRefresh();
    void Status(const QString &text);
    // Runs a procedure of the Global script module with up to ten arguments
    // by reference; more than ten: False without running. True lets the
    // firing action go on.
    bool Run(const QString &strFunction, automation::Args Par = {});
    // The main window's caption: program, project and current form.
    void updateCaption();
    // "Velmora - <project> (<project file>) - <what> (<file>)", the design
    // mode's caption; the project file as a person reads it.
    QString designCaption(const QString &what, const QString &file);
    // A form renamed from one name to another: the start form setting that
    // named it follows, so that F5 still finds it. Case does not count, as
    // the start does not count it.
    void formRenamed(const QString &from, const QString &to);

private:
    // Load from the reset on; throws when the project cannot be read.
    // `projectBook`: the project file's workbook as read aside (none for a package).
    bool loadProject(QString &strFile, const QString &path, sheet::Workbook *projectBook, bool AllForms);
    // A running package's modules take their scripts from their packages.
    void loadPackageModules();
    // After a failed load: a new untitled project in place of what was read.
    void dropHalfLoaded();
    // The code editor's text goes back into its script (before any prompt).
    void saveEditorText();
    automation::Variant gridObject() const;
    void setGridObject(const automation::Variant &grid);
    bool loadScript(automation::Variant &strFile, automation::Variant &AllForms);
    bool runScript(automation::Variant &strFunction, automation::Args Par);
    void statusScript(const automation::Variant &strText);
    // Gives the own forms new persistent keys (a project saved under another name).
    void RenewFormKeys();
    void resetProject();
    void readMenuWidthAndFolder();
    bool menuEnsureVisible();

    sheet::F1Book *m_grid = nullptr;
    automation::Ref<::Forms> m_forms;
    automation::Ref<::Modules> m_modules;
    automation::Ref<::Branches> m_branches;
    automation::Ref<AppSettings> m_settings;
    bool m_settingsLoading = false;
};

namespace Globals {
// The one application object, created on first use.
clsApp &App();
automation::Ref<clsApp> AppRef();
void releaseApp();
} // namespace Globals
