/*
 * Shows a form on the run sheet, either as a plain switch or modally, with the calling script
 * blocked in a nested event loop until the mode returns to 0. For a modal call, Show freezes the
 * calling form on the popup sheet, shows the target, waits, then brings the caller back and
 * returns RetCode. Hide and setMode run inside that loop and end it through m_wait. Script
 * parameters and picked rows share one list, m_params, limited by both ParamCount and what is
 * stored.
 */
#include "clsModalForm.h"

#include "View.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "automation/Ref.h"
#include "core/modCommonFunctions.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/ExplorerTrees.h"
#include "core/HostedControls.h"
#include "core/RunWindow.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/MousePointer.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QEventLoop>
#include <QTreeWidget>

using automation::Variant;

namespace {
automation::Ref<clsModalForm> &instance()
{
    static automation::Ref<clsModalForm> runner;
    return runner;
}

using modCommonFunctions::skipOnError;

// A light red: the row's own text, dark as a form's text usually is, stays
// readable on it (a deep red fill hid it).
constexpr sheet::ColorRef pickedRowColour = 0xAAAAFF; // RGB(255, 170, 170)
constexpr int16_t refreshNormal = 0;
constexpr int16_t showWithoutShowProcedure = 1;

void critical(const QString &text)
{
    ui::PromptService::msgBox(text, ui::vbCritical, QStringLiteral("Velmora"));
}

bool given(const Variant &v)
{
    return !v.deref().isMissing();
}

// The argument as a 32-bit float, or nothing when it is left out or does
// not convert: the field then keeps its value.
void takeEdge(float &field, const Variant &v)
{
    if (given(v))
        skipOnError([&] { field = v.deref().toSingle(); });
}
} // namespace

clsModalForm &Globals::ModalForm()
{
    if (!instance())
        instance() = automation::makeRef<clsModalForm>();
    return *instance();
}

void Globals::releaseModalForm()
{
    // Show keeps its own reference while it waits, so dropping this one would not run the
    // destructor; the wait has to be ended first or the loop would go on.
    if (instance())
        instance()->abandonWait();
    instance().reset();
}

const automation::ClassInfo &clsModalForm::staticClassInfo()
{
    using automation::opt;
    using C = clsModalForm;
    // Hide has two overloads; the cast registers the Variant one, so that an omitted code can be
    // told from a 0.
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsModalForm"))
            .field<&C::ParentForm>(QStringLiteral("ParentForm"))
            .field<&C::RetCode>(QStringLiteral("RetCode"))
            .field<&C::ParamCount>(QStringLiteral("ParamCount"))
            .field<&C::X0>(QStringLiteral("X0"))
            .field<&C::x1>(QStringLiteral("x1"))
            .field<&C::Y0>(QStringLiteral("Y0"))
            .field<&C::y1>(QStringLiteral("y1"))
            .property<&C::Param, &C::setParam>(QStringLiteral("Param"), {opt("Index", Variant(int32_t(0)))})
            .method<&C::ParamClear>(QStringLiteral("ParamClear"))
            .property<&C::Mode, &C::setMode>(QStringLiteral("Mode"))
            .method<static_cast<Variant (C::*)(const Variant &)>(&C::Hide)>(QStringLiteral("Hide"),
                    {opt("mRetCode")})
            .method<&C::Show>(QStringLiteral("Show"),
                    {"vntIndexName", opt("intMode", Variant(int32_t(0))).enumeration(QStringLiteral("vmgModalFormshowConstants")), opt("lX0"), opt("lY0"), opt("lX1"),
                     opt("lY1")})
            .method<&C::SelRec>(QStringLiteral("SelRec"), {"nRec"})
            .build();
    return info;
}

clsModalForm::clsModalForm() = default;

clsModalForm::~clsModalForm()
{
    abandonWait();
}

// Unlike setMode(0) this touches no menu or tree, so the destructor can call it without reaching
// for other global objects.
void clsModalForm::abandonWait()
{
    m_mode = 0;
    if (m_wait)
        m_wait->quit();
}

