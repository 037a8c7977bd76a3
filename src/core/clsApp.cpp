/*
 * Keeps one open project: a workbook in a sheet control, and the forms, modules, branches and
 * settings held beside it. The getters make these lists on first use and keep them, so
 * resetProject() has to drop them before another workbook is read, or they would still show the
 * old one. Load() does all it can refuse before that reset and then hands over to loadProject();
 * when that throws, Create() puts an untitled project in its place. The class description near the
 * top maps the names scripts use to these methods.
 */
#include "clsApp.h"
#include "ProgramFileDialog.h"
#include "AppSettings.h"
#include "CurrentFolder.h"
#include "FailureText.h"
#include "ProjectWorkbook.h"
#include "RecentFiles.h"
#include "modCommonFunctions.h"
#include "modMain.h"

#include "AppMenus.h"
#include "AppWindow.h"
#include "PropertyDialogs.h"
#include "CodeEditor.h"
#include "DesignView.h"
#include "ExplorerTrees.h"
#include "KeyedTree.h"
#include "HostedControls.h"
#include "RunView.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "data/clsODBC.h"
#include "data/clsSQLEditor.h"
#include "project/ActiveForm.h"
#include "project/Branches.h"
#include "project/Components.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "project/PackageEntry.h"
#include "project/Project.h"
#include "project/References.h"
#include "project/clsZip.h"
#include "sheet/F1Book.h"
#include "view/clsModalForm.h"
#include "sheet/GridObject.h"
#include "ui/MessageText.h"
#include "ui/PerUserSettings.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "script/ScriptObjects.h"
#include "fileio/NativeName.h"
#include "script/ServiceObject.h"
#include "script/clsScript.h"

#include "codeedit/CodeEditControl.h"
#include <QTreeWidget>

using automation::Ref;
using automation::Variant;

namespace {
// A static inside a function is made at the first call, so the order in which source files are
// initialised does not matter. It starts empty: AppRef() fills it and releaseApp() empties it.
Ref<clsApp> &instance()
{
    static Ref<clsApp> app;
    return app;
}
} // namespace

// The Ref returned by AppRef() is gone when this returns; the reference handed out is good only
// while the holder above, or another Ref, keeps the object.
clsApp &Globals::App()
{
    return *AppRef();
}

Ref<clsApp> Globals::AppRef()
{
    if (!instance())
        instance() = automation::makeRef<clsApp>();
    return instance();
}

// A later App() or AppRef() makes a new object, which starts without any of the old one's lists.
void Globals::releaseApp()
{
    instance().reset();
}

