/*
 * Builds the named objects that scripts and add-ins work with and binds them to a script engine.
 * list() and addInList() give names paired with makers; nothing is made until addTo() runs a
 * maker, and a maker that gives no value leaves its name out of the engine. Some objects are
 * existing globals put in a Variant, others are assembled here by service() from member functions
 * that look up their target at each call. The registry object is shared through regInstance() and
 * lasts until releaseReg().
 */
#include "ScriptObjects.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/DesignView.h"
#include "core/PropertyDialogs.h"
#include "core/RunView.h"
#include "FirstUseObject.h"
#include "ServiceObject.h"
#include "clsAddIns.h"
#include "clsPubFunc.h"

#include "core/clsApp.h"
#include "core/clsCalendar.h"
#include "core/ScriptINI.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "project/Branches.h"
#include "project/Forms.h"
#include "core/modMain.h"
#include "data/clsODBC.h"
#include "data/ScriptODBC.h"
#include "data/ScriptSQLEditor.h"
#include "data/clsSQLEditor.h"
#include "data/query/clsSQLBrowser.h"
#include "project/ActiveForm.h"
#include "project/Project.h"
#include "project/References.h"
#include "project/clsChart.h"
#include "view/clsModalForm.h"
#include "view/clsPopup.h"
#include "view/clsPopupMenu.h"

#include "automation/Error.h"
#include "com/bridge/ComponentTypes.h"
#include "registry/KeystashInterfaces.h"
#include "vbscript/ScriptControl.h"
#include "sheet/GridObject.h"

using automation::Args;
using automation::makeRef;
using dao::script::ScriptDatabase;
using dao::script::ScriptWorkspace;
using automation::Variant;
using Member = ServiceObject::Member;

namespace {

// Callers often pass the pointer of a makeRef temporary that ends with their statement, so from
// then on the returned Variant is what keeps the object alive.
Variant object(automation::Object *o)
{
    return Variant(o);
}

// Makes an object from a table: each member has a name, a function for a call or read and, for
// some, a second one for assignment.
Variant service(const QString &className, std::vector<Member> members = {})
{
    return object(automation::makeRef<ServiceObject>(className, std::move(members)).get());
}

// An argument that was not given comes back as an empty Variant, so the member functions can read
// optional arguments without checking the count first. For one that was given, target() supplies
// the value.
Variant arg(Args args, std::size_t i)
{
    return i < args.size() ? Variant(args[i].target()) : Variant();
}

// Left-out and empty arguments both give a null string; anything else is converted with toString.
QString text(Args args, std::size_t i)
{
    const Variant v = arg(args, i);
    return v.isEmpty() || v.isMissing() ? QString() : v.toString();
}

// A Boolean argument that may be left out.
bool flag(Args args, std::size_t i, bool byDefault)
{
    const Variant v = arg(args, i);
    return v.isEmpty() || v.isMissing() ? byDefault : v.toBool();
}

// Arguments the script leaves out get their defaults here: Load without one passes true, while
// SaveForm without any passes false and a null string.
Variant projectObject()
{
    // Each call reaches the project of its time: the object may outlive a release of the project.
    return service(
        QStringLiteral("Project"),
        {{QStringLiteral("Name"), [](Args) { return Variant(Globals::Project().Name()); }},
         {QStringLiteral("AddForm"), [](Args a) { return Variant(Globals::Project().AddForm(text(a, 0))); }},
         {QStringLiteral("DeleteForm"), [](Args a) { Globals::Project().DeleteForm(text(a, 0)); return Variant(); }},
         {QStringLiteral("CreateForm"), [](Args) { return Variant(Globals::Project().CreateForm()); }},
         {QStringLiteral("SaveForm"),
          [](Args a) { return Variant(Globals::Project().SaveForm(flag(a, 0, false), text(a, 1))); }},
         {QStringLiteral("Load"), [](Args a) { return Variant(Globals::Project().Load(flag(a, 0, true))); }},
         {QStringLiteral("UnLoad"), [](Args) { return Variant(Globals::Project().UnLoad()); }},
         {QStringLiteral("Modify"), [](Args) { Globals::Project().Modify(); return Variant(); }},
         {QStringLiteral("ReLoad"), [](Args) { Globals::Project().ReLoad(); return Variant(); }},
         {QStringLiteral("Compile"), [](Args) { Globals::Project().Compile(); return Variant(); }},
         {QStringLiteral("AddRef"),
          [](Args a) {
              // File is by reference: the script's variable gets the chosen file.
              QString file = text(a, 0);
              // AddRef takes the string by reference and may change it, so the write-back has to
              // come after this call.
              const bool added = Globals::Project().AddRef(file);
              // Only an argument passed by reference has a variable to write to. The file is
              // written back whether or not the reference was added.
              if (!a.empty() && a[0].isByRef())
                  a[0].target() = Variant(file);
              return Variant(added);
          }},
         {QStringLiteral("RemoveRef"), [](Args a) { return Variant(Globals::Project().RemoveRef(text(a, 0))); }},
         {QStringLiteral("GetPathLib"), [](Args a) { return Variant(Globals::Project().GetPathLib(text(a, 0))); }},
         {QStringLiteral("HasLibraris"), [](Args) { return Variant(Globals::Project().HasLibraris()); }}});
}

Variant referencesObject()
{
    return object(Globals::REFRef().get());
}

// Each call makes a new ScriptINI on the program's own settings file.
Variant iniFileObject()
{
    return object(makeRef<ScriptINI>(modMain::IniFile()).get());
}

Variant scriptEditorObject()
{
    return object(Globals::CodePane().automationObject());
}

// The design sheet as scripts see it.
Variant designSheetObject()
{
    return object(automation::makeRef<sheet::GridObject>(Globals::DesignPane().Grid()).get());
}

} // namespace

