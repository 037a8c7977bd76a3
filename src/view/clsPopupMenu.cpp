/*
 * Fills, shows and reads back a checkable pick list held in one dialog window. The loaders gather
 * texts from a recordset column or a field's cells and pass them to addItems, which sorts them
 * into the window's list widget. Show places and sizes the window, waits in a modal dialog and
 * turns the way it was closed into Cancel; ItemSelected and SelCount then read the check marks.
 * Filling and reading go through window(), so entries can be added before the first Show.
 */
#include "clsPopupMenu.h"

#include "PopupListBox.h"
#include "View.h"
#include "clsViewField.h"
#include "clsViewFields.h"
#include "frmPopUpList.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "automation/QtValues.h"
#include "automation/Ref.h"
#include "core/AppWindow.h"
#include "core/RunSheetPlacement.h"
#include "core/clsApp.h"
#include "dao/Recordset.h"
#include "dao/Fields.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "ui/MousePointer.h"
#include "ui/PromptService.h"
#include "ui/Twips.h"
#include "ui/VbConstants.h"

#include <QListWidget>

using automation::Variant;

namespace {
automation::Ref<clsPopupMenu> &instance()
{
    static automation::Ref<clsPopupMenu> menu;
    return menu;
}

// In twips, 1440 to the inch: at 15 twips per pixel this comes to 333 pixels.
constexpr double ShownHeightTwips = 5000;

// The entry number a script gives, or nothing when it is no number.
std::optional<int> entryNumber(const Variant &ItemNo)
{
    // Any failed conversion ends here, so the members that use this treat a non-number like an
    // entry that does not exist.
    try {
        return ItemNo.deref().toInteger();
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

clsPopupMenu &Globals::PopupMenu()
{
    if (!instance())
        instance() = automation::makeRef<clsPopupMenu>();
    return *instance();
}

void Globals::releasePopupMenu()
{
    // Unloading comes first because something else may still hold a reference to the object:
    // resetting alone would then leave the window up.
    if (instance())
        instance()->UnLoad();
    instance().reset();
}

const automation::ClassInfo &clsPopupMenu::staticClassInfo()
{
    using automation::opt;
    using C = clsPopupMenu;
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsPopupMenu"))
            .field<&C::Cancel>(QStringLiteral("Cancel"))
            .method<&C::showScript>(QStringLiteral("Show"),
                    {opt("Title", Variant(QStringLiteral("PopupMenu"))), opt("NearObj", Variant(false))})
            .method<&C::Hide>(QStringLiteral("Hide"))
            .method<&C::UnLoad>(QStringLiteral("UnLoad"))
            .method<&C::Clear>(QStringLiteral("Clear"))
            .method<&C::LoadFromRS>(QStringLiteral("LoadFromRS"),
                    {"Field", opt("RS", Variant(int16_t(0))), opt("FormRS", Variant(QString()))})
            .method<&C::LoadFromField>(QStringLiteral("LoadFromField"), {"Field", opt("FormRS", Variant(QString()))})
            .property<&C::List>(QStringLiteral("List"))
            .method<&C::ItemsCount>(QStringLiteral("ItemsCount"))
            .property<&C::ItemText, &C::setItemText>(QStringLiteral("ItemText"), {"ItemNo"})
            .property<&C::ItemSelected, &C::setItemSelected>(QStringLiteral("ItemSelected"), {"ItemNo"})
            .method<&C::ItemAdd>(QStringLiteral("ItemAdd"), {"text"})
            .method<&C::ItemDelete>(QStringLiteral("ItemDelete"), {"ItemNo"})
            .property<&C::Ok>(QStringLiteral("Ok"))
            .method<&C::SelCount>(QStringLiteral("SelCount"))
            .build();
    return info;
}

clsPopupMenu::~clsPopupMenu()
{
    // The main window is the parent and may have deleted this window first; the QPointer is then
    // null, and deleting null does nothing.
    delete m_window.data();
}

frmPopUpList &clsPopupMenu::window()
{
    if (!m_window)
        m_window = new frmPopUpList(&Globals::Window().widget());
    return *m_window;
}

Variant clsPopupMenu::showScript(const Variant &Title, const Variant &NearObj)
{
    const Variant &title = Title.deref();
    Show(title.isMissing() ? QStringLiteral("PopupMenu") : title.toString(),
         !NearObj.deref().isMissing() && NearObj.deref().toBool());
    return Variant();
}

// Needs the window's final position, so it runs after placement. With the main window ending at
// 800 and the list at y 600 and 333 high, 933 passes the bottom edge and the height becomes 200.
void clsPopupMenu::fitHeight()
{
    frmPopUpList &frm = window();
    const QWidget &main = Globals::Window().widget();
    const int mainBottom = main.y() + main.height();
    if (mainBottom < frm.y() + frm.height())
        frm.resize(frm.width(), mainBottom - frm.y());
    else
        frm.resize(frm.width(), qRound(ui::Twips::toPixelsY(ShownHeightTwips)));
}

void clsPopupMenu::Show(const QString &Title, bool NearObj)
{
    frmPopUpList &frm = window();
    if (NearObj)
        RunSheetPlacement::besideClickedObject(frm);
    else
        RunSheetPlacement::centred(frm);
    fitHeight();
    frm.layOut();
    ui::MousePointer::reset();
    if (frm.List->count() == 0)
        throw automation::Error::standard(automation::ErrInvalidPropertyValue);
    frm.List->setCurrentRow(0);
    frm.setWindowTitle(Title);
    // Wipes the result of an earlier showing, which could otherwise be read as the answer to this
    // one.
    frm.resetClosedBy();
    // UnLoad can run while the dialog waits and lets the window be deleted; this pointer then
    // turns null and Cancel keeps its earlier value. Cancel also stays unchanged when the window
    // was neither confirmed nor cancelled.
    const QPointer<frmPopUpList> shown(&frm);
    ui::PromptService::execDialog(&frm);
    if (!shown)
        return;
    if (shown->closedBy() == frmPopUpList::Closed::Confirmed)
        Cancel = false;
    else if (shown->closedBy() == frmPopUpList::Closed::Cancelled)
        Cancel = true;
}

void clsPopupMenu::Hide()
{
    window().hide();
}

void clsPopupMenu::UnLoad()
{
    if (!m_window)
        return;
    // It may be shown from a call further up the stack: hiding ends that
    // wait, and the window goes once the wait has let go of it.
    m_window->hide();
    // Deletion waits for the event loop, but the pointer is cleared at once, so a window() call in
    // between makes a fresh window.
    m_window->deleteLater();
    m_window.clear();
}

void clsPopupMenu::Clear()
{
    window().List->clear();
}

QString clsPopupMenu::formId(const QString &FormRS) const
{
    Forms &forms = *Globals::App().Forms();
    return FormRS.isEmpty() ? forms.CurId : forms.GetIDbyName(FormRS);
}

void clsPopupMenu::LoadFromRS(const QString &Field, int16_t RS, const QString &FormRS)
{
    QStringList texts;
    try {
        auto form = Globals::App().Forms()->Item(Variant(formId(FormRS)));
        std::shared_ptr<dao::Recordset> rs = form->View()->RS(RS);
        if (rs->recordCount() > 0) {
            auto column = rs->fields()->find(Field);
            if (!column)
                throw std::runtime_error("no such column");
            // The column object is fetched once and read anew for each record. The loop moves the
            // recordset's own position and leaves it past the last record.
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                const QVariant value = column->value();
                if (!value.isNull())
                    texts << automation::qt::fromQVariant(value).toString();
            }
        }
    } catch (...) {
    }
    // Runs after a failure too, so texts read before it are still added.
    addItems(texts);
}

void clsPopupMenu::LoadFromField(const QString &Field, const QString &FormRS)
{
    QStringList texts;
    try {
        auto form = Globals::App().Forms()->Item(Variant(formId(FormRS)));
        if (!form->Fields()->Has(Variant(Field))) {
            ui::PromptService::msgBox(QStringLiteral("Field '") + Field + QStringLiteral("' not found"), ui::vbCritical,
                                      QStringLiteral("Velmora"));
            return;
        }
        auto field = form->View()->Fields->Item(Variant(Field));
        const qint32 count = field->ValuesCount().toLong();
        for (qint32 i = 1; i <= count; ++i)
            texts << field->value(Variant(i)).toString();
    } catch (...) {
    }
    addItems(texts);
}

void clsPopupMenu::addItems(const QStringList &texts)
{
    QListWidget &list = *window().List;
    // With sorting on, the widget would place each new entry separately; the batch goes in
    // unsorted and the whole list is sorted once. Entries already there can get new numbers by
    // this.
    list.setSortingEnabled(false);
    for (const QString &text : texts)
        list.addItem(PopupListBox::newEntry(text));
    list.setSortingEnabled(true);
    list.sortItems();
}

Variant clsPopupMenu::List()
{
    return Variant(automation::makeRef<PopupListBox>(window().List));
}

qint32 clsPopupMenu::ItemsCount()
{
    return window().List->count();
}

QString clsPopupMenu::ItemText(const Variant &ItemNo)
{
    const std::optional<int> at = entryNumber(ItemNo);
    QListWidget &list = *window().List;
    return at && *at >= 0 && *at < list.count() ? list.item(*at)->text() : QString();
}

void clsPopupMenu::setItemText(const Variant &ItemNo, const QString &text)
{
    const std::optional<int> at = entryNumber(ItemNo);
    QListWidget &list = *window().List;
    // While sorting is on, Qt moves an entry whose text changes, so ItemNo may name another entry
    // afterwards.
    if (at && *at >= 0 && *at < list.count())
        list.item(*at)->setText(text);
}

bool clsPopupMenu::ItemSelected(const Variant &ItemNo)
{
    const std::optional<int> at = entryNumber(ItemNo);
    QListWidget &list = *window().List;
    // Selected means the check mark, not the widget's highlighted row.
    return at && *at >= 0 && *at < list.count() && list.item(*at)->checkState() == Qt::Checked;
}

void clsPopupMenu::setItemSelected(const Variant &ItemNo, bool selected)
{
    const std::optional<int> at = entryNumber(ItemNo);
    QListWidget &list = *window().List;
    if (at && *at >= 0 && *at < list.count())
        list.item(*at)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
}

void clsPopupMenu::ItemAdd(const QString &text)
{
    window().List->addItem(PopupListBox::newEntry(text));
}

void clsPopupMenu::ItemDelete(const Variant &ItemNo)
{
    // Converted without entryNumber, so a non-number raises an error here instead of being
    // ignored.
    const int at = ItemNo.deref().toInteger();
    QListWidget &list = *window().List;
    // takeItem hands the entry over to the caller, who has to delete it. Later entries move down
    // one number, so deleting several by number works from the highest down.
    if (at >= 0 && at < list.count())
        delete list.takeItem(at);
}

int16_t clsPopupMenu::SelCount()
{
    QListWidget &list = *window().List;
    int16_t count = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            ++count;
    return count;
}