// Script names need not match the C++ names: "Load", "Run", "Status" and "Grid" lead to
// loadScript(), runScript(), statusScript() and gridObject(), which deal in Variants. Renaming a
// string here breaks scripts that use it, whatever the method is called.
const automation::ClassInfo &clsApp::staticClassInfo()
{
    using automation::opt;
    using C = clsApp;
    automation::ClassBuilder<C> b(QStringLiteral("clsApp"));
    b.field<&C::File>(QStringLiteral("File"))
        .field<&C::INIFile>(QStringLiteral("INIFile"))
        .field<&C::Loading>(QStringLiteral("Loading"))
        .property<&C::Forms, &C::setForms>(QStringLiteral("Forms"))
        .property<&C::Modules, &C::setModules>(QStringLiteral("Modules"))
        .property<&C::Branches, &C::setBranches>(QStringLiteral("Branches"))
        .property<&C::ActiveForm>(QStringLiteral("ActiveForm"))
        .property<&C::ModalForm>(QStringLiteral("ModalForm"))
        .property<&C::Name, &C::setName>(QStringLiteral("Name"))
        .property<&C::Caption, &C::setCaption>(QStringLiteral("Caption"))
        .property<&C::Doc>(QStringLiteral("Doc"))
        .property<&C::Tml>(QStringLiteral("Tml"))
        .property<&C::gridObject, &C::setGridObject>(QStringLiteral("Grid"))
        .property<&C::Settings, &C::setSettings>(QStringLiteral("Settings"))
        .method<&C::Path>(QStringLiteral("Path"))
        .method<&C::Show>(QStringLiteral("Show"))
        .property<&C::Active>(QStringLiteral("Active"));
    b.method<&C::Start>(QStringLiteral("Start"));
    // opt() gives the value an omitted argument takes. Load without arguments thus passes an empty
    // file name, which makes Load() ask for one.
    b.method<&C::LoadObj>(QStringLiteral("LoadObj"),
             {opt("intType", Variant(qint16(0))), opt("strFile", Variant(QString())), opt("Lib", Variant(QString()))})
        .method<&C::loadScript>(QStringLiteral("Load"), {opt("strFile", Variant(QString())), opt("AllForms", Variant(false))})
        .method<&C::RecentFilesUpdate>(QStringLiteral("RecentFilesUpdate"), {"File"})
        .method<&C::Connect>(QStringLiteral("Connect"));
    b.method<&C::SaveObj>(QStringLiteral("SaveObj"))
        .method<&C::Save>(QStringLiteral("Save"), {opt("WithObjFile", Variant(false))})
        .method<&C::SaveAs>(QStringLiteral("SaveAs"),
                {opt("strFile", Variant(QString())), opt("intType", Variant(qint16(12))), opt("WithObjFile", Variant(false))})
        .method<&C::PackTemplate>(QStringLiteral("PackTemplate"), {"strTemplPath"})
        .method<&C::Pack>(QStringLiteral("Pack"));
    b.method<&C::Create>(QStringLiteral("Create"))
        .method<&C::RefreshProjectExplorer>(QStringLiteral("RefreshProjectExplorer"), {opt("ViewChange", Variant(false))})
        .method<&C::RefreshMenu>(QStringLiteral("RefreshMenu"), {opt("ShowLinks", Variant(true))})
        .method<&C::HasBranch>(QStringLiteral("HasBranch"), {"ID"})
        .method<&C::HasChild>(QStringLiteral("HasChild"), {"ID"});
    b.method<&C::UnLoad>(QStringLiteral("UnLoad"));
    b.method<&C::Modified>(QStringLiteral("Modified"))
        .method<&C::ConvertSettings>(QStringLiteral("ConvertSettings"))
        .method<&C::RecentFilesRefresh>(QStringLiteral("RecentFilesRefresh"));
    // An omitted text for Status arrives as a missing Variant, not as an empty string, so the two
    // can be told apart.
    b.method<&C::runScript>(QStringLiteral("Run"), {"strFunction"})
        .method<&C::statusScript>(QStringLiteral("Status"), {opt("strText", Variant::missing())})
        .method<&C::Quit>(QStringLiteral("Quit"))
        .property<&C::Timer, &C::setTimer>(QStringLiteral("Timer"));
    // Built at the first call and shared by later ones.
    static const auto info = b.build();
    return info;
}

// The width in memory; Create() and readMenuWidthAndFolder() also write it to the per-user setting
// "vBorder", so the two must be changed together.
float CurMenuWidth = 3000;

// Takes the profile sheet control from Globals::Controls(), so the controls must be available
// before the first App() call. The pointer is borrowed: this class does not delete it.
clsApp::clsApp() : INIFile(automation::makeRef<ScriptINI>()), m_grid(&Globals::Controls().profileSheet()) {}

// Left to themselves the members would go in reverse order of declaration, settings first. Here
// the branches go first, while m_grid is still set, and the settings last.
clsApp::~clsApp()
{
    m_branches.reset();
    m_grid = nullptr;
    m_forms.reset();
    m_modules.reset();
    m_settings.reset();
}

// Starts as an empty list; Create() and loadProject() put the forms in. Inside the class the plain
// name means this method, hence ::Forms for the type.
Ref<Forms> clsApp::Forms()
{
    if (!m_forms)
        m_forms = automation::makeRef<::Forms>();
    return m_forms;
}

void clsApp::setForms(Ref<::Forms> forms)
{
    m_forms = std::move(forms);
}

Ref<Modules> clsApp::Modules()
{
    if (!m_modules)
        m_modules = automation::makeRef<::Modules>();
    return m_modules;
}

void clsApp::setModules(Ref<::Modules> modules)
{
    m_modules = std::move(modules);
}

