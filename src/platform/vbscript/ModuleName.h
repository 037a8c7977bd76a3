#pragma once

// A name outside the procedure (the module, Global, added objects, the
// runtime library) as the code running in a frame sees it. What it stands
// for is looked up again only when the engine's names or the module running
// the code change; in between a read is a compare and a load, made in place
// by the nodes that read module-level variables often (array elements,
// their indices, loop counters).

#include "vbscript/Frame.h"
#include "vbscript/Symbol.h"

#include <QString>
#include <utility>

namespace vbs {

class ModuleName {
public:
    explicit ModuleName(QString lowerName) : m_lower(std::move(lowerName)) {}

    // The symbol the name stands for, null when none has it.
    [[gnu::always_inline]] Symbol* find(Frame& frame) const
    {
        if (m_generation == frame.engine.generation() && m_module == frame.module) [[likely]]
            return m_symbol;
        return findAgain(frame);
    }
    // find() without a call: null also when the names changed since the
    // last look-up (the name's node looks it up again), so that the
    // nodes' inline paths save no registers for a call.
    [[gnu::always_inline]] Symbol* found(Frame& frame) const
    {
        return m_generation == frame.engine.generation() && m_module == frame.module ? m_symbol : nullptr;
    }
    // The module-level variable the name stands for; null for anything else
    // (a procedure, a constant, an object, no symbol at all). Cached: as
    // found() (null while not looked up again).
    template <bool Cached = false>
    [[gnu::always_inline]] Variant* variable(Frame& frame) const
    {
        Symbol* symbol = Cached ? found(frame) : find(frame);
        return symbol && symbol->kind == Symbol::Kind::Variable ? &symbol->value : nullptr;
    }
    // The stored value of a variable or a constant of that name, read
    // without a copy, as the last look-up found it; null for anything else
    // and when the names changed since.
    [[gnu::always_inline]] const Variant* storedAsFound(Frame& frame) const
    {
        Symbol* symbol = found(frame);
        return symbol && (symbol->kind == Symbol::Kind::Variable || symbol->kind == Symbol::Kind::Constant)
            ? &symbol->value
            : nullptr;
    }

private:
    [[gnu::noinline]] Symbol* findAgain(Frame& frame) const
    {
        if (frame.engine.framesHoldNames()) [[unlikely]]
            return findInFrame(frame);
        m_symbol = frame.engine.resolve(frame.module, m_lower);
        m_generation = frame.engine.generation();
        m_module = frame.module;
        return m_symbol;
    }

    // What Execute declared in the running procedure first, then the
    // module's names; nothing kept (generation 0 matches none).
    Symbol* findInFrame(Frame& frame) const
    {
        m_generation = 0;
        if (frame.names) {
            if (Symbol* symbol = frame.names->find(m_lower))
                return symbol;
        }
        return frame.engine.resolve(frame.module, m_lower);
    }

    QString m_lower;
    mutable Symbol* m_symbol = nullptr;
    mutable quint64 m_generation = 0;
    mutable Module* m_module = nullptr;
};

} // namespace vbs