// The mode is stored first because waitWhileModal tests it before entering its loop. Each control
// is switched under its own skipOnError, so one failing entry neither stops the others nor keeps
// the loop from being quit.
void clsModalForm::setMode(qint32 mode)
{
    m_mode = mode;
    const bool unlocked = mode == 0;
    skipOnError([&] {
        if (QTreeWidget *tree = Globals::Trees().menuTree())
            tree->setEnabled(unlocked);
    });
    for (const char *entry : {"mndHome", "mndFileExit", "mndViewProject"})
        skipOnError([&] { Globals::RunControls().setMenuEnabled(QString::fromLatin1(entry), unlocked); });
    if (unlocked && m_wait)
        m_wait->quit();
}

// Scripts can set ParamCount freely, so it may disagree with the storage and both limit the
// result: with ParamCount 5 and three stored elements (position 0 included) this gives 2, and a
// negative ParamCount gives 0.
qint32 clsModalForm::storedCount() const
{
    const qint32 stored = m_params.empty() ? 0 : qint32(m_params.size()) - 1;
    return qBound(0, ParamCount, stored);
}

Variant clsModalForm::Param(qint32 Index) const
{
    if (Index < 1 || Index > storedCount()) {
        critical(QStringLiteral("Parameter not found\r\n") + QString::number(Index));
        return Variant();
    }
    return m_params[std::size_t(Index)];
}

void clsModalForm::setParam(qint32 Index, const Variant &value)
{
    if (Index < 1)
        throw automation::Error::standard(automation::ErrSubscriptOutOfRange);
    if (Index > ParamCount)
        ParamCount = Index;
    // Position and index are the same number, hence the size of Index + 1. On an empty list
    // setParam(3, v) gives four elements and ParamCount 3, with positions 1 and 2 Empty.
    if (m_params.size() <= std::size_t(Index))
        m_params.resize(std::size_t(Index) + 1);
    m_params[std::size_t(Index)] = value.deref();
}

void clsModalForm::ParamClear()
{
    m_params.assign(1, Variant());
    ParamCount = 0;
}

Variant clsModalForm::Hide(const Variant &mRetCode)
{
    // The code is converted before anything changes: a missing or wrong one
    // is the caller's error and the modal form goes on.
    if (!given(mRetCode))
        throw automation::Error::standard(automation::ErrArgumentNotOptional);
    Hide(mRetCode.deref().toLong());
    return Variant();
}

void clsModalForm::Hide(qint32 mRetCode)
{
    // Show reads RetCode after its loop ends, so the code has to be in place when setMode(0) quits
    // that loop.
    RetCode = mRetCode;
    setMode(0);
    Globals::Controls().runSheet().setRowMode(false);
}

// Toggles a row in the shared list: with 4, 7, 9 stored, SelRec(7) leaves 4, 9 and clears the
// fill; a second SelRec(7) appends it, giving 4, 9, 7.
void clsModalForm::SelRec(qint32 nRec)
{
    int pattern = 1;
    const qint32 count = storedCount();
    for (qint32 i = 1; i <= count; ++i) {
        const Variant &value = m_params[std::size_t(i)];
        bool same = false;
        // Values are compared as doubles, so a stored 7.5 does not match row 7. Empty positions
        // are passed over, and an entry that cannot be converted counts as no match.
        skipOnError([&] { same = !value.isEmpty() && value.toDouble() == double(nRec); });
        if (same) {
            m_params.erase(m_params.begin() + i);
            ParamCount = count - 1;
            m_params.resize(std::size_t(ParamCount) + 1);
            pattern = 0;
            break;
        }
    }
    if (pattern == 1) {
        // A ParamCount larger than the storage is brought down first, as setParam only ever raises
        // it; the new row then follows directly after the last stored one.
        ParamCount = count;
        setParam(count + 1, Variant(nRec));
    }
    sheet::F1Book &run = Globals::Controls().runSheet();
    run.SetSelection(nRec, -1, nRec, -1);
    run.SetPattern(pattern, pickedRowColour, 0);
}