// With a workbook the list is read from it, without one it starts empty. Either result is kept, so
// a workbook changed later shows only after m_branches is reset.
Ref<Branches> clsApp::Branches()
{
    if (!m_branches && m_grid)
        m_branches = ::Branches::load(*m_grid);
    else if (!m_branches)
        m_branches = automation::makeRef<::Branches>();
    return m_branches;
}

void clsApp::setBranches(Ref<::Branches> branches)
{
    m_branches = std::move(branches);
}

Variant clsApp::ActiveForm() const
{
    return Variant(static_cast<automation::Object *>(&Globals::ActiveForm()));
}

Variant clsApp::ModalForm() const
{
    return Variant(static_cast<automation::Object *>(&Globals::ModalForm()));
}

// Reads through Settings(), so it can throw when no grid is set; a store without this entry gives
// "".
QString clsApp::Name()
{
    auto entry = Settings()->Item(Variant(QStringLiteral("Name")));
    return entry ? entry->value().toString() : QString();
}

// Changes an existing entry only: when the store has no "Name", the call does nothing.
void clsApp::setName(const QString &name)
{
    if (auto entry = Settings()->Item(Variant(QStringLiteral("Name"))))
        entry->setValue(Variant(name));
}

QString clsApp::Caption()
{
    auto entry = Settings()->Item(Variant(QStringLiteral("Caption")));
    return entry ? entry->value().toString() : QString();
}

void clsApp::setCaption(const QString &caption)
{
    if (auto entry = Settings()->Item(Variant(QStringLiteral("Caption"))))
        entry->setValue(Variant(caption));
}

// Each call builds a new object, but its members capture nothing and ask Globals::RunPane() when
// used, so one a script has kept still reaches the current pane.
Variant clsApp::Doc() const
{
    // The run-document view, its members in the order scripts see them.
    using automation::Args;
    using Member = ServiceObject::Member;
    std::vector<Member> members{
        {QStringLiteral("Active"), [](Args) { return Variant(Globals::RunPane().isActive()); },
         [](const Variant &on) { Globals::RunPane().setActive(on.deref().toBool()); }},
        {QStringLiteral("Grid"),
         [](Args) {
             // The Ref made here ends with the full expression, so the Variant has to hold the
             // object by itself.
             return Variant(static_cast<automation::Object *>(
                 automation::makeRef<sheet::GridObject>(Globals::RunPane().Grid()).get()));
         },
         [](const Variant &grid) {
             // The cast gives null for a value that is not a grid object, and the pane's grid is
             // then set to null.
             auto *control = dynamic_cast<sheet::GridObject *>(grid.deref().toObject().get());
             Globals::RunPane().setGrid(control ? control->control() : nullptr);
         }},
        {QStringLiteral("Activate"), [](Args) { return Variant(Globals::RunPane().Activate()); }}};
    return Variant(static_cast<automation::Object *>(
        automation::makeRef<ServiceObject>(QStringLiteral("clsDocument"), std::move(members)).get()));
}

Variant clsApp::Tml() const
{
    return ScriptObjects::formEditorObject();
}

// Each read wraps the control in a new GridObject, so two reads give different objects for the
// same control.
Variant clsApp::gridObject() const
{
    return Variant(static_cast<automation::Object *>(automation::makeRef<sheet::GridObject>(m_grid).get()));
}

// Any value that is not a grid object clears m_grid. Settings() then throws if its store is not
// built yet, and Branches() starts an empty list; lists already built stay as they are.
void clsApp::setGridObject(const Variant &grid)
{
    auto *object = dynamic_cast<sheet::GridObject *>(grid.deref().toObject().get());
    m_grid = object ? object->control() : nullptr;
}

Ref<AppSettings> clsApp::Settings()
{
    if (!m_settings) {
        if (!m_grid)
            throw automation::Error::standard(automation::ErrObjectVariableNotSet);
        // While this is set, markSettingsModified() returns at once. Otherwise a mark made during
        // the load would call Settings() again with m_settings still empty and start another load,
        // without end.
        m_settingsLoading = true;
        Ref<AppSettings> store;
        try {
            store = AppSettings::load(*m_grid);
        } catch (...) {
            // Cleared on failure too, or later marks would be lost. m_settings is still empty, so
            // the next call tries the load again.
            m_settingsLoading = false;
            throw;
        }
        m_settingsLoading = false;
        m_settings = store;
    }
    return m_settings;
}

