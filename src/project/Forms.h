#pragma once

#include "Form.h"

#include "automation/Enumerator.h"
#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <vector>

// The loaded forms of the project and the key of the current form. Forms are
// addressed by 1-based position, runtime key ("_…", without case) or name.
class Forms : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString CurId;

    // Adds a form read from a form file, a template (recorded without a file)
    // or an Excel workbook; an empty File asks for one. The new form is current.
    // File receives the chosen path, or "" for a template.
    bool add(QString &File, bool AddComponent = true, const QString &Lib = QString());
    bool Add(const QString &File = QString(), bool AddComponent = true, const QString &Lib = QString());
    // Adds a new empty form, current, with its component record.
    bool Create();
    // A position, a runtime key or a form name (loaded on demand); the
    // not-found message and nothing otherwise.
    automation::Ref<Form> Item(const automation::Variant &vntIndexName);
    int Count() const { return int(m_forms.size()); }
    // Removes a form and its component record; CurId stays as it was.
    void Delete(const automation::Variant &vntIndexName);
    // Run time: reads a project form by name, loads its script, runs
    // "Form_Load" and builds its view; the former form stays current.
    bool Load(const QString &Name);
    // Run time: switches the run sheet to the named form ("Form_Hide" of
    // the current one, then its view's refresh with Options).
    bool Show(const automation::Variant &vntIndexName, int16_t Options = 0);
    // Runs "Form_UnLoad" and drops the form (its component stays).
    bool UnLoad(const automation::Variant &vntIndexName);
    automation::Ref<automation::Enumerator> NewEnum() const;
    bool Has(const automation::Variant &vntID) const;
    bool HasSetting(const QString &strName);
    bool HasName(const QString &strName);
    // Position of the form with that name (without case), 0 when none.
    int Index(const QString &strName);
    // Lookups by runtime key or persistent key compare exactly.
    QString GetCaptionFormID(const QString &strFormID);
    QString GetName(const QString &ID);
    QString GetIDByKey(const QString &strKey);
    QString GetNameByKey(const QString &strKey);
    QString GetIDbyName(const QString &strFormName);
    // Saves every own form (or writes each as PathTempl + name + ".vft");
    // True only when all were saved.
    bool Save(bool WithObjFile = false, const QString &PathTempl = QString());
    QString GetListCommands() const;

    // The form of a runtime key, or nothing (no message).
    automation::Ref<Form> find(const QString &runtimeKey) const;

private:
    automation::Ref<Form> addNewForm(const QString &lib);
    void removeCurrentForm();
    // Makes a form from an Excel workbook; one that cannot be read is removed again and the reason shown.
    bool importWorkbook(const QString &file);
    int position(const automation::Variant &index) const;

    std::vector<automation::Ref<Form>> m_forms;
};