// The form designer, its members in their dispatch order.
Variant ScriptObjects::formEditorObject()
{
    // Turns a DesignView method without arguments or result into a member function. The design
    // pane is looked up at each call, not when the object is made, and the script gets an empty
    // value back.
    auto call = [](void (DesignView::*member)()) {
        return [member](Args) {
            (Globals::DesignPane().*member)();
            return Variant();
        };
    };
    return service(
        QStringLiteral("clsTemplate"),
        {{QStringLiteral("Grid"), [](Args) { return designSheetObject(); },
          [](const Variant &grid) {
              // An assigned value that is no grid object gives a null pointer here, and setGrid is
              // then called with nullptr.
              auto *control = dynamic_cast<sheet::GridObject *>(grid.deref().toObject().get());
              Globals::DesignPane().setGrid(control ? control->control() : nullptr);
          }},
         {QStringLiteral("Hide"), call(&DesignView::Hide)},
         {QStringLiteral("Active"), [](Args) { return Variant(Globals::DesignPane().Active()); }},
         {QStringLiteral("Sheet"), [](Args) { return Variant(int16_t(Globals::DesignPane().Sheet())); }},
         {QStringLiteral("ShowFormProperties"), call(&DesignView::ShowFormProperties)},
         {QStringLiteral("Create"), call(&DesignView::Create)},
         {QStringLiteral("Activate"), call(&DesignView::Activate)},
         {QStringLiteral("RemoveEmptyPrompt"), call(&DesignView::RemoveEmptyPrompt)},
         {QStringLiteral("SetAddIns"), [](Args) { return Variant(int16_t(Globals::DesignPane().SetAddIns())); }}});
}