// Passing null makes the next Settings() call read the store from the workbook again.
void clsApp::setSettings(Ref<AppSettings> store)
{
    m_settings = std::move(store);
}

void clsApp::markSettingsModified()
{
    if (m_settingsLoading)
        return;
    Settings()->Modified = true;
}

QString clsApp::Path() const
{
    return modCommonFunctions::FolderOf(File);
}

void clsApp::Show()
{
    Globals::Window().widget().show();
}

bool clsApp::Active() const
{
    return m_grid && m_grid->Visible();
}

bool clsApp::RecentFilesUpdate(const QString &file)
{
    return RecentFiles::update(file);
}

void clsApp::RecentFilesRefresh()
{
    RecentFiles::refresh(Globals::Menus().recentFileItems());
}

void clsApp::Status(const QString &text)
{
    modCommonFunctions::SetStatusText(text);
}

// Adds the names a project's store lacks, with empty text; values already there are not touched.
void clsApp::ConvertSettings()
{
    auto store = Settings();
    for (const QString &name : ProjectWorkbook::convertedSettings())
        if (!store->Has(Variant(name)))
            store->Add(name, Variant(QString()));
}

// Drops what belongs to the open project but leaves the workbook in m_grid and the File name
// alone. The caller must replace the workbook before it uses a getter such as Settings(), which
// would otherwise be built from the old sheets again.
void clsApp::resetProject()
{
    auto forms = Forms();
    // Counts down so that the indexes still to come stay right whatever Delete does to those
    // behind: with three forms it deletes 3, 2, 1.
    for (int i = forms->Count(); i >= 1; --i)
        forms->Delete(Variant(int32_t(i)));
    // The editor empties and forgets the script it showed; one never made
    // showed none.
    if (CodeEditor *pane = CodeEditor::existing())
        pane->forgetScript();
    // The property dialogs show the old project's values: closed unsaved.
    if (PropertyDialogs *dialogs = Globals::PropertyDialogBoxes())
        dialogs->closeAll();
    Globals::releaseActiveForm();
    m_forms.reset();
    Globals::releaseProjectComponents();
    Globals::releaseREF();
    m_modules.reset();
    m_branches.reset();
    m_settings.reset();
    // When this is the global object, these two repeat the resets above and change nothing.
    Globals::App().m_branches.reset();
    Globals::App().m_settings.reset();
}

// With StartForm "Main", a rename from "main" to "Menu" sets it to "Menu". The test of from
// against to does count letter case, so a rename from "main" to "Main" is carried over as well.
void clsApp::formRenamed(const QString &from, const QString &to)
{
    if (from.isEmpty() || from == to)
        return;
    auto store = Settings();
    auto start = store->Item(Variant(QStringLiteral("StartForm")));
    if (!start || store->text(QStringLiteral("StartForm")).compare(from, Qt::CaseInsensitive) != 0)
        return;
    start->setValue(Variant(to));
    store->Modified = true;
}

void clsApp::updateCaption()
{
    // While the run document is active the title is not the design mode's to set.
    if (Globals::RunPane().isActive())
        return;
    auto forms = Forms();
    QString formName;
    QString formFile;
    // Without a current form both names stay empty, and the caption ends in empty brackets.
    if (auto form = forms->find(forms->CurId)) {
        formName = form->Name();
        formFile = form->File();
    }
    Globals::Window().widget().setWindowTitle(designCaption(formName, formFile));
}

// Joined with + and not with arg(), so a project or form name holding "%1" appears as it is.
QString clsApp::designCaption(const QString &what, const QString &file)
{
    return QStringLiteral("Velmora - ") + Name() + QStringLiteral(" (") + fileio::NativeName::shown(File)
         + QStringLiteral(") - ") + what + QStringLiteral(" (") + file + QLatin1Char(')');
}

