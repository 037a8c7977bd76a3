#pragma once

#include "vbscript/ScriptProcedures.h"

#include "automation/Variant.h"

#include <QString>
#include <vector>

namespace vbs {

class ScriptControl;
class Module;

// One module of the control ("Global" or a named one). A light handle:
// it stays usable while its control lives; after Reset it names a module
// that no longer exists and its calls fail.
class ScriptModule {
public:
    ScriptModule(ScriptControl& control, QString name);

    const QString& name() const { return m_name; }
    // With breakpoint lines: see ScriptControl::addCode.
    void addCode(const QString& text, const std::vector<int>& breakpointLines = {});
    // Runs a procedure; each argument is a reference to the caller's
    // variable and receives what the procedure assigned to its parameter.
    automation::Variant run(const QString& procedure, const std::vector<automation::Variant*>& arguments = {});
    automation::Variant eval(const QString& expression);
    void executeStatement(const QString& statement);
    ScriptProcedures procedures() const;

private:
    Module& module() const;
    ScriptControl& m_control;
    QString m_name;
};

} // namespace vbs
