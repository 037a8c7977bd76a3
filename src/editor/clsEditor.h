#pragma once

#include "automation/Automation.h"
#include "core/CodeEditor.h"
#include "core/clsINI.h"
#include "script/ScriptDebugger.h"

#include "codeedit/CodeEditControl.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>
#include <QString>

namespace automation {
class TypeLibrary;
}
namespace codeedit {
class CodeSenseGlobals;
} // namespace codeedit
class TypeInfos;
class QEventLoop;

// The code editor pane: which document the main window's code editor holds
// (a script file, a form's or a module's script), loading it into the
// control and writing it back, the switch into the code view, and a few text
// services. One instance, the service object "ScriptEditor", also given to
// scripts under that name.
class clsEditor : public automation::Object, public CodeEditor, public ScriptDebugger {
    VELMO_AUTOMATION_OBJECT
public:
    // Binds the main window's code editor and, outside a package, applies
    // section "EDITOR" of the settings file and fills the template menu.
    clsEditor();
    ~clsEditor() override;

    // --- public variables, in interface order ---
    QPointer<codeedit::CodeEditControl> Script;
    automation::Ref<codeedit::CodeSenseGlobals> Globals;
    // The type catalogue the last type resolution chose (a TypeInfos); Nothing before.
    automation::Variant ObjInfos;
    bool ActiveBreakpoint = false;
    bool Suspend = false;
    bool AllowDebug = false;
    QString DebugVar;
    qint16 Mode = 0; // 0 none, 1 a script file, 2 a form's script, 3 a module's script
    QString Name;
    QString EditorKeyPress;
    // Where the code view was left; View > Code reopens it.
    qint16 LastMode = 0;
    QString LastName;
    qint32 LastLine = 0;
    qint32 LastCol = 0;

    // Writes the control's look and keys to section "EDITOR" and rewrites
    // the settings file (throws FileError when it cannot be written).
    void SaveProp();
    bool Active() const override;
    bool Hide() override;
    void Create();
    void Clear() override;
    bool Save() override;
    bool SaveAs(const QString &strFile = QString());
    bool Load(const QString &strFile = QString());
    bool SaveModified();
    void Show() override;
    void forgetScript() override;
    void Activate(const QString &strName = QString(), qint16 intMode = 2, qint32 Line = 0, qint32 Col = 0) override;
    qint32 GetLineNo() const override;
    qint32 GetColNo() const override;
    void CommentsSelection();
    void UnCommentsSelection();
    bool SetCaretPosProc(const QString &Procedure) override;
    // Divider lines after each procedure's end and above the first heading;
    // only adds dividers. Always False.
    bool SetDeviders();

    // --- the word at the caret and the type it denotes ---
    // The catalogue the last successful GetObj chose.
    enum class Catalogue { None, Program, Dao, Grid, VBScript, Registry };
    // The object expression ending at (pLine, pCol), upper case; pLine -1 is the caret.
    QString GetLex(bool LineAll = false, qint32 pLine = -1, qint32 pCol = -1);
    // Drops a call's bracket group and the plural ending before it, and a trailing ".".
    QString GetObjNonBr(QString &strObj) const { return withoutCallGroup(strObj); }
    // The part after the last separator.
    QString GetWord(QString &strLex) const { return lastWord(strLex); }
    // The type name the expression denotes ("" for none); sets the catalogue.
    QString GetObj(QString &lword);
    QString VarTypeInfo(qint16 &mVarTypeInfo) const { return varTypeName(mVarTypeInfo); }
    static QString withoutCallGroup(QString &strObj);
    static QString lastWord(const QString &strLex);
    // The display name of a variant type code.
    static QString varTypeName(qint16 code);
    Catalogue objInfosCatalogue() const { return m_catalogue; }
    // The library behind ObjInfos; null when it holds no catalogue.
    const automation::TypeLibrary *objInfosLibrary() const;
    automation::Variant GetListProcedures();
    // The script of a form (TypeScript 1, by form name) or module (2, by
    // module name) as it runs under the debugger; no line breaks are added,
    // so line numbers stay those of the stored script.
    QString GetDebugCode(const QString &NameScript, qint16 TypeScript) const override;
    // Inserts the template of section Name of "velmo.tme" at the selection's start.
    void TemplateCopy(QString &Name);