// The order matters: settle the transaction, reset, prepare the workbook, and only then use the
// getters, which build their lists from it.
bool clsApp::Create()
{
    // The reset disconnects: an open transaction is settled by the user first.
    if (!Globals::SQLEditor().SettleOpenTransaction())
        return false;
    File.clear();
    resetProject();
    HostedControls &controls = Globals::Controls();
    AppWindow &window = Globals::Window();
    m_grid->InitTable();
    for (sheet::F1Book *control : {&controls.profileSheet(), &controls.runSheet(), &controls.designSheet(),
                                   &controls.popupSheet()})
        control->SheetCall176();
    ProjectWorkbook::buildSkeleton(*m_grid);
    // The reset emptied the store, so this builds it from the skeleton just made; the defaults are
    // then added to it.
    auto store = Settings();
    for (const auto &[name, value] : ProjectWorkbook::defaultSettings())
        store->Add(name, value);
    m_grid->setSheet(ProjectWorkbook::TitleSheet);
    auto forms = Forms();
    forms->Create();
    // Index 1 is the form just created, as the reset left the list empty.
    forms->Item(Variant(int32_t(1)))->Activate(false, true);
    if (CodeEditor *pane = CodeEditor::existing())
        pane->Clear();
    Globals::SQL().Disconnect();
    m_grid->setSheet(ProjectWorkbook::TitleSheet);
    // The menu width goes back to its default in memory and in the per-user setting alike.
    CurMenuWidth = 3000;
    ui::PerUserSettings::SaveSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QStringLiteral("vBorder"),
                                     QStringLiteral("3000"));
    // Nothing of a new project has been saved yet, so its settings, branches and components count
    // as changed from the start.
    Settings()->Modified = true;
    Branches()->Modified = true;
    Globals::ProjectComponents().Modified = true;
    RefreshMenu(true);
    Globals::Trees().projectTree()->setVisible(true);
    RefreshProjectExplorer(false);
    window.SizeControls(0);
    // Comes after the first form is activated, since the caption names the current form.
    updateCaption();
    return true;
}

// The script's entry to Load(), which needs a QString to write to. A name the user picks in the
// dialog goes back into the script's own variable; an omitted argument has none, so nothing is
// written.
bool clsApp::loadScript(Variant &strFile, Variant &AllForms)
{
    QString file = strFile.deref().isMissing() ? QString() : strFile.deref().toString();
    const bool all = !AllForms.deref().isMissing() && AllForms.deref().toBool();
    const bool result = Load(file, all);
    if (!strFile.deref().isMissing())
        strFile.target() = Variant(file);
    return result;
}

// Any error is swallowed, as neither value is worth refusing a project for; an error in the width
// part also skips the folder. A MENUWIDTH of "2999.6" becomes 3000, and a text that is no number
// leaves the width as it was.
void clsApp::readMenuWidthAndFolder()
{
    try {
        auto store = Settings();
        if (auto width = store->Item(Variant(QStringLiteral("MENUWIDTH")))) {
            bool ok = false;
            const double value = width->value().toString().toDouble(&ok);
            if (ok)
                CurMenuWidth = float(qRound(value));
        }
        ui::PerUserSettings::SaveSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QStringLiteral("vBorder"),
                                         QString::number(qRound(CurMenuWidth)));
        // For a project opened from a file this takes the place of the project's own folder, which
        // loadProject() set earlier.
        const QString folder = store->text(QStringLiteral("CURDIR"));
        if (!folder.isEmpty())
            CurrentFolder::set(folder);
    } catch (...) {
    }
}

