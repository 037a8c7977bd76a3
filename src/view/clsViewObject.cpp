/*
 * Lets scripts read and change one object on a running view's sheet. The object is addressed by
 * its ID through grid() on each call, and no state of it is cached here. Renaming and selecting
 * let errors through, while the position and list members swallow them and give back an empty or
 * default value. GetNo and ListAdd also go through the loaded forms, to reach the view's fields
 * and a recordset.
 */
#include "clsViewObject.h"

#include "View.h"
#include "clsViewField.h"
#include "clsViewFields.h"

#include "automation/ClassBuilder.h"
#include "project/IgnoringErrors.h"
#include "automation/QtValues.h"
#include "core/clsApp.h"
#include "dao/Recordset.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"

using automation::opt;
using automation::Variant;

// Entries marked B run the base class's code and those marked C this class's. A member redefined
// here must be listed under C, or scripts would go on reaching the base version.
const automation::ClassInfo &clsViewObject::staticClassInfo()
{
    using C = clsViewObject;
    using B = clsObject;
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsViewObject"))
            .field<&C::FormID>(QStringLiteral("FormID"))
            .field<&C::ID>(QStringLiteral("ID"))
            .property<&C::Name, &C::setName>(QStringLiteral("Name"))
            .property<&B::text, &B::setText>(QStringLiteral("text"))
            .property<&B::value, &B::setValue>(QStringLiteral("value"))
            .property<&B::Visible, &B::setVisible>(QStringLiteral("Visible"))
            .method<&C::GetPosition>(QStringLiteral("GetPosition"), {"x1", "y1", "x2", "y2"})
            .method<&C::SetPosition>(QStringLiteral("SetPosition"), {"x1", "y1", "x2", "y2"})
            .method<&B::GetCell>(QStringLiteral("GetCell"), {"ControlCellType", "Row", "Col"})
            .method<&B::SetCell>(QStringLiteral("SetCell"), {"ControlCellType", "Row", "Col"})
            .method<&C::SetSelection>(QStringLiteral("SetSelection"))
            .method<&C::GetNo>(QStringLiteral("GetNo"))
            .method<&B::GetNameOriginal>(QStringLiteral("GetNameOriginal"))
            .method<&B::GetNameControl>(QStringLiteral("GetNameControl"))
            .method<&B::GetField>(QStringLiteral("GetField"))
            .method<&B::GetRow>(QStringLiteral("GetRow"))
            .method<&B::GetCol>(QStringLiteral("GetCol"))
            .method<&C::ListAdd>(QStringLiteral("ListAdd"),
                    {"Field", opt("RS", Variant(int16_t(0))), opt("FormRS", Variant(QString()))})
            .method<&C::ListClear>(QStringLiteral("ListClear"))
            .method<&C::ListAddItem>(QStringLiteral("ListAddItem"), {"text"})
            .method<&C::ListInsertItem>(QStringLiteral("ListInsertItem"), {"ItemNo", "text"})
            .method<&C::ListDeleteItem>(QStringLiteral("ListDeleteItem"), {"ItemNo"})
            .method<&C::ListItemsCount>(QStringLiteral("ListItemsCount"))
            .property<&C::ListItems, &C::setListItems>(QStringLiteral("ListItems"))
            .property<&C::ListItem, &C::setListItem>(QStringLiteral("ListItem"), {"ItemNo"})
            .property<&C::ListItemSelected>(QStringLiteral("ListItemSelected"))
            .property<&C::ListTextSelected>(QStringLiteral("ListTextSelected"))
            .build();
    return info;
}

QString clsViewObject::Name() const
{
    return grid().ObjName(ID);
}

void clsViewObject::setName(const QString &name)
{
    grid().setObjName(ID, name);
}

// A refused selection leaves as an exception, so false is not a possible result.
bool clsViewObject::SetSelection()
{
    grid().ObjSetSelection(ID);
    return true;
}

Variant clsViewObject::GetPosition(Variant &x1, Variant &y1, Variant &x2, Variant &y2) const
{
    // The base class has to be named, since a plain call would find this method again and recurse.
    // The coordinates come back through the arguments; the return value is empty either way.
    ignoringErrors([&] { clsObject::GetPosition(x1, y1, x2, y2); });
    return {};
}

Variant clsViewObject::SetPosition(const Variant &x1, const Variant &y1, const Variant &x2, const Variant &y2)
{
    ignoringErrors([&] { clsObject::SetPosition(x1, y1, x2, y2); });
    return {};
}

