/*
 * Runs the main window's code editor over three kinds of document, told apart by Mode: 1 is a
 * script file on disk, 2 the script of a form, 3 the script of a module. Activate settles unsaved
 * text, sets Mode and Name, then lets Load fill the control and Show arrange menus, toolbars and
 * caption around it. Save sends the text back to the file, or through writeBack into the form or
 * module. Load and forgetScript set their texts while m_loading is true, so that these do not pass
 * for edits.
 */
#include "clsEditor.h"
#include "TypeInfos.h"

#include "fileio/NativeName.h"
#include "core/CurrentFolder.h"
#include "core/FileError.h"
#include "core/ProgramFileDialog.h"
#include "core/ProgramFolder.h"
#include "core/WholeFile.h"
#include "fileio/InputFile.h"
#include "fileio/TextDecoding.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "data/EditorSettings.h"
#include "data/clsSQLEditor.h"
#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "inspector/clsPropView.h"
#include "mainwindow/FileMenu.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/ProcedureList.h"
#include "script/TypeInfoReader.h"

#include "automation/Error.h"
#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeSenseGlobals.h"
#include "codeedit/CodeSenseObject.h"
#include "codeedit/EditorCommand.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/Twips.h"

#include <QAction>
#include <QFile>
#include <QScopedValueRollback>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using automation::Variant;
using ui::PromptService;

