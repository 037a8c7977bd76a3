#pragma once

#include "clsINI.h"

#include "automation/Automation.h"

#include <memory>

// A settings file store as scripts see it (class "clsINI"): the program's
// "Velmo.ini" (IniFile) and the running application's own file (App.INIFile).
// Nothing reaches the disk unless UpdateFile is called.
class ScriptINI : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // A store of its own, empty and without a file name.
    ScriptINI();
    // A store that lives as long as the program (IniFile).
    explicit ScriptINI(clsINI &programWide);

    clsINI &store() const { return *m_store; }

    bool RemoveSection(const QString &Section) { return m_store->RemoveSection(Section); }
    bool SectionExists(const QString &Section) const { return m_store->SectionExists(Section); }
    bool UpdateFile() const { return m_store->UpdateFile(); }
    bool ValueExists(const QString &Section, const QString &ValueName) const
    {
        return m_store->ValueExists(Section, ValueName);
    }
    QString ValueName(const QString &Section, qint32 Index) const { return m_store->ValueName(Section, Index); }
    bool RemoveValue(const QString &Section, const QString &ValueName) { return m_store->RemoveValue(Section, ValueName); }
    bool AddValue(const QString &Section, const QString &ValueName, const QString &lValue)
    {
        return m_store->AddValue(Section, ValueName, lValue);
    }
    qint32 ValuesCount(const QString &Section) const { return m_store->ValuesCount(Section); }
    QString value(const QString &Section, const QString &ValueName) const { return m_store->value(Section, ValueName); }
    void setValue(const QString &Section, const QString &ValueName, const QString &newValue)
    {
        m_store->setValue(Section, ValueName, newValue);
    }
    QString SectionName(qint32 Index) const { return m_store->SectionName(Index); }
    bool AddSection(const QString &Section) { return m_store->AddSection(Section); }
    qint32 SectionsCount() const { return m_store->SectionsCount(); }
    QString FileName() const { return m_store->FileName(); }
    void setFileName(const QString &fileName) { m_store->setFileName(fileName); }

private:
    std::shared_ptr<clsINI> m_store;
};