namespace {

Variant sqlEditorObject()
{
    return object(automation::makeRef<ScriptSQLEditor>().get());
}

// The members work on the global progress bar, so each object made here shows and changes the same
// one.
Variant progressBarObject()
{
    return service(QStringLiteral("clsProgress"),
                   {{QStringLiteral("Show"),
                     [](Args a) {
                         // The default text stands in only when there is no argument at all; an
                         // empty string given by the script is passed on as empty.
                         ProgressBar().Show(a.empty() ? QStringLiteral("Progress...") : text(a, 0));
                         return Variant();
                     }},
                    {QStringLiteral("Hide"), [](Args) { ProgressBar().Hide(); return Variant(); }},
                    {QStringLiteral("value"), [](Args) { return Variant(int16_t(ProgressBar().value())); },
                     [](Variant &v) {
                         // setValue takes n by reference and may change it. Only when it did is
                         // the assigned Variant replaced by the new number; otherwise it keeps the
                         // value and type the script gave it.
                         const qint16 given = v.toInteger();
                         qint16 n = given;
                         ProgressBar().setValue(n);
                         if (n != given)
                             v = Variant(n);
                     }},
                    {QStringLiteral("text"), [](Args) { return Variant(ProgressBar().text()); },
                     [](const Variant &v) { ProgressBar().setText(v.toString()); }}});
}

// Wraps a value for the makers of objects that are present in every run, where onlyIf may give
// nothing instead.
std::optional<Variant> always(Variant v)
{
    return v;
}

// The one place that holds the registry object, used by Reg() and releaseReg(); empty means not
// made yet.
Variant &regInstance()
{
    static Variant reg;
    return reg;
}

} // namespace

// Makes the registry object at the first call and returns the kept one afterwards. If making it
// fails nothing is stored, so the next call tries again. The error leaves with "Reg" as its
// source, which tells the script's user which object failed.
Variant ScriptObjects::Reg()
{
    if (regInstance().isEmpty()) {
        try {
            regInstance() = com::createObject(CLSID_RegistryKey);
        } catch (automation::Error &failure) {
            failure.setSource(QStringLiteral("Reg"));
            throw;
        }
    }
    return regInstance();
}

// Makes the entry's object and binds it under its name. A failure is recorded in the engine first
// and then thrown on, so the engine has the error even if the caller catches it; the name is then
// not added.
void ScriptObjects::addTo(vbs::ScriptControl &engine, const Entry &entry)
{
    std::optional<automation::Variant> object;
    try {
        object = entry.make();
    } catch (automation::Error &failure) {
        // A source set deeper down is more precise and is kept; the entry's name only fills an
        // empty one.
        if (failure.source().isEmpty())
            failure.setSource(entry.name);
        engine.recordError(failure);
        throw;
    } catch (const std::exception &failure) {
        // Other exceptions carry no script error, so one is built for the engine from the standard
        // text, a colon and the exception's own message. The caller still receives the original
        // exception, not this one.
        automation::Error error = automation::Error::standard(automation::ErrCannotCreateObject);
        error.setSource(entry.name);
        error.setDescription(error.description() + QStringLiteral(": ") + QString::fromLocal8Bit(failure.what()));
        engine.recordError(error);
        throw;
    }
    // No value means the object does not exist in this run, such as DB without a connection. That
    // is no error: the name stays unknown to the engine.
    if (object)
        engine.addObject(entry.name, *object, false);
}

// Drops the kept object; the next Reg() makes a new one. A FirstUseObject that has already fetched
// its object has its own Variant and goes on using that.
void ScriptObjects::releaseReg()
{
    regInstance() = Variant();
}

