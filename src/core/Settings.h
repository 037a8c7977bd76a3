#pragma once

#include "Setting.h"
#include "SettingsStore.h"

#include "automation/Enumerator.h"
#include "automation/Object.h"
#include "automation/Ref.h"

// The settings of one form, kept on sheet 4 ("Settings") of its workbook.
// A store belongs to the form that was current when it was built, whichever
// form is current later. Script-visible; Item is the default member.
class Settings : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    static constexpr int SheetNumber = 4;

    bool Modified = false;
    QString ID;

    // Reads the current form's sheet; an error ends reading quietly.
    static automation::Ref<Settings> load();

    automation::Ref<Setting> Add(const QString &Name, const automation::Variant &DefaultValue = automation::Variant::missing());
    automation::Ref<Setting> Item(const automation::Variant &vntIndexName) const;
    int Count() const { return m_entries.count(); }
    void Delete(const automation::Variant &vntIndexName);
    automation::Ref<automation::Enumerator> NewEnum() const { return m_entries.enumerator(); }
    bool Has(const automation::Variant &vntName) const;
    void Update();

    // The value of a setting as text; "" when missing (no message).
    QString text(const QString &name) const { return m_entries.text(name); }

private:
    // A row of the sheet: the first row of a name counts.
    void addRead(const QString &name, const automation::Variant &value);

    SettingsStore<Setting> m_entries{QStringLiteral("Setting "), QStringLiteral(" not found")};
};
