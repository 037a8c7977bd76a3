#pragma once

#include "vbscript/Code.h"
#include "vbscript/Engine.h"
#include "vbscript/Procedure.h"

#include <QHash>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace vbs {

class Engine;
class Module;
class ClassInstance;

// What Execute declared in a running procedure (variables, constants,
// procedures and classes): it belongs to that call alone and goes with it.
// While any call holds some, names are looked up again at each use (see
// Engine::framesHoldNames), since a name may mean something else in each
// frame.
class FrameNames {
public:
    explicit FrameNames(Engine& engine) : m_engine(engine) { engine.frameNamesMade(); }
    ~FrameNames() { m_engine.frameNamesGone(); }
    FrameNames(const FrameNames&) = delete;
    FrameNames& operator=(const FrameNames&) = delete;

    Symbol* find(const QString& lowerName)
    {
        auto it = m_symbols.find(lowerName);
        return it == m_symbols.end() ? nullptr : &it->second;
    }
    // The name's symbol of that kind, made anew (a redefinition replaces).
    Symbol& define(const QString& name, Symbol::Kind kind)
    {
        Symbol& symbol = m_symbols[name.toLower()];
        symbol = Symbol();
        symbol.kind = kind;
        symbol.name = name;
        m_engine.namesChanged();
        return symbol;
    }

private:
    Engine& m_engine;
    std::map<QString, Symbol> m_symbols;   // node-based: a symbol keeps its address as the map grows
};

// The object of a running With block; the blocks of a frame form a chain
// through `outer`, each entry living on the native stack of its block.
struct WithEntry {
    Variant object;
    WithEntry* outer;
};

// The activation of a procedure (or of top-level code): its slotRefs, where a
// by-reference parameter's slot points at the caller's variable.
struct Frame {
    [[gnu::always_inline]] inline Frame(Engine& engine, const Procedure& procedure, Frame* caller);
    [[gnu::always_inline]] inline ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    Variant& slot(int index) { return *slotRefs[index]; }
    // The frame's own variable of a slot, whatever the slot is bound to.
    Variant& own(int index) { return m_storage[index]; }
    // Binds slot `index` to a caller's variable (by reference).
    void bind(int index, Variant* variable) { slotRefs[index] = variable; }
    // Gives a slot bound to a caller's variable its own copy of the value
    // instead (a ByVal parameter).
    void copyIn(int index)
    {
        Variant* own = m_storage + index;
        const Variant* bound = slotRefs[index];
        if (bound == own)
            return;
        slotRefs[index] = own;
        Number number;
        if (Number::from(*bound, number))
            number.storeInto(*own);
        else
            *own = bound->deref();
    }

    Engine& engine;
    const Procedure& procedure;
    Module* module;
    Frame* caller;
    ClassInstance* me = nullptr;
    Variant** slotRefs;
    WithEntry* withTop = nullptr;   // the innermost running With block
    bool resumeNext = false;
    const SourceText* source;       // the text the running statement comes from
    // What Execute declared in this call (null until it declares something).
    std::unique_ptr<FrameNames> names;
    FrameNames& ownNames()
    {
        if (!names)
            names = std::make_unique<FrameNames>(engine);
        return *names;
    }

private:
    // Procedures rarely have more slots (parameters, locals and the result
    // together): their frames live on the native stack whole.
    static constexpr int InlineSlots = 16;
    // Only the slots the procedure uses are constructed.
    alignas(Variant) unsigned char m_inlineStorage[InlineSlots * sizeof(Variant)];
    std::array<Variant*, InlineSlots> m_inlinePointers;
    Variant* m_storage;   // set by the constructor, inline or on the heap
    int m_count = 0;
    unsigned char* m_heap;   // slots and pointers of a frame with many slots (set only then)
};

