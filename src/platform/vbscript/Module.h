#pragma once

#include "vbscript/Symbol.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace vbs {

// One script module: its names (variables, constants, procedures, classes)
// and its procedures in declaration order. Symbols keep their address for
// the module's lifetime, so compiled code may cache pointers to them.
class Module : public std::enable_shared_from_this<Module> {
public:
    Module(QString name, std::shared_ptr<Module> global);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const QString& name() const { return m_name; }
    // The Global module for a named module; null for Global itself.
    Module* global() const { return m_global.get(); }

    Symbol* find(const QString& lowerName) const;
    // Adds or replaces the symbol of that name.
    Symbol* define(const QString& name, Symbol::Kind kind);

    // Procedures in declaration order; a redefinition keeps its place.
    const std::vector<ProcedurePtr>& procedures() const { return m_procedures; }
    void defineProcedure(const ProcedurePtr& procedure);

    // Top-level code and procedures of every added text stay reachable here.
    void keep(const ProcedurePtr& code) { m_kept.push_back(code); }

    // A class compiled here: its objects' members run while this module is
    // there. retireClasses() (when the module or its engine goes) marks
    // every such class gone (ClassDef::liveSerial).
    void adoptClass(const std::shared_ptr<ClassDef>& def);
    void retireClasses();

private:
    QString m_name;
    std::shared_ptr<Module> m_global;
    QHash<QString, std::shared_ptr<Symbol>> m_symbols;
    std::vector<ProcedurePtr> m_procedures;
    std::vector<ProcedurePtr> m_kept;
    std::vector<std::weak_ptr<ClassDef>> m_classes;
};

} // namespace vbs
