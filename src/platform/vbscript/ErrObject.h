#pragma once

#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "automation/Object.h"

#include <QString>

namespace vbs {

// The script-visible Err object: the last run-time error that
// "On Error Resume Next" let pass, and Raise to start one.
class ErrObject : public automation::Object {
public:
    ErrObject();

    const automation::ClassInfo& classInfo() const override;
    automation::DispId memberId(QStringView name) const override;
    automation::Variant invoke(automation::DispId id, unsigned kinds, automation::Args args) override;
    QString className() const override { return QStringLiteral("ErrObject"); }

    void set(const automation::Error& error);
    void clear();
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

    // Everything Err holds, to put back after work that must leave no trace.
    struct Saved {
        int number;
        QString description, source, helpFile;
        int helpContext;
    };
    Saved save() const { return {m_number, m_description, m_source, m_helpFile, m_helpContext}; }
    void restore(const Saved& saved)
    {
        m_number = saved.number;
        m_description = saved.description;
        m_source = saved.source;
        m_helpFile = saved.helpFile;
        m_helpContext = saved.helpContext;
    }

    // The error Err.Raise throws for these arguments; what they leave out
    // comes from what Err holds, as the language's Raise does.
    automation::Error raised(automation::Args args) const;

private:
    int m_number = 0;
    QString m_description;
    QString m_source;
    QString m_helpFile;
    int m_helpContext = 0;
};

// Source text of errors the engine raises itself.
QString runtimeErrorSource();

} // namespace vbs