namespace {

const QString AppTitle = QStringLiteral("Velmora");
const QString ScriptFilter = QStringLiteral(
    "Script Form Files (*.vms)|*.vms|Script Template Files (*.vst)|*.vst|Script Libraries Files (*.vmm)|*.vmm|"
    "AddIns Files (*.vma)|*.vma");
// Save and SaveModified take this name for a script that has no file yet and lead to Save As
// instead of writing.
const QString Untitled = QStringLiteral("Untitled.vms");

automation::Ref<clsEditor> &instance()
{
    static automation::Ref<clsEditor> editor;
    return editor;
}

// Whatever the step throws ends here, including types not derived from std::exception. What the
// step did before the throw stays done and the rest of it is skipped, so work that must not fail
// together belongs in separate calls.
template <typename F>
void ignoringErrors(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

QString errorText(const std::exception &error)
{
    if (const auto *file = dynamic_cast<const FileError *>(&error))
        return file->description();
    if (const auto *automationError = dynamic_cast<const automation::Error *>(&error))
        return automationError->description();
    return QString::fromStdString(error.what());
}

// The stored script a document of mode 2 or 3 names, with its remembered caret.
struct StoredScript {
    QString *text = nullptr;
    bool *modified = nullptr;
    qint32 *line = nullptr;
    qint32 *col = nullptr;
    // Holds the form or module while the pointers above point into its fields. In writeBack and
    // Load the local reference ends before the pointers are used, so without this one they could
    // dangle.
    automation::Ref<automation::Object> owner;
};

StoredScript storedScript(const automation::Ref<Form> &form)
{
    if (!form)
        return {};
    return {&form->Script, &form->ScriptModified, &form->ScriptEditLastLine, &form->ScriptEditLastCol, form};
}

StoredScript storedScript(const automation::Ref<Module> &module)
{
    if (!module)
        return {};
    return {&module->Script, &module->ScriptModified, &module->ScriptEditLastLine, &module->ScriptEditLastCol,
            module};
}

// Shows or hides, enables or disables the design-mode items that exist.
void eachItem(frmMain &window, std::initializer_list<const char *> names, const std::function<void(QAction *)> &apply)
{
    for (const char *name : names)
        if (QAction *item = window.menuItem(QString::fromLatin1(name)))
            apply(item);
}

void eachButton(frmMain &window, std::initializer_list<const char *> keys, bool visible)
{
    for (const char *key : keys)
        if (QAction *button = window.toolButton(QString::fromLatin1(key)))
            button->setVisible(visible);
}

} // namespace

clsEditor &Globals::ScriptEditor()
{
    return *ScriptEditorRef();
}

// Builds the editor at the first request. The reference is stored after the constructor has
// returned, so code run by the constructor must not ask for the editor here: it would find none
// and start a second one.
automation::Ref<clsEditor> Globals::ScriptEditorRef()
{
    if (!instance())
        instance() = automation::makeRef<clsEditor>();
    return instance();
}

clsEditor *Globals::ScriptEditorIfCreated()
{
    return instance().get();
}

void Globals::releaseScriptEditor()
{
    instance() = {};
}

clsEditor::clsEditor()
{
    // Set before the package check, so that a package has the control too. The leading :: is
    // needed because Globals alone means the member inside this class.
    Script = ::Globals::frmMain().ctrEditor();
    if (modMain::PackageMode)
        return;
    ignoringErrors([this] { LoadTemplateMenu(); });
    ignoringErrors([this] {
        Globals = automation::makeRef<codeedit::CodeSenseGlobals>();
        EditorSettings::code().Apply(*Script, *Globals, modMain::IniFile());
    });
    ignoringErrors([this] { Script->setModified(false); });
    // The debugger's lists start empty: only their placeholders.
    Breakpoints = {BreakpointEntry{}};
    DebugVars = {WatchEntry{}};
}

clsEditor::~clsEditor() = default;

void clsEditor::readCatalogue()
{
    // A running package has no editor to complete in: the catalogue stays empty.
    if (m_catalogueRead || modMain::PackageMode)
        return;
    // Set before reading, so a file that cannot be read is not tried again on later calls; its
    // reference stays null.
    m_catalogueRead = true;
    const auto read = [](const char *file) {
        automation::Ref<TypeInfos> infos;
        ignoringErrors([&] {
            if (const automation::TypeLibrary *library =
                    ::Globals::TypeInfoReader().TypeLibInfoFromFile(QLatin1String(file)))
                infos = automation::makeRef<TypeInfos>(*library);
        });
        return infos;
    };
    ProgramInfos = read(TypeInfoReader::ProgramFile);
    DaoInfos = read(TypeInfoReader::DaoFile);
    GridInfos = read(TypeInfoReader::GridFile);
    VBScriptInfos = read(TypeInfoReader::VBScriptFile);
    RegInfos = read(TypeInfoReader::RegistryFile);
}

const automation::TypeLibrary *clsEditor::objInfosLibrary() const
{
    // Scripts can put other values into ObjInfos, since it is registered as a field. Both the kind
    // of value and the object's class are therefore checked, and everything but a TypeInfos gives
    // null.
    if (ObjInfos.type() != automation::VarType::Object)
        return nullptr;
    const auto *infos = dynamic_cast<const TypeInfos *>(ObjInfos.toObject().get());
    return infos ? &infos->library() : nullptr;
}

void clsEditor::SaveProp()
{
    // The mode is not looked at: in a package the control's design-time
    // values and the library's hot-key table are stored.
    codeedit::CodeSenseGlobals globals;
    EditorSettings::code().Save(*Script, Globals ? *Globals : globals, modMain::IniFile());
}

void clsEditor::setLastPlace(qint16 mode, const QString &name, qint32 line, qint32 col)
{
    LastMode = mode;
    LastName = name;
    LastLine = line;
    LastCol = col;
}

bool clsEditor::Active() const
{
    // Shown in the window's view area, also while the window itself is hidden.
    return Script && !Script->isHidden() && ::Globals::frmMain().currentView() == Script.data();
}

bool clsEditor::Hide()
{
    // False says that the editor was not on show, not that the save failed. Save runs before the
    // control is hidden, without the question SaveModified would ask.
    if (!Active())
        return false;
    Save();
    Script->setVisible(false);
    return true;
}

void clsEditor::Create()
{
    // A new file replaces the text, so unsaved edits are settled first and a cancel leaves
    // everything as it was. In Modes 2 and 3 Name and m_loaded stay: the form or module is still
    // the document, and the next Save writes the emptied text into it.
    if (Mode == 1) {
        if (!SaveModified())
            return;
        Clear();
        Name = Untitled;
        setCaptionOf(QStringLiteral(" - "));
    } else if (Mode == 2 || Mode == 3) {
        Clear();
    }
}

void clsEditor::Clear()
{
    ignoringErrors([this] {
        Script->ExecuteCmd(codeedit::CmdSelectAll, 0);
        Script->EditorCall57();
        Script->SetSel(std::nullopt, true);
    });
}

void clsEditor::forgetScript()
{
    // Mode 0 matches no branch in Save, which then writes nowhere, clears the modified mark and
    // returns true. The key in m_loaded goes too, so writeBack cannot reach the former form or
    // module through it.
    Mode = 0;
    Name.clear();
    m_loaded = {};
    if (!Script)
        return;
    {
        // Not an edit: the next project must not find text to write back.
        const QScopedValueRollback mute(m_loading, true);
        Script->setText(QString());
    }
    Script->setModified(false);
    Script->EditorCall70();
}

// True means that the text was written, or that its form or module no longer exists. False follows
// a cancelled Save As or a failure; SaveAs reports its own errors, so no second message appears
// here.
bool clsEditor::Save()
{
    try {
        if (Mode == 1) {
            // The whole Name is compared, without regard to case: untitled.VMS goes to Save As,
            // while a Name with a folder in front of Untitled.vms is written in place.
            const QString upper = Name.toUpper();
            if (upper != QLatin1String("UNTITLED.VMS") && upper != QLatin1String("UNTITLED.VMM")) {
                WholeFile::write(CurrentFolder::resolve(Name), Script->Text().toUtf8());
            } else if (!SaveAs()) {
                // A cancelled Save As keeps the text marked unsaved.
                return false;
            }
        } else if ((Mode == 2 || Mode == 3) && !writeBack()) {
            return false;
        }
        Script->setModified(false);
        return true;
    } catch (const std::exception &error) {
        PromptService::msgBox(errorText(error), ui::vbCritical, AppTitle);
        return false;
    }
}

bool clsEditor::writeBack()
{
    // The document is found by the runtime key it was loaded under, so a form
    // or module renamed meanwhile still gets its edits; one removed meanwhile
    // gets nothing, and the save is still done.
    StoredScript stored;
    if (Mode == 2) {
        auto forms = ::Globals::App().Forms();
        // An empty key leaves the lookup to Name. A filled key whose form is gone does not fall
        // back to Name, or the text could land in another form that has since taken the name.
        const QString key = loadedKey();
        automation::Ref<Form> form;
        if (!key.isEmpty())
            form = forms->find(key);
        else if (forms->HasName(Name))
            form = forms->Item(Variant(Name));
        if (!form)
            return true;
        // Both names take over a rename together, so that Name and m_loaded keep agreeing on the
        // document.
        Name = m_loaded.name = form->Name();
        stored = storedScript(form);
    } else {
        auto modules = ::Globals::App().Modules();
        const QString key = loadedKey();
        automation::Ref<Module> module;
        if (!key.isEmpty()) {
            if (modules->Has(Variant(key)))
                module = modules->Item(Variant(key));
        } else if (modules->HasName(Name)) {
            module = modules->Item(Variant(Name));
        }
        if (!module)
            return true;
        Name = m_loaded.name = module->Name();
        stored = storedScript(module);
    }
    if (!stored.text)
        return false;
    const QString text = Script->Text();
    // Only a changed text marks the script: an untouched project closes without a question.
    if (*stored.text != text) {
        *stored.text = text;
        *stored.modified = true;
    }
    // The end of the selection is remembered as the caret, and Load returns there. This happens
    // outside the comparison, so moving the caret does not mark the script as changed.
    const codeedit::CodeSenseRange range = Script->GetSel(true);
    *stored.line = range.EndLineNo;
    *stored.col = range.EndColNo;
    return true;
}

// In Mode 1 the chosen file becomes the document and the modified mark goes. In Modes 2 and 3 this
// writes a copy: the form or module stays the document and still has its edits to save. False
// covers both a cancelled dialog and an error already shown.
bool clsEditor::SaveAs(const QString &strFile)
{
    try {
        QString file = strFile;
        if (file.isEmpty()) {
            const std::optional<QString> chosen = ProgramFileDialog::save(QStringLiteral("Save"), Name, ScriptFilter);
            if (!chosen)
                return false;
            file = *chosen;
        }
        WholeFile::write(CurrentFolder::resolve(file), Script->Text().toUtf8());
        if (Mode == 1) {
            Name = file;
            setCaptionOf(QStringLiteral(" - "));
            Script->setModified(false);
        }
        return true;
    } catch (const std::exception &error) {
        PromptService::msgBox(errorText(error), ui::vbCritical, AppTitle);
        return false;
    }
}

// strFile counts in Mode 1, where an empty one opens the file dialog. In Modes 2 and 3 the script
// is looked up by Name, which the caller sets first. Mode 0 loads nothing and gives False without
// a message.
bool clsEditor::Load(const QString &strFile)
{
    QString file = strFile;
    bool result = false;
    try {
        if (Mode == 1) {
            if (file.isEmpty()) {
                const std::optional<QString> chosen = ProgramFileDialog::open(QStringLiteral("Open"), QString(), ScriptFilter);
                if (!chosen || chosen->isEmpty())
                    return false;
                file = *chosen;
            }
            const QString path = CurrentFolder::resolve(file);
            if (!modCommonFunctions::FileExists(path)) {
                // Nothing is read and the document stays; saying so beats a silent True.
                PromptService::msgBox(QStringLiteral("File '") + file + QStringLiteral("' not found"), ui::vbCritical,
                                      AppTitle);
                return false;
            }
            QString reason;
            const std::optional<QByteArray> bytes = fileio::InputFile::read(path, fileio::InputFile::ScriptLimit, &reason);
            if (!bytes)
                throw FileError(FileError::PathFileAccessError,
                                QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(file), reason));
            const QString text = fileio::TextDecoding::decode(*bytes);
            {
                // The rollback puts m_loading back at the end of the block, also when setText
                // throws; a flag left on would make later typing look like the program's own text.
                const QScopedValueRollback mute(m_loading, true);
                Script->setText(text);
            }
            // Name follows once the text is in the control, so a file that cannot be read leaves
            // both the text and Name as they were.
            Name = file;
            ::Globals::frmMain().setCaption(AppTitle + QStringLiteral(" (") + fileio::NativeName::shown(Name) + QStringLiteral(")"));
            ::Globals::App().RefreshProjectExplorer(false);
            Script->setModified(false);
            result = true;
        } else if (Mode == 2 || Mode == 3) {
            StoredScript stored;
            // Emptied before the lookup, so that a failing one does not leave the previous
            // document's key behind for writeBack.
            m_loaded = {};
            if (Mode == 2) {
                const automation::Ref<Form> form = ::Globals::App().Forms()->Item(Variant(Name));
                if (form)
                    m_loaded = {Mode, Name, form->ID};
                stored = storedScript(form);
            } else {
                auto modules = ::Globals::App().Modules();
                modules->CurId = modules->GetIDbyName(Name);
                const automation::Ref<Module> module = modules->Item(Variant(Name));
                if (module)
                    m_loaded = {Mode, Name, module->ID};
                stored = storedScript(module);
            }
            if (!stored.text)
                throw automation::Error(91);
            {
                // The program's own text is no edit of the script.
                const QScopedValueRollback mute(m_loading, true);
                Script->setText(*stored.text);
            }
            Script->setModified(false);
            Script->ExecuteCmd(codeedit::CmdCancelAnchor, 0);
            Script->SetCaretPos(*stored.line, *stored.col);
            result = true;
        }
    } catch (const std::exception &) {
        PromptService::msgBox(QStringLiteral("File '") + Name + QStringLiteral("' not found"), ui::vbCritical, AppTitle);
        return false;
    }
    ignoringErrors([this] { SetDeviders(); });
    ignoringErrors([this] { ShowBreakpoints(); });
    ignoringErrors([this] { Script->SetFocus(); });
    return result;
}

