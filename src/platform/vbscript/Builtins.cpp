/*
 * Keeps one process-wide table of built-in functions, constants and classes, keyed by lower-case
 * name. The first find() or names() fills it through the register functions; add(), addConstant()
 * and addClass() insert symbols, and the setters then refine entries already there.
 */
#include "vbscript/Builtins.h"

#include <QHash>
#include <memory>
#include <mutex>

namespace vbs {

namespace {

// Holding symbols by pointer keeps their addresses stable when the hash grows, so what find()
// returns outlives later inserts of other names.
QHash<QString, std::shared_ptr<Symbol>>& table()
{
    static QHash<QString, std::shared_ptr<Symbol>> functions;
    return functions;
}

void ensureRegistered()
{
    static std::once_flag once;
    // A register function must not call find() or names(): that would re-enter this call_once and
    // deadlock.
    std::call_once(once, [] {
        registerCoreBuiltins();
        registerRuntimeBuiltins();
    });
}

} // namespace

Symbol* Builtins::find(const QString& lowerName)
{
    ensureRegistered();
    // The key is not lowered here: "Len" misses an entry stored as "len".
    auto it = table().constFind(lowerName);
    return it == table().constEnd() ? nullptr : it->get();
}

void Builtins::add(const QString& name, NativeFunction function, int minArgs, int maxArgs)
{
    auto symbol = std::make_shared<Symbol>();
    symbol->kind = Symbol::Kind::Native;
    symbol->name = name;
    symbol->native = function;
    symbol->minArgs = minArgs;
    symbol->maxArgs = maxArgs;
    // All three kinds share this table, so a repeated name replaces the earlier symbol, whatever
    // its kind.
    table().insert(name.toLower(), symbol);
}

void Builtins::addConstant(const QString& name, const Variant& value)
{
    auto symbol = std::make_shared<Symbol>();
    symbol->kind = Symbol::Kind::Constant;
    symbol->name = name;
    symbol->value = value;
    table().insert(name.toLower(), symbol);
}

void Builtins::addClass(const QString& name, Variant (*create)())
{
    auto symbol = std::make_shared<Symbol>();
    symbol->kind = Symbol::Kind::Class;
    symbol->name = name;
    symbol->create = create;
    table().insert(name.toLower(), symbol);
}

void Builtins::setUse(const QString& lowerName, Symbol::Use use)
{
    // An unknown name is silently ignored, so add() must come first.
    if (auto it = table().find(lowerName); it != table().end())
        (*it)->use = use;
}

void Builtins::setNumberPath(const QString& lowerName, NumberFunction path)
{
    if (auto it = table().find(lowerName); it != table().end())
        (*it)->numberPath = path;
}

void Builtins::setValuePath(const QString& lowerName, ValueFunction path)
{
    if (auto it = table().find(lowerName); it != table().end())
        (*it)->valuePath = path;
}

QStringList Builtins::names()
{
    ensureRegistered();
    QStringList list;
    for (const auto& symbol : table())
        list.append(symbol->name);
    // QHash iterates in no defined order.
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace vbs