std::vector<ScriptObjects::Entry> ScriptObjects::list()
{
    // The connection's objects are bound as the connection stands now (its
    // condition tested once): a reconnect or disconnect reaches scripts with
    // the next run-mode start.
    const clsODBC &connection = Globals::SQL();
    // Tested here and copied into the makers, so DB, WS and SQL agree with each other even if the
    // connection changes before addTo() runs them.
    const bool connected = connection.Dbs && connection.Connected;
    // Makes a maker that gives its object only when present is true. With connected true but no
    // Wrk, DB and SQL are made and WS gives nothing.
    auto onlyIf = [](bool present, std::function<Variant()> make) {
        return [present, make] { return present ? std::optional<Variant>(make()) : std::nullopt; };
    };
    return {
        {QStringLiteral("App"), [] { return always(object(Globals::AppRef().get())); }},
        {QStringLiteral("Project"), [] { return always(projectObject()); }},
        {QStringLiteral("Forms"), [] { return always(object(Globals::App().Forms().get())); }},
        {QStringLiteral("ActiveForm"), [] { return always(object(&Globals::ActiveForm())); }},
        {QStringLiteral("ModalForm"), [] { return always(object(&Globals::ModalForm())); }},
        {QStringLiteral("REF"), [] { return always(referencesObject()); }},
        {QStringLiteral("DB"), onlyIf(connected, [] { return object(makeRef<ScriptDatabase>(Globals::SQL().Dbs).get()); })},
        {QStringLiteral("WS"), onlyIf(connected && connection.Wrk,
                                      [] { return object(makeRef<ScriptWorkspace>(Globals::SQL().Wrk).get()); })},
        {QStringLiteral("SQL"), onlyIf(connected, [] { return object(makeRef<ScriptODBC>().get()); })},
        {QStringLiteral("Menu"), [] { return always(object(Globals::App().Branches().get())); }},
        {QStringLiteral("Grid"),
         [] { return always(object(automation::makeRef<sheet::GridObject>(Globals::RunPane().Grid()).get())); }},
        {QStringLiteral("Popup"), [] { return always(object(&Globals::Popup())); }},
        {QStringLiteral("PopupMenu"), [] { return always(object(&Globals::PopupMenu())); }},
        {QStringLiteral("Chart"), [] { return always(object(&Globals::Chart())); }},
        {QStringLiteral("Sys"), [] { return always(object(Globals::SysRef().get())); }},
        {QStringLiteral("IniFile"), [] { return always(iniFileObject()); }},
        {QStringLiteral("ScriptEditor"), [] { return always(scriptEditorObject()); }},
        {QStringLiteral("FormEditor"), [] { return always(ScriptObjects::formEditorObject()); }},
        {QStringLiteral("SQLEditor"), [] { return always(sqlEditorObject()); }},
        {QStringLiteral("VMApplication"), [] { return always(Globals::Window().scriptObject()); }},
        {QStringLiteral("SQLBrowser"), [] { return always(object(Globals::SQLBrowserRef().get())); }},
        // Made on first use: a registry store that cannot be read stops only
        // the scripts that use the registry, with the store's file and reason.
        {QStringLiteral("Reg"), [] { return always(object(makeRef<FirstUseObject>(&ScriptObjects::Reg).get())); }},
        {QStringLiteral("Calendar"), [] { return always(object(&Globals::Calendar())); }},
        {QStringLiteral("ProgressBar"), [] { return always(progressBarObject()); }},
    };
}

// Describes the classes assembled by service(), which have no class description of their own
// elsewhere in this code. The pointers lead into a static vector, so they stay valid for the rest
// of the program and the caller must not delete them.
std::vector<const automation::ClassInfo *> ScriptObjects::serviceClasses()
{
    // The members as the objects have them, read once from one object each.
    static const std::vector<automation::ClassInfo> infos = [] {
        std::vector<automation::ClassInfo> list;
        // Making these objects runs none of their member functions, so neither a project nor a
        // design pane is looked up. Each description is copied into the list before the temporary
        // object goes.
        for (Variant (*make)() : {&projectObject, &ScriptObjects::formEditorObject, &progressBarObject})
            list.push_back(make().toObject()->classInfo());
        return list;
    }();
    // The addresses are taken from the finished vector; growing it afterwards could move the
    // elements and leave them dangling.
    std::vector<const automation::ClassInfo *> classes;
    for (const automation::ClassInfo &info : infos)
        classes.push_back(&info);
    return classes;
}

// The same objects as for scripts with two differences: Grid is the sheet of the design pane
// instead of the run pane, and Addins is appended at the end.
std::vector<ScriptObjects::Entry> ScriptObjects::addInList()
{
    std::vector<Entry> entries = list();
    for (Entry &entry : entries) {
        // Only the maker is replaced, so the entry keeps its name and its place in the order.
        if (entry.name == QLatin1String("Grid"))
            entry.make = [] { return always(designSheetObject()); };
    }
    entries.push_back({QStringLiteral("Addins"), [] { return always(object(Globals::AddinsRef().get())); }});
    return entries;
}