// True lets the caller replace the text: nothing was changed, it was saved, or the answer was No.
// False means Cancel, a cancelled Save As or a failed save. After No the modified mark stays until
// the caller resets it.
bool clsEditor::SaveModified()
{
    if (!Script || !Script->Modified())
        return true;
    const int answer = PromptService::msgBox(modMain::GetLocalString(1153) + QStringLiteral(" ") + Name,
                                             ui::vbQuestion | ui::vbYesNoCancel, AppTitle);
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbNo)
        return true;
    if (Name == Untitled)
        return SaveAs();
    // A failed save keeps the text: the caller must not replace it.
    return Save();
}

// Brings the window into the code view from whatever view came before, so items are set outright,
// not toggled. The order counts: run mode is left before the menus are arranged, and the prompt
// removal near the end is followed by a second hiding of run-mode menus.
void clsEditor::Show()
{
    frmMain &window = ::Globals::frmMain();
    window.setEnabled(true);
    window.showTree(window.tvProject);
    window.tvDocs->setVisible(false);
    // Reached from run mode (its toolbar's "Editor", or a script error while
    // a form starts, before the run counts as active): the code view is a
    // design view and carries the design menus.
    if (::Globals::RunDocument().Active || RunMenus::holdBar(window))
        RunMenus::setRunMode(window, false);
    ::Globals::RunDocument().Active = false;

    const auto show = [](QAction *a) { a->setVisible(true); };
    const auto hide = [](QAction *a) { a->setVisible(false); };
    eachItem(window, {"mnpProject", "mnpFile", "mnpView", "mnpHelp", "mnpEdit", "mnpAddIns"}, show);
    FileMenu::setFor(window, FileMenu::View::CodeEditor);
    eachItem(window,
             {"mnpForm", "mnpFormat", "mnpDatabase", "mnpEditClearContents", "mnpEditClearFormats", "mnpEditCopyCellFormat",
              "mnpEditGoto", "mnpEditPasteSpecial", "mnpEditSort", "mnpEditBar2", "mnpEditInsert", "mnpEditDelete",
              "mnpEditBar21"},
             hide);
    eachItem(window, {"mnpViewForm", "mnpViewHelpForm", "mnpViewSQL"}, [](QAction *a) { a->setEnabled(true); });
    eachItem(window, {"mnpViewScript"}, [](QAction *a) { a->setEnabled(false); });
    eachItem(window, {"mnpViewProjectExplorer"}, [](QAction *a) { a->setChecked(true); });
    eachItem(window, {"mnpViewDatabaseBrowser", "mnpViewMenuDesigner"}, [](QAction *a) { a->setChecked(false); });
    eachItem(window, {"mnpViewProjectExplorer", "mnpViewMenuDesigner"}, [](QAction *a) { a->setEnabled(true); });
    eachItem(window, {"mnpViewFormatToolbar", "mnpMenuDesigner"}, hide);

    ignoringErrors([] { ::Globals::SQLEditor().Hide(); });

    // The sheets leave with showView; the toolbars stand for the bands.
    window.showView(window.ctrEditor());
    if (auto *format = window.findChild<QToolBar *>(QStringLiteral("tbToolbarFormat")))
        format->setVisible(false);
    window.tbToolBar->setEnabled(true);
    window.tbToolBar->setVisible(true);

    eachButton(window, {"New", "Save", "Open"}, true);
    for (QAction *button : window.tbToolBar->actions()) {
        const QString key = button->objectName().toUpper();
        if (key.startsWith(QLatin1String("DOC")) || key.startsWith(QLatin1String("PH"))
            || key.startsWith(QLatin1String("PRINT")))
            button->setVisible(false);
        else if (key.startsWith(QLatin1String("EDIT")))
            button->setVisible(true);
    }
    // Has to follow the loop: a button named Document starts with DOC and would be hidden by it.
    eachButton(window,
               {"Cut", "Copy", "Paste", "Undo", "Redo", "Document", "Template", "SQL", "Project", "Database", "Menu",
                "AppProperty", "FormProperty"},
               true);
    // Also after the loop, which shows a button named Editor because of its EDIT prefix.
    eachButton(window, {"Tree", "Home", "Editor", "DBOpen", "DBBuild", "DBQuery"}, false);

    Script->setVisible(true);
    Script->setReadOnly(false);

    window.SizeControls(0);
    const double scaleHeight = ui::Twips::fromPixelsY(window.centralWidget()->height(), &window);
    // Both figures are twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so a central widget
    // 700 pixels high gives 10500 - 600 = 9900.
    window.SizeControls2(float(scaleHeight - 600), true);

    ignoringErrors([] { ::Globals::FormEditor().RemoveEmptyPrompt(); });
    // The pruning may have put the run-mode File and Document menus back.
    eachItem(window, {"mndDocument", "mndFile", "mndHelp", "mndView"}, hide);

    if (Mode == 1) {
        setCaptionOf(QStringLiteral(" - "));
    } else if (Mode == 2 || Mode == 3) {
        ignoringErrors([this, &window] {
            clsApp &app = ::Globals::App();
            QString what;
            QString file;
            // The form is taken from CurId, not from Name, so the caption relies on Activate
            // having made the opened form current. The file stays empty when no form has that key.
            if (Mode == 2) {
                what = ::Globals::ActiveForm().Name();
                auto forms = app.Forms();
                if (auto form = forms->find(forms->CurId))
                    file = form->FileScript();
            } else {
                what = QStringLiteral("Module");
                if (auto module = app.Modules()->Item(Variant(Name)))
                    file = module->File();
            }
            window.setCaption(app.designCaption(what, file));
        });
    }
}

