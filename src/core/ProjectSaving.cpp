// Saving the project: the project file, its forms and modules, the list
// sheets, templates and the object file; reading the project back out of a
// package.
#include "AppSettings.h"
#include "ProgramFileDialog.h"
#include "ProjectSaveState.h"
#include "CodeEditor.h"
#include "CurrentFolder.h"
#include "WholeFile.h"
#include "clsApp.h"
#include "FailureText.h"
#include "modCommonFunctions.h"

#include "AppWindow.h"
#include "CodeEditor.h"
#include "HostedControls.h"
#include "project/Branches.h"
#include "project/Component.h"
#include "project/Components.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/PackageEntry.h"
#include "project/References.h"
#include "project/SheetBlob.h"
#include "script/clsPubFunc.h"
#include "core/Settings.h"
#include "sheet/F1Book.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "fileio/NativeName.h"

#include "automation/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {
const QString SaveStatus = QStringLiteral("Save Project...");

// The status text is emptied however saving ends.
struct StatusText {
    StatusText() { modCommonFunctions::SetStatusText(SaveStatus); }
    ~StatusText() { modCommonFunctions::SetStatusText(QString()); }
};

bool isTemplate(const QString &file)
{
    return file.toUpper().contains(QStringLiteral(".VPT"));
}

// A name given by the caller (a script) is saved without a dialog. A form or
// module of the project's own that has no file yet could only be named by
// asking, so the save stops before anything is written and names it.
void requireOwnFiles()
{
    auto forms = Globals::App().Forms();
    for (int i = 1; i <= forms->Count(); ++i) {
        auto form = forms->Item(automation::Variant(qint32(i)));
        if (form && form->Lib.isEmpty() && form->File().isEmpty())
            throw automation::Error(75, FailureText::noFileYet(QStringLiteral("form"), form->Name()));
    }
    auto modules = Globals::App().Modules();
    for (int i = 1; i <= modules->Count(); ++i) {
        auto module = modules->Item(automation::Variant(qint32(i)));
        if (module && module->Lib.isEmpty() && module->File().isEmpty())
            throw automation::Error(75, FailureText::noFileYet(QStringLiteral("module"), module->Name()));
    }
}

// A write that failed keeps the old file (the writer's promise) and says why.
void reportSaveFailure(const QString &file, std::exception_ptr error)
{
    ui::PromptService::msgBox(QStringLiteral("Project '") + ui::quoted(file) + QStringLiteral("' could not be saved") +
                                  FailureText::reasonLine(error),
                              ui::vbCritical);
}
} // namespace

QString clsApp::objectFileFor(const QString &projectFile)
{
    // Always a file of its own whose name holds ".vop", whatever the
    // project file was called.
    const int at = projectFile.lastIndexOf(QStringLiteral(".vmp"), -1, Qt::CaseInsensitive);
    if (at < 0)
        return projectFile + QStringLiteral(".vop");
    return projectFile.left(at) + QStringLiteral(".vop") + projectFile.mid(at + 4);
}

bool clsApp::Save(bool WithObjFile)
{
    // A value still being typed in the inspector or a cell is part of the
    // form saved; one refused stops the save.
    if (!Globals::Window().finishPendingEdit())
        return false;
    if (File.isEmpty()) {
        QString name;
        qint16 type = 12;
        const bool saved = SaveAs(name, type, WithObjFile);
        modCommonFunctions::SetStatusText(QString());
        return saved;
    }
    StatusText status;
    saveEditorText();
    try {
        if (!Modules()->Save(QString()))
            return false;
        if (!Forms()->Save(WithObjFile, QString()))
            return false;
        Pack();
        if (!modCommonFunctions::FileExists(File) || WithObjFile || m_grid->Modified()) {
            m_grid->Write(File, 12);
            if (WithObjFile)
                SaveObj();
            m_grid->setModified(false);
        }
        return true;
    } catch (...) {
        reportSaveFailure(File, std::current_exception());
        return false;
    }
}

void clsApp::saveEditorText()
{
    // The code editor's text goes back into its script before the scripts are
    // written, once the project's target is known (a cancel writes nothing).
    if (CodeEditor *editor = CodeEditor::existing())
        editor->Save();
}