// Inline: a frame is made for every call. The slots of a frame that keeps
// them inline are set up and ended one by one without a loop (procedures
// have few slots; a jump into the unrolled list costs less than the loop).
Frame::Frame(Engine& e, const Procedure& p, Frame* c)
    : engine(e), procedure(p), module(p.module), caller(c), source(p.source.get())
{
    // The unrolled lists here and in the destructor name each inline slot.
    static_assert(InlineSlots == 16, "the unrolled slot lists must match InlineSlots");
    const int count = p.slotCount;
    m_count = count;
    if (count <= InlineSlots) [[likely]] {
        m_storage = reinterpret_cast<Variant*>(m_inlineStorage);
        slotRefs = m_inlinePointers.data();
        switch (count) {
        case 16: slotRefs[15] = new (m_storage + 15) Variant(); [[fallthrough]];
        case 15: slotRefs[14] = new (m_storage + 14) Variant(); [[fallthrough]];
        case 14: slotRefs[13] = new (m_storage + 13) Variant(); [[fallthrough]];
        case 13: slotRefs[12] = new (m_storage + 12) Variant(); [[fallthrough]];
        case 12: slotRefs[11] = new (m_storage + 11) Variant(); [[fallthrough]];
        case 11: slotRefs[10] = new (m_storage + 10) Variant(); [[fallthrough]];
        case 10: slotRefs[9] = new (m_storage + 9) Variant(); [[fallthrough]];
        case 9: slotRefs[8] = new (m_storage + 8) Variant(); [[fallthrough]];
        case 8: slotRefs[7] = new (m_storage + 7) Variant(); [[fallthrough]];
        case 7: slotRefs[6] = new (m_storage + 6) Variant(); [[fallthrough]];
        case 6: slotRefs[5] = new (m_storage + 5) Variant(); [[fallthrough]];
        case 5: slotRefs[4] = new (m_storage + 4) Variant(); [[fallthrough]];
        case 4: slotRefs[3] = new (m_storage + 3) Variant(); [[fallthrough]];
        case 3: slotRefs[2] = new (m_storage + 2) Variant(); [[fallthrough]];
        case 2: slotRefs[1] = new (m_storage + 1) Variant(); [[fallthrough]];
        case 1: slotRefs[0] = new (m_storage + 0) Variant(); [[fallthrough]];
        default: break;
        }
        return;
    }
    m_heap = new unsigned char[size_t(count) * (sizeof(Variant) + sizeof(Variant*))];
    m_storage = reinterpret_cast<Variant*>(m_heap);
    slotRefs = reinterpret_cast<Variant**>(m_heap + size_t(count) * sizeof(Variant));
    for (int i = 0; i < count; ++i)
        slotRefs[i] = new (m_storage + i) Variant();
}

Frame::~Frame()
{
    // Only texts, objects and arrays hold something to release (a
    // by-reference Variant owns nothing): numbers cost one type test each.
    if (m_count <= InlineSlots) [[likely]] {
        switch (m_count) {
        case 16: m_storage[15].~Variant(); [[fallthrough]];
        case 15: m_storage[14].~Variant(); [[fallthrough]];
        case 14: m_storage[13].~Variant(); [[fallthrough]];
        case 13: m_storage[12].~Variant(); [[fallthrough]];
        case 12: m_storage[11].~Variant(); [[fallthrough]];
        case 11: m_storage[10].~Variant(); [[fallthrough]];
        case 10: m_storage[9].~Variant(); [[fallthrough]];
        case 9: m_storage[8].~Variant(); [[fallthrough]];
        case 8: m_storage[7].~Variant(); [[fallthrough]];
        case 7: m_storage[6].~Variant(); [[fallthrough]];
        case 6: m_storage[5].~Variant(); [[fallthrough]];
        case 5: m_storage[4].~Variant(); [[fallthrough]];
        case 4: m_storage[3].~Variant(); [[fallthrough]];
        case 3: m_storage[2].~Variant(); [[fallthrough]];
        case 2: m_storage[1].~Variant(); [[fallthrough]];
        case 1: m_storage[0].~Variant(); [[fallthrough]];
        default: return;
        }
    }
    for (Variant* slot = m_storage + m_count; slot != m_storage;)
        (--slot)->~Variant();
    delete[] m_heap;
}

void Engine::runFrame(Frame& frame)
{
    enterAndPoll();
    struct Leave {
        Engine& engine;
        ~Leave() { engine.leaveCall(); }
    } leave{*this};
    runBlock(frame.procedure.body, frame.procedure.single, frame);
}

} // namespace vbs