void clsEditor::setCaptionOf(const QString &separator)
{
    ::Globals::frmMain().setCaption(AppTitle + separator + QStringLiteral(" (") + fileio::NativeName::shown(Name) + QStringLiteral(")"));
}

void clsEditor::Activate(const QString &strName, qint16 intMode, qint32 Line, qint32 Col)
{
    // Comes before Mode and Name change, because the question names the old document and Save
    // chooses its target by both. Cancel leaves the editor untouched.
    if (!SaveModified())
        return;
    Mode = intMode;
    QString name = strName;
    clsApp &app = ::Globals::App();
    ignoringErrors([&] {
        // Without a name, Mode 2 takes the current form, or the project's first when none is
        // current. In other modes an empty name stays empty, which in Mode 1 makes Load open the
        // file dialog.
        if (name.isEmpty() && Mode == 2) {
            auto forms = app.Forms();
            name = !forms->CurId.isEmpty() ? ::Globals::ActiveForm().Name()
                                           : forms->Item(Variant(int32_t(1)))->Name();
        }
    });
    Name = name;
    // Library scripts are not edited here: the project's first form's script opens instead.
    const auto openFirstForm = [&] {
        auto first = app.Forms()->Item(Variant(int32_t(1)));
        Name = first->Name();
        first->Activate(true, true);
    };
    ignoringErrors([&] {
        if (Mode == 2 && app.Forms()->HasName(Name) && !app.Forms()->Item(Variant(Name))->Lib.isEmpty()) {
            openFirstForm();
        } else if (Mode == 3 && app.Modules()->HasName(Name) && !app.Modules()->Item(Variant(Name))->Lib.isEmpty()) {
            // The replacement is a form, so the mode has to follow, or Load would look for the
            // form's name among the modules.
            Mode = 2;
            openFirstForm();
        }
    });
    // The window's title names the current form: the form whose script opens
    // becomes the current one, so that the title names the script typed into.
    ignoringErrors([&] {
        if (Mode != 2)
            return;
        auto forms = app.Forms();
        const QString id = forms->GetIDbyName(Name);
        if (id.isEmpty() || id == forms->CurId)
            return;
        if (auto form = forms->find(id)) {
            form->Activate(false, true);
            app.updateCaption();
        }
    });
    Load(Name);
    Show();
    ignoringErrors([&] { app.RefreshProjectExplorer(false); });
    ignoringErrors([] { ::Globals::PropertyInspector().RefreshModuleProperties(); });
    Script->setModified(false);
    Script->setReadOnly(false);
    Script->EditorCall70();
    if (Line > 0)
        Script->SetCaretPos(Line, Col);
}