// Goes from the checks that can refuse to the step that changes things: name, existence, reading
// aside, open transaction, then loadProject(). A return before that last step leaves the open
// project's lists and workbook in place.
bool clsApp::Load(QString &strFile, bool AllForms)
{
    if (strFile.isEmpty()) {
        const auto chosen = ProgramFileDialog::open(
            QStringLiteral("Open"), QString(),
            QStringLiteral("Project Files (*.vmp)|*.vmp|Project Template Files (*.vpt)|*.vpt"));
        if (!chosen) {
            Loading = false;
            return false;
        }
        if (chosen->isEmpty())
            return false;
        strFile = *chosen;
    }
    // strFile stays as it was given, because loadProject() also looks at that spelling; file
    // access here uses the resolved path.
    const QString path = CurrentFolder::resolve(strFile);
    if (!modCommonFunctions::FileExists(path)) {
        ui::PromptService::msgBox(FailureText::notFound(strFile), ui::vbCritical);
        return false;
    }
    // A project file that cannot be read is refused before anything is
    // reset: the open project stays as it was. What was read is the
    // project's workbook: the file is not read twice.
    std::shared_ptr<sheet::Workbook> projectBook;
    // In package mode the project comes through LoadObj() instead, so there is no workbook to read
    // ahead and projectBook stays null.
    if (!modMain::PackageMode) {
        try {
            projectBook = ProjectWorkbook::readAside(path);
        } catch (...) {
            ui::PromptService::msgBox(FailureText::loadFailure(QStringLiteral("project"), path, std::current_exception()),
                                      ui::vbCritical);
            return false;
        }
    }
    // The reset disconnects: an open transaction is settled by the user first.
    if (!Globals::SQLEditor().SettleOpenTransaction())
        return false;
    try {
        // The shared pointer keeps the workbook alive during the call; loadProject() only borrows
        // it.
        return loadProject(strFile, path, projectBook.get(), AllForms);
    } catch (...) {
        // Whatever was read so far is dropped: a new untitled project
        // takes its place, never half of the damaged one.
        const QString message = FailureText::loadFailure(QStringLiteral("project"), path, std::current_exception());
        // Runs after the message is made from the current exception and before the box is shown,
        // so the half-read project is already gone while the user reads.
        dropHalfLoaded();
        ui::PromptService::msgBox(message, ui::vbCritical);
        return false;
    }
}

// Errors from Create() are swallowed so that they do not hide the failure that led here. Loading
// is cleared here because loadProject() leaves it set when it throws.
void clsApp::dropHalfLoaded()
{
    try {
        Create();
    } catch (...) {
    }
    Loading = false;
}

// Works in two passes: the first finds each module's package path, so that the second can see
// where a run of modules from the same package begins and ends.
void clsApp::loadPackageModules()
{
    auto modules = Modules();
    const int count = modules->Count();
    QStringList libs;
    for (int i = 1; i <= count; ++i)
        libs << Globals::Project().GetPathLib(modules->Item(Variant(int32_t(i)))->Lib);
    for (int i = 1; i <= count; ++i) {
        // libs counts from 0 and the modules from 1. "Error" is GetPathLib's mark for failure;
        // such a module's Script is not set here.
        const QString &lib = libs.at(i - 1);
        if (lib == QStringLiteral("Error"))
            continue;
        // The modules of one package (the running one, or a library's) come
        // together: their entries are decrypted at once, as each costs a key
        // derivation of its own. They are still taken, and any failure
        // reported, one by one in their order.
        if (i == 1 || libs.at(i - 2) != lib) {
            // Done only at the start of a run. With the paths A, A, B, module 1 reads two names
            // ahead from A, module 2 adds nothing, and module 3 reads one from B. With A, B, A
            // there are three runs.
            QStringList names;
            for (int j = i; j <= count && libs.at(j - 1) == lib; ++j)
                names << modules->Item(Variant(int32_t(j)))->File();
            PackageEntry::readAhead(lib, names);
        }
        auto module = modules->Item(Variant(int32_t(i)));
        module->Script = LoadObj(1, module->File(), lib);
    }
    // Lets go of the entries read ahead once the modules have taken their scripts.
    PackageEntry::dropReadAhead();
}