bool clsApp::SaveAs(QString &strFile, qint16 &intType, bool WithObjFile)
{
    if (!Globals::Window().finishPendingEdit())
        return false;
    const bool asked = strFile.isEmpty();
    if (asked) {
        try {
            const auto chosen = ProgramFileDialog::save(
                QStringLiteral("Save Project As"), Name(),
                QStringLiteral("Project Files (*.vmp)|*.vmp|Project Template Files (*.vpt)|*.vpt"));
            if (!chosen || chosen->isEmpty())
                return false;
            strFile = *chosen;
        } catch (...) {
            modCommonFunctions::SetStatusText(QString());
            return false;
        }
    }
    // A name from a script is the current folder's, as the dialogs' are.
    strFile = fileio::NativeName::cleanPath(CurrentFolder::resolve(strFile));
    StatusText status;
    // A Save As that does not succeed (a form's or module's name cancelled,
    // a write that failed) leaves the project as it found it: the next Save
    // writes into the project's own folder, and what went only into the
    // abandoned target is still to be saved.
    std::optional<ProjectSaveState> before;
    bool saved = false;
    const auto putBack = qScopeGuard([&] {
        if (before && !saved)
            before->restore();
    });
    try {
        // Nothing of the project is written (nor its forms given new keys)
        // for a target that cannot take the project file.
        WholeFile::checkWritable(strFile);
        const bool toTemplate = isTemplate(strFile);
        // A template names its forms' and modules' files itself.
        if (!asked && !toTemplate)
            requireOwnFiles();
        before.emplace();
        CurrentFolder::set(modCommonFunctions::FolderOf(strFile));
        RenewFormKeys();
        saveEditorText();
        QString folder;
        if (toTemplate) {
            folder = modCommonFunctions::FolderOf(strFile);
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
        }
        if (!Modules()->Save(folder))
            return false;
        if (!Forms()->Save(WithObjFile, folder))
            return false;
        Pack();
        if (toTemplate)
            PackTemplate(folder);
        m_grid->Write(strFile, intType);
        if (toTemplate) {
            // A template is a copy: the project goes on saving where it saved
            // before (its folder, its forms' and modules' files, the keys its
            // own file names), and what was unsaved stays so.
            before->restore();
        } else {
            m_grid->setModified(false);
            File = strFile;
            Globals::Window().widget().setWindowTitle(QStringLiteral("Velmora") + QStringLiteral(" - ") + Name() +
                                          QStringLiteral(" - ") + QStringLiteral(" (") + File + QStringLiteral(")"));
            RefreshProjectExplorer(false);
        }
        if (WithObjFile)
            SaveObj();
        saved = true;
        return true;
    } catch (...) {
        if (!asked)
            throw;
        reportSaveFailure(strFile, std::current_exception());
        return false;
    }
}

void clsApp::RenewFormKeys()
{
    // Each own form takes a fresh key, and its component and menu labels
    // follow it (a form of a library keeps its key).
    auto forms = Forms();
    const int count = forms->Count();
    for (int i = 1; i <= count; ++i)
        if (auto form = forms->Item(automation::Variant(qint32(i))))
            form->RenewKey();
}

void clsApp::Pack()
{
    const QString version = clsPubFunc::versionText();
    if (Settings()->text(QStringLiteral("VerVM")) != version) {
        if (auto entry = Settings()->Item(automation::Variant(QStringLiteral("VerVM"))))
            entry->setValue(automation::Variant(version));
    }
    if (Settings()->Modified)
        Settings()->Update();
    if (Branches()->Modified)
        Branches()->Update();
    Components &registry = Globals::ProjectComponents();
    if (registry.Modified)
        registry.Update();
    if (Globals::REF().Modified)
        Globals::REF().Update();
}

void clsApp::PackTemplate(const QString &strTemplPath)
{
    Components &registry = Globals::ProjectComponents();
    m_grid->setSheet(2);
    const int count = registry.Count();
    for (int i = 1; i <= count; ++i) {
        Component *c = registry.Item(QVariant(i));
        if (!c)
            continue;
        if (c->ObjType == 1)
            m_grid->setTextSRC(2, i + 1, 3, strTemplPath + c->ObjName + QStringLiteral(".vft"));
        else if (c->ObjType == 2)
            m_grid->setTextSRC(2, i + 1, 3, strTemplPath + c->ObjName + QStringLiteral(".vmt"));
    }
    m_grid->setSheet(4);
}

void clsApp::SaveObj()
{
    // An untitled project (one saved only as a template) has no file to
    // write its image beside.
    if (File.isEmpty())
        return;
    const auto blob = SheetBlob::capture(*m_grid);
    if (!blob)
        return;
    WholeFile::write(objectFileFor(File), *blob);
}

QString clsApp::LoadObj(qint16 intType, const QString &strFile, const QString &Lib)
{
    sheet::F1Book &target = Lib.isEmpty() ? *m_grid : Globals::Controls().popupSheet();
    return PackageEntry::load(Lib, intType != 0 ? strFile : QStringLiteral(".VOP"), intType, target);
}