qint32 clsEditor::GetLineNo() const
{
    // Gives the start of the selection, counted from 0; writeBack stores the end instead. Without
    // a control the answer is 0 too, the same as for the first line.
    return Script ? Script->GetSel(true).StartLineNo : 0;
}

qint32 clsEditor::GetColNo() const
{
    return Script ? Script->GetSel(true).StartColNo : 0;
}

std::pair<int, int> clsEditor::selectedLines() const
{
    const codeedit::CodeSenseRange range = Script->GetSel(true);
    // A selection ending on a later line leaves out the line its end stands
    // on, unless that is the text's last line.
    const int last = Script->LineCount() == range.EndLineNo + 1 ? range.EndLineNo : range.EndLineNo - 1;
    return {range.StartLineNo, last};
}

void clsEditor::rewriteLines(const std::function<void(QStringView, QString &)> &rewrite)
{
    ignoringErrors([&] {
        const auto [first, last] = selectedLines();
        if (last < first)
            return;
        // One replacement of the whole block, line ends kept as they are:
        // one undo step and one Change however many lines.
        codeedit::CodeSenseRange block;
        block.StartLineNo = first;
        block.EndLineNo = last;
        // The block ends behind the last character of its last line, so the line end after it
        // stays out.
        block.EndColNo = int(Script->GetLine(last).size());
        const QString text = Script->GetTextRange(block);
        QString result;
        result.reserve(text.size() + (last - first + 1) * 2);
        qsizetype at = 0;
        // The test is <= so that an empty last line still gets its call. Commenting the lines "a",
        // "" and "b" gives "'a", "'" and "'b"; CR LF between them counts as one end and is copied
        // as it was.
        while (at <= text.size()) {
            qsizetype end = at;
            while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
                ++end;
            rewrite(QStringView(text).mid(at, end - at), result);
            if (end >= text.size())
                break;
            qsizetype next = end + 1;
            if (text.at(end) == QLatin1Char('\r') && next < text.size() && text.at(next) == QLatin1Char('\n'))
                ++next;
            result += QStringView(text).mid(end, next - end);
            at = next;
        }
        Script->EditorCall51(result, block);
        Script->EditorCall56(last, false);
    });
}