// Removes the fills but keeps the list, from which the script that called Show reads the picked
// rows. A value that is no row number is skipped alone.
void clsModalForm::ClearPickedRows()
{
    sheet::F1Book &run = Globals::Controls().runSheet();
    for (qint32 i = 1; i <= storedCount(); ++i) {
        skipOnError([&] {
            const qint32 row = m_params[std::size_t(i)].toLong();
            run.SetSelection(row, -1, row, -1);
            run.SetPattern(0, 0, 0);
        });
    }
}

// Has to run before the target is shown, because the target takes over the run sheet. Each step is
// guarded alone, so a failing one costs only that setting.
void clsModalForm::freezeCallingForm()
{
    sheet::F1Book &run = Globals::Controls().runSheet();
    sheet::F1Book &popup = Globals::Controls().popupSheet();
    skipOnError([&] { popup.InitTable(); });
    skipOnError([&] { popup.CopyWorkbook(run.WorkbookHandle()); });
    skipOnError([&] { popup.setSheetCount(1); });
    skipOnError([&] { popup.setSheet(1); });
    skipOnError([&] { popup.setSheetOption(110, run.SheetOption(110)); });
    skipOnError([&] { popup.setShowColHeading(run.ShowColHeading()); });
    skipOnError([&] { popup.setShowRowHeading(run.ShowRowHeading()); });
    skipOnError([&] { popup.setSheetOption(96, run.SheetOption(96)); });
    skipOnError([&] { popup.setSheetOption(14, run.SheetOption(14)); });
    skipOnError([&] { popup.setShowHScrollBar(run.ShowHScrollBar()); });
    skipOnError([&] { popup.setSheetOption(1447, run.SheetOption(1447)); });
    skipOnError([&] { popup.setShowSelections(run.ShowSelections()); });
    skipOnError([&] { popup.setSheetOption(109, 0); });
    skipOnError([&] { popup.setSheetOption(108, run.SheetOption(108)); });
    skipOnError([&] { popup.setShowVScrollBar(run.ShowVScrollBar()); });
    skipOnError([&] { popup.setSheetOption(97, run.SheetOption(97)); });
    skipOnError([&] { popup.setBackColor(run.BackColor()); });
    skipOnError([&] { popup.setViewScale(run.ViewScale()); });
    skipOnError([&] { popup.setMaxCol(run.MaxCol()); });
    skipOnError([&] { popup.setMaxRow(run.MaxRow()); });
    skipOnError([&] { popup.setEnabled(false); });
    skipOnError([&] { popup.setVisible(true); });
    // The backdrop lies behind the run sheet, which shows the modal form.
    skipOnError([&] {
        QWidget *backdrop = Globals::Controls().widgetOf(&popup);
        QWidget *front = Globals::Controls().widgetOf(&run);
        if (backdrop && front)
            backdrop->stackUnder(front);
    });
    skipOnError([] { ui::MousePointer::reset(); });
}

// False can mean a failed load or a Refresh that returned false; Show tells them apart by asking
// for the form's index again.
bool clsModalForm::showTarget(const QString &name)
{
    Forms &forms = *Globals::App().Forms();
    if (forms.Index(name) > 0)
        return forms.find(forms.GetIDbyName(name))->View()->Refresh(refreshNormal);
    // Load names a form it cannot find ("Form '<name>' not found") or says
    // why it cannot read it.
    if (forms.Load(name))
        return forms.find(forms.GetIDbyName(name))->View()->Refresh(refreshNormal);
    return false;
}

void clsModalForm::waitWhileModal()
{
    // Window events, timer ticks and scripts (the modal form's own included)
    // run inside this loop; whatever sets the mode to 0 quits it.
    QEventLoop wait;
    m_wait = &wait;
    // The modal state may have ended while the target was being shown, when m_wait was still null;
    // exec would then wait for a quit that never comes.
    if (m_mode != 0)
        wait.exec();
    m_wait.clear();
}

