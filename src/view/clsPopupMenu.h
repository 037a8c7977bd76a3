#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include "frmPopUpList.h"
class QListWidget;

// The pick list ("PopupMenu" to scripts): the script fills a sorted list of
// entries by hand, from a recordset column or from a field's value cells,
// shows it modally beside the sheet object clicked last or centred over the
// run sheet, and reads back which entries the user checked. The window is
// made on first touch and only hidden when closed, so its entries and checks
// stay until the script clears or unloads it.
class clsPopupMenu : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    ~clsPopupMenu() override;

    // True after the user cancelled, False after the user confirmed.
    bool Cancel = false;
    bool Ok() const { return !Cancel; }

    // Raises 380 with an empty list (the window is placed but not shown).
    void Show(const QString &Title = QStringLiteral("PopupMenu"), bool NearObj = false);
    void Hide();
    // The window and its entries go; the next touch makes a fresh one.
    void UnLoad();
    void Clear();
    // Appends the column's non-Null values of a view's recordset; stops
    // silently at the first failure.
    void LoadFromRS(const QString &Field, int16_t RS = 0, const QString &FormRS = QString());
    void LoadFromField(const QString &Field, const QString &FormRS = QString());
    automation::Variant List();
    qint32 ItemsCount();
    QString ItemText(const automation::Variant &ItemNo);
    void setItemText(const automation::Variant &ItemNo, const QString &text);
    bool ItemSelected(const automation::Variant &ItemNo);
    void setItemSelected(const automation::Variant &ItemNo, bool selected);
    void ItemAdd(const QString &text);
    void ItemDelete(const automation::Variant &ItemNo);
    int16_t SelCount();

    // Adds many entries, sorting once.
    void addItems(const QStringList &texts);
    // The window, made when missing.
    frmPopUpList &window();
    // The window when it exists, without making one.
    frmPopUpList *loadedWindow() const { return m_window; }

private:
    automation::Variant showScript(const automation::Variant &Title, const automation::Variant &NearObj);
    QString formId(const QString &FormRS) const;
    void fitHeight();

    QPointer<frmPopUpList> m_window;
};

namespace Globals {
// The one pick-list object, created on first use.
clsPopupMenu &PopupMenu();
void releasePopupMenu();
} // namespace Globals