// The mark goes to column 0, ahead of any indentation, and empty lines get one too: "  x = 1"
// becomes "'  x = 1". A line already commented gains a second mark.
void clsEditor::CommentsSelection()
{
    rewriteLines([](QStringView line, QString &out) {
        out += QLatin1Char('\'');
        out += line;
    });
}

// Takes away one mark a line, if nothing but spaces stands before it: "  'x" becomes "  x" and
// "''x" becomes "'x". A tab or code before the mark leaves the line as it is.
void clsEditor::UnCommentsSelection()
{
    rewriteLines([](QStringView line, QString &out) {
        qsizetype start = 0;
        while (start < line.size() && line.at(start) == QLatin1Char(' '))
            ++start;
        if (start >= line.size() || line.at(start) != QLatin1Char('\'')) {
            out += line;
            return;
        }
        // The blanks before the mark stay, the mark goes.
        out += line.left(start);
        out += line.mid(start + 1);
    });
}

// Takes the first line that contains the text anywhere, whatever the case, so a longer name or a
// comment higher up matches as well; pass enough of the header line to tell them apart. False
// leaves the caret in place.
bool clsEditor::SetCaretPosProc(const QString &Procedure)
{
    const int count = Script->LineCount();
    for (int i = 0; i < count; ++i) {
        if (Script->GetLine(i).contains(Procedure, Qt::CaseInsensitive)) {
            Script->ExecuteCmd(codeedit::CmdCancelAnchor, 0);
            Script->SetCaretPos(i, 0);
            return true;
        }
    }
    return false;
}