// Fills the emptied project in steps that build on each other: workbook, libraries, modules,
// settings, forms, then the views. Loading stays set throughout, and an exception leaves it set
// for Load()'s handler to clear.
bool clsApp::loadProject(QString &strFile, const QString &path, sheet::Workbook *projectBook, bool AllForms)
{
    Loading = true;
    resetProject();
    if (modMain::PackageMode) {
        Globals::PackageZip().File = strFile;
        // LoadObj has shown the package's own error text.
        if (LoadObj(0, QString(), QString()) == QStringLiteral("Error")) {
            dropHalfLoaded();
            return false;
        }
        // A package whose libraries are not all there cannot run, so the window is closed; for a
        // project file the same call's result is not used.
        if (!Globals::Project().HasLibraris()) {
            Globals::Window().widget().close();
            return false;
        }
        Globals::ProjectComponents().LoadModules(true);
        loadPackageModules();
    } else {
        CurrentFolder::set(modCommonFunctions::FolderOf(path));
        // Uses the workbook Load() has already read, and goes to the file only when none was
        // passed.
        if (projectBook)
            m_grid->ReadFrom(*projectBook);
        else
            m_grid->Read(path, ProjectWorkbook::FileType);
        File = path;
        Globals::Project().HasLibraris();
        Globals::ProjectComponents().LoadModules(false);
        const bool isTemplate = path.toUpper().contains(QStringLiteral(".VPT"));
        auto modules = Modules();
        for (int i = 1; i <= modules->Count(); ++i) {
            auto module = modules->Item(Variant(int32_t(i)));
            // A template's scripts lie beside it under another ending: a module listed as
            // "Tools.vmm" is read from "Tools.vmt".
            if (isTemplate) {
                QString file = module->File();
                file.replace(QStringLiteral(".vmm"), QStringLiteral(".vmt"), Qt::CaseInsensitive);
                module->LoadScript(file);
                // Cleared only after the script is read. The module then has no file of its own,
                // as it belongs to a new project and not to the template.
                module->setFile(QString());
            } else if (module->Lib.isEmpty()) {
                // A module without Lib has its own script file; one with Lib takes its text out of
                // that library's package, if the path can be found.
                module->LoadScript(module->File());
            } else if (const QString lib = Globals::Project().GetPathLib(module->Lib); lib != QStringLiteral("Error")) {
                module->Script = LoadObj(1, module->File(), lib);
            }
        }
        // The project counts as untitled, so saving asks for a name instead of writing over the
        // template.
        if (isTemplate)
            File.clear();
    }
    // Needs the new workbook in m_grid, as it goes through Settings(), and comes before the
    // settings are read below.
    ConvertSettings();
    readMenuWidthAndFolder();
    // When no form is loaded an empty one is made, so the fallback to form 1 further down has
    // something to find.
    if (!Globals::ProjectComponents().LoadForms(AllForms))
        Forms()->Create();
    Globals::REF().Init();
    // Closes the old project's connection before Connect() below can open this one's.
    Globals::SQL().Disconnect();
    RefreshMenu(true);
    if (modMain::DesignMode) {
        QTreeWidget *projectTree = Globals::Trees().projectTree();
        projectTree->setVisible(true);
        RefreshProjectExplorer(false);
        RecentFilesUpdate(File);
        RecentFilesRefresh();
        // Checks that the entry exists before its text is read.
        const QString startForm = Settings()->Item(Variant(QStringLiteral("StartForm"))) ? Settings()->text(QStringLiteral("StartForm")) : QString();
        if (!startForm.isEmpty()) {
            auto forms = Forms();
            // A start form that no longer exists gives way to the first form.
            auto form = forms->HasName(startForm) ? forms->Item(Variant(startForm)) : forms->Item(Variant(int32_t(1)));
            if (form) {
                form->Activate(false, true);
                KeyedTree &tree = KeyedTree::of(projectTree);
                if (QTreeWidgetItem *node = tree.find(form->Name()))
                    tree.select(node);
                // existing() does not make an editor; only one already made and showing is
                // activated again.
                if (CodeEditor *pane = CodeEditor::existing(); pane && pane->Active())
                    pane->Activate(QString(), 2, 0, 0);
            }
        }
        // Each form's load named itself in the caption; the current form is
        // the one the caption must name.
        updateCaption();
    }
    // Compares the name as it was given, not the resolved path: a plain "Project.vmp" skips
    // Connect() altogether, while the same file given with its folder connects. The database view
    // opens only when Connect() succeeds.
    if (strFile != QStringLiteral("Project.vmp") && Connect())
        Globals::SQLEditor().OpenDB(false);
    Loading = false;
    return true;
}

// Checks nothing itself: the result, and any limit on the number of arguments, come from RunEvent.
bool clsApp::Run(const QString &strFunction, automation::Args Par)
{
    return Globals::ScriptHost().RunEvent(QString(), strFunction, Par);
}