// Finds the field's name from the object's cell, then the run-time field, then the index of that
// cell in it. A form or field that can't be found also gives 0.
int32_t clsViewObject::GetNo() const
{
    const QString field = GetField();
    if (field.isEmpty())
        return 0;
    auto form = Globals::App().Forms()->Item(Variant(FormID));
    if (!form)
        return 0;
    auto runField = form->View()->Fields->Item(Variant(field));
    if (!runField)
        return 0;
    int32_t row = GetRow(), col = GetCol();
    // A one-cell field has one value cell: the object is on it or on none.
    if (runField->RowsCount() == 1 && runField->ColsCount() == 1)
        return row == runField->StartRow() && col == runField->StartCol() ? 1 : 0;
    // GetIndex asks the run sheet for a 0; the object's cell is never 0.
    return runField->GetIndex(row, col);
}

// The records may come from another form, named by FormRS, but the items go to this object's own
// list. Items added before a failure stay in it.
Variant clsViewObject::ListAdd(const QString &Field, int16_t RS, const QString &FormRS)
{
    try {
        auto forms = Globals::App().Forms();
        auto source = forms->Item(Variant(FormRS.isEmpty() ? FormID : forms->GetIDbyName(FormRS)));
        if (!source)
            return {};
        auto recordset = source->View()->RS(RS);
        // An empty recordset has no first record to move to, so it is left alone.
        if (!recordset || recordset->recordCount() <= 0)
            return {};
        sheet::F1Book &book = grid();
        auto column = recordset->fields()->item(Field);
        // Moves the recordset's own position and leaves it past the last record. The column is
        // fetched once, as its value follows the current record.
        for (recordset->moveFirst(); !recordset->eof(); recordset->moveNext()) {
            const QVariant value = column->value();
            // Skipped Nulls take no place in the list: the values A, Null, B give two items, with
            // B second, so item numbers can differ from record numbers.
            if (!value.isNull())
                book.ObjAddItem(ID, automation::qt::fromQVariant(value).toString());
        }
    } catch (...) {
    }
    return {};
}

void clsViewObject::ListClear()
{
    // Replacing the items with an empty string removes them in one step.
    ignoringErrors([&] { grid().setObjItems(ID, QString()); });
}

void clsViewObject::ListAddItem(const Variant &text)
{
    ignoringErrors([&] { grid().ObjAddItem(ID, text.deref().toString()); });
}

void clsViewObject::ListInsertItem(const Variant &ItemNo, const Variant &text)
{
    // Both arguments are converted inside the guarded call, so an item number that can't be
    // converted is ignored just like a refusal by the sheet.
    ignoringErrors([&] { grid().ObjInsertItem(ID, ItemNo.deref().toInteger(), text.deref().toString()); });
}

void clsViewObject::ListDeleteItem(int16_t ItemNo)
{
    ignoringErrors([&] { grid().ObjDeleteItem(ID, ItemNo); });
}

Variant clsViewObject::ListItemsCount() const
{
    // A failure gives an empty Variant, which a script can tell from a count of 0.
    return orDefault(Variant(), [&] { return Variant(int16_t(grid().ObjGetItemCount(ID))); });
}

QString clsViewObject::ListItems() const
{
    // Here an empty string can mean a list without items or a failed read.
    return orDefault(QString(), [&] { return grid().ObjItems(ID); });
}

void clsViewObject::setListItems(const QString &items)
{
    ignoringErrors([&] { grid().setObjItems(ID, items); });
}

Variant clsViewObject::ListItem(int16_t ItemNo) const
{
    return orDefault(Variant(), [&] { return Variant(grid().ObjItem(ID, ItemNo)); });
}

void clsViewObject::setListItem(int16_t ItemNo, const QString &text)
{
    ignoringErrors([&] { grid().setObjItem(ID, ItemNo, text); });
}

Variant clsViewObject::ListItemSelected() const
{
    // The list box's value is the number of its selected item, cut to 16 bits for scripts.
    return orDefault(Variant(), [&] { return Variant(int16_t(grid().ObjValue(ID))); });
}

Variant clsViewObject::ListTextSelected() const
{
    return orDefault(Variant(), [&] {
        const sheet::F1Book &book = grid();
        // Takes two reads: the value gives the item number, say 3, and the text of item 3 is then
        // returned. If either read fails, the result is empty.
        return Variant(book.ObjItem(ID, book.ObjValue(ID)));
    });
}