    // --- the debugger ---
    struct BreakpointEntry {
        QString Name;
        qint32 Kind = 0; // 1 a form's script, 2 any other
        QList<qint32> Lines;
    };
    struct WatchEntry {
        QString Name;
        automation::Variant Value;
        bool Failed = false; // Value holds the text of the evaluation's failure
    };
    // Position 0 of each holds a placeholder; entries are numbered from 1.
    QList<BreakpointEntry> Breakpoints{BreakpointEntry{}};
    QList<WatchEntry> DebugVars{WatchEntry{}};
    void ShowBreakpoints();
    void ClearAllBreakpoints();
    void ClearAllDebugVars();
    // Toggles Line in the current document's entry (the caller toggles the mark).
    void SetBreakpoint(qint32 &Line);
    automation::Variant DebugVarsCount() const;
    automation::Variant DebugVarsValue(const automation::Variant &No) const;
    void setDebugVarsValue(const automation::Variant &No, const automation::Variant &Value);
    automation::Variant DebugVarsName(const automation::Variant &No) const;
    // Adds a watch after checking that it is one expression; True when added.
    bool DebugVarAdd(const QString &Var);
    automation::Variant DebugShow(const automation::Variant &NameScript, const automation::Variant &TypeScript,
                                  const automation::Variant &LineScript);
    // Waits in an event loop of its own until ActiveBreakpoint is cleared.
    void DebugDoEvents();
    void DebugHide();
    static bool IsArray2(const automation::Variant &Var);
    bool isArray2(const automation::Variant &Var) const { return IsArray2(Var); }
    void ShowDebugVars();
    void ShowDebugVar();
    // The breakpoint image list: bit value 2 of a line's mark mask.
    static QList<QIcon> debugImages();
    // Ends every wait now (F5, Ctrl+F9, a watch added); each stop then goes
    // on as its flags say.
    void endWaits();
    // A script is stopped at a breakpoint.
    bool stopped() const { return m_stopDepth > 0; }
    // Closing the program during a stop: every wait ends, the stopped
    // scripts are interrupted and `afterwards` runs once the last stop is gone.
    void abandonStops(std::function<void()> afterwards = {});

    // ScriptDebugger, for the script host.
    std::vector<int> breakpointLines(const QString &name, qint16 kind) const override;
    void breakpointReached(const QString &name, qint16 kind, qint32 line, const WatchEvaluator &evaluate) override;

    // CodeEditor, for the model.
    qint16 mode() const override { return Mode; }
    QString name() const override { return Name; }
    void setLastName(const QString &name) override { LastName = name; }
    void setLastPlace(qint16 mode, const QString &name, qint32 line, qint32 col) override;
    codeedit::CodeEditControl *control() override { return Script.data(); }
    automation::Object *automationObject() override { return this; }

    // True while Load puts a document into the control: its Change is no edit.
    bool loading() const { return m_loading; }
    // The template file as read when the menu was filled.
    const clsINI &templates() const { return TemplateIni; }

private:
    automation::Variant scriptObject() const;
    automation::Variant globalsObject() const;
    void LoadTemplateMenu();
    // The lines the comment commands work on: [first, last]; last < first for none.
    std::pair<int, int> selectedLines() const;
    // Replaces the selected lines as one block, each line through rewrite.
    void rewriteLines(const std::function<void(QStringView, QString &)> &rewrite);
    bool writeBack();
    void setCaptionOf(const QString &separator);
    // The current document as the breakpoint list names it.
    qint32 documentKind() const { return Mode == 2 ? 1 : 2; }
    void evaluateWatches(const WatchEvaluator &evaluate);
    std::vector<QPointer<QEventLoop>> m_waits;
    int m_stopDepth = 0;
    bool m_abandoned = false;
    std::function<void()> m_afterStops;

    // The expression of the last Set assignment to w's variable in the current procedure.
    QString ResolveSetVariable(QString &w);
    QString withStatementWord(const QString &w);

    // The completion catalogue, read once when completion first needs it
    // (reading it at start-up delayed the main window); each empty when its
    // library could not be read.
    void readCatalogue();
    bool m_catalogueRead = false;
    automation::Ref<TypeInfos> ProgramInfos;
    automation::Ref<TypeInfos> DaoInfos;
    automation::Ref<TypeInfos> GridInfos;
    automation::Ref<TypeInfos> VBScriptInfos;
    automation::Ref<TypeInfos> RegInfos;

    clsINI TemplateIni;
    bool m_loading = false;
    // The form or module Load showed in modes 2 and 3, by its runtime key:
    // Save finds it by this key, whatever its name has become meanwhile. It
    // holds only while Mode and Name are still the ones Load had.
    struct LoadedDocument {
        qint16 mode = 0;
        QString name;
        QString key;
    } m_loaded;
    QString loadedKey() const { return m_loaded.mode == Mode && m_loaded.name == Name ? m_loaded.key : QString(); }
    Catalogue m_catalogue = Catalogue::None;
};

namespace Globals {
// The code editor object, created on first use.
clsEditor &ScriptEditor();
automation::Ref<clsEditor> ScriptEditorRef();
// The code editor object when it has been created; nullptr before.
clsEditor *ScriptEditorIfCreated();
void releaseScriptEditor();
} // namespace Globals