Variant clsModalForm::Show(const Variant &vntIndexName, const Variant &intModeArg, const Variant &lX0,
                           const Variant &lY0, const Variant &lX1, const Variant &lY1)
{
    const Variant &target = vntIndexName.deref();
    if (!target.isString() || target.rawString().startsWith(QLatin1Char('_')))
        return Variant();
    // Even a non-modal Show is refused while a modal form is up, so m_wait and ParentForm serve
    // one wait at a time.
    if (m_mode != 0) {
        critical(QStringLiteral("Method 'Show' disabled with modal form"));
        return Variant(false);
    }
    // The caller's script may drop every reference to this object while it waits.
    const automation::Ref<clsModalForm> self(this);
    qint32 intMode = 0;
    skipOnError([&] { intMode = intModeArg.deref().toLong(); });
    const QString name = target.rawString();
    sheet::F1Book &run = Globals::Controls().runSheet();
    sheet::F1Book &popup = Globals::Controls().popupSheet();
    Forms &forms = *Globals::App().Forms();

    automation::Ref<Form> current;
    skipOnError([&] { current = forms.find(forms.CurId); });
    if (current)
        skipOnError([&] {
            current->CurRow = run.Row();
            current->CurCol = run.Col();
        });
    // The mode is set before the target is shown, so its scripts can already call Hide. Form_Hide
    // is not run here, as the calling form stays in view on the popup sheet.
    if (intMode != 0) {
        skipOnError([&] { ParentForm = current ? current->Name() : QString(); });
        setMode(intMode);
        takeEdge(X0, lX0);
        takeEdge(x1, lX1);
        takeEdge(Y0, lY0);
        takeEdge(y1, lY1);
        freezeCallingForm();
    } else {
        skipOnError([&] { popup.setVisible(false); });
        if (current)
            skipOnError([&] { current->Run(QStringLiteral("Form_Hide")); });
    }

    bool shown = false;
    skipOnError([&] { shown = showTarget(name); });
    if (intMode == 0)
        return Variant(shown);
    if (!shown && forms.Index(name) < 1) {
        // A form that cannot be found ends the modal state at once instead
        // of leaving the user a frozen window to escape from.
        setMode(0);
        skipOnError([&] { popup.setVisible(false); });
        skipOnError([&] { Globals::Window().SizeControls(0); });
        return Variant(false);
    }

    // The modes are bit flags: 3 (vmModal with vmMenu) enters here, 1 does not. Emptying the list
    // lets SelRec start without rows from an earlier call.
    if (intMode & vmMenu) {
        skipOnError([&] { run.setRowMode(true); });
        ParamClear();
    }
    skipOnError([&] { run.SetFocus(); });
    waitWhileModal();

    if (intMode & vmMenu) {
        skipOnError([&] { run.setRowMode(false); });
        skipOnError([&] { ClearPickedRows(); });
    }
    bool inEditor = false;
    skipOnError([&] { inEditor = Globals::CodePane().Active(); });
    if (inEditor) {
        // The code editor shows a script error of the modal form: the
        // calling form is not shown again, but nothing modal stays behind.
        skipOnError([&] { popup.setVisible(false); });
        return Variant(EndedByScriptError);
    }
    // Copied at once, since a script run while the calling form is shown again could change
    // RetCode.
    const qint32 result = RetCode;
    skipOnError([&] { forms.Show(Variant(ParentForm), showWithoutShowProcedure); });
    // freezeCallingForm stored the calling form's scale on the popup sheet; the modal form may
    // have changed the run sheet's.
    skipOnError([&] { run.setViewScale(popup.ViewScale()); });
    skipOnError([&] { popup.setVisible(false); });
    skipOnError([&] { Globals::Window().SizeControls(0); });
    return Variant(result);
}