// Lists from the text in the control, including edits not yet saved, while GetDebugCode reads the
// stored script. A text of blanks alone gives an empty value instead of a list.
Variant clsEditor::GetListProcedures()
{
    const QString text = Script->Text();
    if (text.trimmed().isEmpty())
        return {};
    // A throw-away engine: listing never resets the code the running project holds.
    return Variant(ProcedureList::of(text));
}

// TypeScript is 1 for a form and anything else for a module, unlike Mode, where these are 2 and 3.
// Edits still in the control are missing until Save has written them back. An unknown module name
// gives an empty string.
QString clsEditor::GetDebugCode(const QString &NameScript, qint16 TypeScript) const
{
    // The stored text: breakpoints reach the script engine as lines of it
    // (breakpointLines), never as code put into the script.
    if (TypeScript == 1) {
        auto forms = ::Globals::App().Forms();
        if (auto form = forms->find(forms->GetIDbyName(NameScript)))
            return form->Script;
        return {};
    }
    auto modules = ::Globals::App().Modules();
    if (modules && modules->HasName(NameScript))
        if (auto module = modules->Item(Variant(NameScript)))
            return module->Script;
    return {};
}

// Old entries are cleared before new ones are added, so a repeated call does not double the menu.
// Sections count from 1, and the entry's key carries the position: the third section gets tml:3
// and shows its own name.
void clsEditor::LoadTemplateMenu()
{
    TemplateIni.setFileName(ProgramFolder::filePath(QStringLiteral("velmo.tme")));
    KeyedToolBar &bar = KeyedToolBar::of(::Globals::frmMain().tbToolBar);
    const QString button = QStringLiteral("EditTemplate");
    bar.clearButtonMenus(button);
    for (int i = 1; i <= TemplateIni.SectionsCount(); ++i)
        bar.addButtonMenu(button, i, QStringLiteral("tml:") + QString::number(i), TemplateIni.SectionName(i));
}

// The parameter Name is the template's section and hides the member of that name, the document. An
// unknown section, or one without TEMPLATE, returns before the text is touched.
void clsEditor::TemplateCopy(QString &Name)
{
    const codeedit::CodeSenseRange selection = Script->GetSel(false);
    codeedit::CodeSensePosition position;
    position.LineNo = selection.StartLineNo;
    position.ColNo = selection.StartColNo;
    if (!TemplateIni.SectionExists(Name) || !TemplateIni.ValueExists(Name, QStringLiteral("TEMPLATE")))
        return;
    QString text = TemplateIni.value(Name, QStringLiteral("TEMPLATE"));
    const QString blanks(position.ColNo, QLatin1Char(' '));
    // The pair is replaced first; the other order would use up its marks singly. At column 4, "If
    // x Then~~y~End If" puts y on a new line after four blanks and a tab, and End If on the next
    // after four blanks, level with the start.
    text.replace(QStringLiteral("~~"), QStringLiteral("\r\n") + blanks + QLatin1Char('\t'));
    text.replace(QStringLiteral("~"), QStringLiteral("\r\n") + blanks);
    Script->ReplaceText(text, position);
    SetDeviders();
    // Stores the text at once, so a script file without a name brings up Save As here.
    Save();
    ::Globals::App().RefreshProjectExplorer(false);
    ::Globals::frmMain().tvProject->viewport()->update();
}

Variant clsEditor::scriptObject() const
{
    return Script ? Variant(Script->scriptObject().get()) : Variant();
}

Variant clsEditor::globalsObject() const
{
    return Globals ? Variant(Globals.get()) : Variant();
}

