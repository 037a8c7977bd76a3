#pragma once

#include "Module.h"

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <vector>

namespace automation {
class Enumerator;
}

// The project's loaded script modules (App.Modules), keyed by module ID in
// the order they were added.
class Modules : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString CurId;

    // File "" asks with the open dialog; the chosen (or, for a template,
    // cleared) name is written back. AddComponent False takes the registry's
    // CurObjId as key: the record exists already.
    bool Add(QString &File, bool AddComponent = true, const QString &Lib = QString());
    bool Create();
    // By key, 1-based position or name (a known module not yet loaded is
    // loaded on demand); the message and nothing otherwise.
    automation::Ref<Module> Item(const automation::Variant &vntIndexName);
    int Count() const { return int(m_modules.size()); }
    void Delete(const automation::Variant &vntIndexName);
    bool Load(const QString &Name);
    automation::Ref<automation::Enumerator> NewEnum() const;
    bool Has(const automation::Variant &vntID) const;
    int Index(const automation::Variant &strName) const;
    bool HasName(const QString &strName) const;
    QString GetIDbyName(const QString &strName) const;
    // Every own module's Save, or with PathTempl its SaveAs to PathTempl +
    // name + ".vmt"; true when every call succeeded.
    bool Save(const QString &PathTempl = QString());

private:
    int position(const automation::Variant &keyOrPosition) const;
    automation::Ref<Module> addNewModule(const QString &key, const QString &Lib);
    void notFound(const automation::Variant &argument) const;

    std::vector<automation::Ref<Module>> m_modules;
};