const automation::ClassInfo &clsEditor::staticClassInfo()
{
    using C = clsEditor;
    using automation::opt;
    // Built once, at the first call. The strings are the names scripts use, so changing one breaks
    // scripts that call it, while the C++ name may differ, as isArray2 shows. Script and Globals
    // have no setter and can only be read. Left out, intMode is 2, so Activate without arguments
    // opens a form's script.
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsEditor"))
            .property<&C::scriptObject>(QStringLiteral("Script"))
            .property<&C::globalsObject>(QStringLiteral("Globals"))
            .field<&C::ObjInfos>(QStringLiteral("ObjInfos"))
            .field<&C::ActiveBreakpoint>(QStringLiteral("ActiveBreakpoint"))
            .field<&C::Suspend>(QStringLiteral("Suspend"))
            .field<&C::AllowDebug>(QStringLiteral("AllowDebug"))
            .field<&C::DebugVar>(QStringLiteral("DebugVar"))
            .field<&C::Mode>(QStringLiteral("Mode"))
            .field<&C::Name>(QStringLiteral("Name"))
            .field<&C::EditorKeyPress>(QStringLiteral("EditorKeyPress"))
            .field<&C::LastMode>(QStringLiteral("LastMode"))
            .field<&C::LastName>(QStringLiteral("LastName"))
            .field<&C::LastLine>(QStringLiteral("LastLine"))
            .field<&C::LastCol>(QStringLiteral("LastCol"))
            .method<&C::SaveProp>(QStringLiteral("SaveProp"))
            .property<&C::Active>(QStringLiteral("Active"))
            .method<&C::Hide>(QStringLiteral("Hide"))
            .method<&C::Create>(QStringLiteral("Create"))
            .method<&C::Clear>(QStringLiteral("Clear"))
            .method<&C::Save>(QStringLiteral("Save"))
            .method<&C::SaveAs>(QStringLiteral("SaveAs"), {opt("strFile", QString())})
            .method<&C::Load>(QStringLiteral("Load"), {opt("strFile", QString())})
            .method<&C::SaveModified>(QStringLiteral("SaveModified"))
            .method<&C::Show>(QStringLiteral("Show"))
            .method<&C::Activate>(QStringLiteral("Activate"),
                    {opt("strName", QString()), opt("intMode", qint16(2)), opt("Line", qint32(0)), opt("Col", qint32(0))})
            .method<&C::GetLineNo>(QStringLiteral("GetLineNo"))
            .method<&C::GetColNo>(QStringLiteral("GetColNo"))
            .method<&C::CommentsSelection>(QStringLiteral("CommentsSelection"))
            .method<&C::UnCommentsSelection>(QStringLiteral("UnCommentsSelection"))
            .method<&C::SetCaretPosProc>(QStringLiteral("SetCaretPosProc"), {"Procedure"})
            .method<&C::SetDeviders>(QStringLiteral("SetDeviders"))
            .method<&C::GetLex>(QStringLiteral("GetLex"),
                    {opt("LineAll", false), opt("pLine", qint32(-1)), opt("pCol", qint32(-1))})
            .method<&C::GetObjNonBr>(QStringLiteral("GetObjNonBr"), {"strObj"})
            .method<&C::GetWord>(QStringLiteral("GetWord"), {"strLex"})
            .method<&C::GetObj>(QStringLiteral("GetObj"), {"lword"})
            .method<&C::VarTypeInfo>(QStringLiteral("VarTypeInfo"), {"mVarTypeInfo"})
            .method<&C::GetListProcedures>(QStringLiteral("GetListProcedures"))
            .method<&C::TemplateCopy>(QStringLiteral("TemplateCopy"), {"Name"})
            .method<&C::ShowBreakpoints>(QStringLiteral("ShowBreakpoints"))
            .method<&C::ClearAllBreakpoints>(QStringLiteral("ClearAllBreakpoints"))
            .method<&C::ClearAllDebugVars>(QStringLiteral("ClearAllDebugVars"))
            .method<&C::SetBreakpoint>(QStringLiteral("SetBreakpoint"), {"Line"})
            .method<&C::GetDebugCode>(QStringLiteral("GetDebugCode"), {"NameScript", "TypeScript"})
            .method<&C::DebugVarsCount>(QStringLiteral("DebugVarsCount"))
            .property<&C::DebugVarsValue, &C::setDebugVarsValue>(QStringLiteral("DebugVarsValue"), {"No"})
            .property<&C::DebugVarsName>(QStringLiteral("DebugVarsName"), {"No"})
            .method<&C::DebugVarAdd>(QStringLiteral("DebugVarAdd"), {"Var"})
            .method<&C::DebugShow>(QStringLiteral("DebugShow"), {"NameScript", "TypeScript", "LineScript"})
            .method<&C::DebugDoEvents>(QStringLiteral("DebugDoEvents"))
            .method<&C::DebugHide>(QStringLiteral("DebugHide"))
            .method<&C::isArray2>(QStringLiteral("IsArray2"), {"Var"})
            .method<&C::ShowDebugVars>(QStringLiteral("ShowDebugVars"))
            .method<&C::ShowDebugVar>(QStringLiteral("ShowDebugVar"))
            .build();
    return info;
}
