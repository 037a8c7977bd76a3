// Calls and elements: f(a, b), a(i, j …), a(i)(j): script procedures and
// methods called straight into their slots, runtime functions, host
// members through argument lists, array elements found in place or passed
// by reference (their arrays locked meanwhile).

#include "vbscript/NameNodes.h"

namespace vbs::nodes {

namespace {

// Where an array element is: the indices of a(i, j).
struct ElementPosition {
    int at[4];
    size_t count = 0;
    std::span<const int> indices() const { return {at, count}; }
};

// The arrays whose elements a call passes by reference, locked while the
// call holds a reference to the element itself (ReDim and Erase of them
// refuse meanwhile). A call passes a few at most: they stay on the stack,
// more go to the heap.
// Every call of a host member or a runtime function makes one: it costs
// nothing until an element is passed.
class ElementLocks {
public:
    ElementLocks() {}
    ElementLocks(const ElementLocks&) = delete;
    ElementLocks& operator=(const ElementLocks&) = delete;
    ~ElementLocks()
    {
        for (int i = 0; i < m_count; ++i)
            m_inline[i].~ArrayLock();
    }
    void add(automation::ArrayLock&& lock)
    {
        if (m_count < Inline) {
            new (&m_inline[m_count++]) automation::ArrayLock(std::move(lock));
            return;
        }
        if (!m_more)
            m_more = std::make_unique<std::vector<automation::ArrayLock>>();
        m_more->push_back(std::move(lock));
    }

private:
    static constexpr int Inline = 4;
    // Left unconstructed until used.
    union {
        automation::ArrayLock m_inline[Inline];
    };
    int m_count = 0;
    std::unique_ptr<std::vector<automation::ArrayLock>> m_more;
};

class CallNode : public ExprNode {
public:
    CallNode(int offset, ExprCode callee, std::vector<ExprCode> args)
        : ExprNode(offset), m_callee(std::move(callee)), m_args(std::move(args)), m_fast(fastPaths())
    {
        for (const ExprCode& arg : m_args) {
            auto* call = dynamic_cast<const CallNode*>(arg.get());
            const CallNode* element = call && call->m_callee->isVariable() ? call : nullptr;
            m_argShapes.push_back({arg.get(), element, arg->isVariable() ? arg->localSlot() : -1, arg->isVariable()});
            m_hasElementArgs = m_hasElementArgs || element;
            m_valueArgs = m_valueArgs && !element && !arg->isVariable();
        }
        if (!m_fast) {
            // Fast paths off: every call and element the general way.
        } else if (m_args.size() == 1) {
            m_local.placeAt(*m_callee);
            m_local.index = indexShape(*m_args.front());
        } else if (m_args.size() >= 2 && m_args.size() <= size_t(GridElement::MaxIndices)) {
            auto grid = std::make_unique<GridElement>();
            if (grid->placeAt(*m_callee)) {
                for (const ExprCode& index : m_args)
                    grid->indices[grid->count++] = indexShape(*index);
                m_grid = std::move(grid);
            }
        }
        // What a module-level name stands for changes only with the names
        // and the module it runs in (Eval's names also with the frame).
        m_callsByName = typeid(*m_callee) == typeid(GlobalNode);
        m_argCount = int(m_args.size());
        // A method called inside its class or on a stored object: its slots
        // filled like a procedure's (the object read again after arguments
        // that may run code, see callScript).
        for (const ExprCode& arg : m_args) {
            const std::type_info& type = typeid(*arg);
            m_argsRunCode = m_argsRunCode
                || !(type == typeid(LocalNode) || type == typeid(ConstantNode) || type == typeid(FieldNode));
        }
        m_callsMethod = typeid(*m_callee) == typeid(MeMemberNode) || isMember(*m_callee);
        // a(i)(j): an element of an array held in an element, read in place.
        if (auto* inner = dynamic_cast<const CallNode*>(m_callee.get()); m_fast && inner && inner->m_callee->isVariable()
            && m_argCount >= 1 && m_argCount <= 4)
            m_inner = inner;
    }
    // The script procedure the callee names, if any; for a method of a
    // script object, `me` is the object (else null).
    [[gnu::always_inline]] const Procedure* calledProcedure(Frame& frame, ClassInstance*& me) const
    {
        me = nullptr;
        if (m_callsMethod) {
            const Procedure* method = m_callee->method(frame, me);
            // obj.Items(i) where Items takes no index: the general way.
            if (method && method->paramCount() == m_argCount)
                return method;
            me = nullptr;
            return nullptr;
        }
        if (!m_callsByName)
            return m_callee->procedure(frame);
        if (m_procedureGeneration != frame.engine.generation() || m_procedureModule != frame.module) {
            m_procedure = m_callee->procedure(frame);
            m_native = m_procedure ? nullptr : static_cast<const GlobalNode&>(*m_callee).native(frame);
            // Nothing kept while a call holds names of its own (FrameNames).
            m_procedureGeneration = frame.engine.framesHoldNames() ? 0 : frame.engine.generation();
            m_procedureModule = frame.module;
            m_direct = m_procedure && m_procedure->paramCount() == m_argCount && !m_procedure->anyByVal
                && !m_hasElementArgs;
        }
        return m_procedure;
    }
    // Whether this is a direct call (see m_direct) of m_procedure: the names
    // and the module are those it was found with.
    [[gnu::always_inline]] bool callsDirectly(Frame& frame) const
    {
        return m_direct && m_procedureGeneration == frame.engine.generation() && m_procedureModule == frame.module;
    }
    // The function of the runtime library a module-level name stands for;
    // known once calledProcedure() has looked.
    Symbol* calledNative() const { return m_callsByName ? m_native : nullptr; }
    // A function of the runtime library: its arguments evaluated into a
    // borrowed list, no array element looked for first.
    Variant callNative(Frame& frame, Symbol& native, bool wantValue) const
    {
        m_procedureSeen = frame.engine.generation();
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return GlobalNode::callNative(frame, native, args.list, wantValue);
    }
    // A function of the runtime library with a path for a plain number
    // (Sqr, Abs, Int…), called with one argument: a number argument gives a
    // number without an argument list; anything else, or what the path
    // leaves to the function, calls the function with the value already
    // evaluated (once).
    [[gnu::noinline]] Number callNumberNative(Frame& frame, Symbol& native, Variant& value) const
    {
        m_procedureSeen = frame.engine.generation();
        Variant argument;
        const Number in = m_args.front()->evalNumber(frame, argument);
        if (Number out; in.kind != Number::None && native.numberPath(in, out))
            return out;
        if (native.valuePath && in.kind == Number::None && plainValue(argument)) {
            value = native.valuePath(argument);
            Number out;
            Number::from(value, out);
            return out;
        }
        Arguments args(frame.engine);
        args.list.push_back(in.kind != Number::None ? in.toVariant() : std::move(argument));
        value = GlobalNode::callNative(frame, native, args.list, true);
        Number out;
        Number::from(value, out);
        return out;
    }
    bool takesNumberPath(const Symbol& native) const { return native.numberPath && m_argCount == 1; }
    bool takesValuePath(const Symbol& native) const { return native.valuePath && m_argCount == 1; }
    // What a function's value path takes: no object (its default member, or
    // the object itself, is the function's to read), reference or missing
    // argument.
    static bool plainValue(const Variant& value)
    {
        return !value.isObject() && !value.isByRef() && !value.isMissing();
    }
    // A function of the runtime library with a path for a plain value (Len,
    // LCase, UBound…), called with one argument: the argument read where it
    // is stored (a variable, an element) or evaluated once, and given to the
    // path without an argument list; anything else goes to the function as
    // the general way passes it.
    [[gnu::noinline]] Variant callValueNative(Frame& frame, Symbol& native) const
    {
        m_procedureSeen = frame.engine.generation();
        const ExprNode& argument = *m_args.front();
        if (const Variant* stored = argument.peek(frame)) {
            if (const Variant& value = stored->deref(); plainValue(value))
                return native.valuePath(value);
            // Reading it had no side effects: the general way reads it again.
            return callNative(frame, native, true);
        }
        Variant value = argument.eval(frame);
        if (plainValue(value))
            return native.valuePath(value);
        Arguments args(frame.engine);
        args.list.push_back(std::move(value));
        return GlobalNode::callNative(frame, native, args.list, true);
    }
    // a(i) with a local a: an element of a local array, when a holds one.
    bool isLocalElement() const { return m_local.applies(); }
    const LocalElement* elementShape() const override { return isLocalElement() ? &m_local : nullptr; }
    // a(i, j) on a variable holding an array, indices plain numbers: the
    // variable and the indices. False when that does not apply.
    bool position(Frame& frame, Variant*& variable, ElementPosition& where) const
    {
        const size_t count = m_args.size();
        // A module-level name that stood for a procedure while the names
        // are what they were then still does: an argument f(x) is no
        // element and skips the lookup.
        if (count == 0 || count > 4 || (m_callsByName && m_procedureSeen == frame.engine.generation()))
            return false;
        variable = m_callee->isVariable() ? m_callee->existing(frame) : nullptr;
        if (!variable || !variable->isArray())
            return false;
        return indicesOf(frame, where) && int(count) == variable->deref().array().dimensions();
    }
    // The indices as whole numbers read without side effects; false when one is not.
    bool indicesOf(Frame& frame, ElementPosition& where) const
    {
        const size_t count = m_args.size();
        for (size_t i = 0; i < count; ++i) {
            Number n;
            if (!m_args[i]->number(frame, n) || !n.isWhole())
                return false;
            where.at[i] = int(n.whole);
        }
        where.count = count;
        return true;
    }
    // a(i)(j) read where the inner array is held: no copy of it, no argument
    // lists. Null when that does not apply (a call, an object, other indices).
    [[gnu::noinline]] const Variant* innerElementToRead(Frame& frame) const
    {
        const Variant* held = m_inner->elementToRead(frame);
        if (!held || !held->isArray())
            return nullptr;
        // One index: read by its shape, as a(i) reads it.
        if (m_argCount == 1) {
            qint64 at;
            return m_local.index.read(frame, at) ? LocalElement::in(const_cast<Variant&>(*held), at, false) : nullptr;
        }
        ElementPosition where;
        if (!indicesOf(frame, where))
            return nullptr;
        const automation::VariantArray& array = held->array();
        return int(where.count) == array.dimensions() ? &array.at(where.indices()) : nullptr;
    }
    // element(frame, false) with a(i) read in place (no call) where it
    // applies: the reads of conditions and numbers.
    [[gnu::always_inline]] const Variant* elementToRead(Frame& frame) const
    {
        if (isLocalElement())
            return m_local.find(frame, false);
        return elementOfGridToRead(frame);
    }
    // element(frame, false) for any other shape, a grid's element first
    // (out of line: the one-dimensional reads above keep their registers).
    [[gnu::noinline]] const Variant* elementOfGridToRead(Frame& frame) const
    {
        if (m_grid) {
            if (const Variant* found = m_grid->find(frame, false))
                return found;
        }
        return element(frame, false);
    }
    // The element without building argument lists. Null when that does not apply.
    Variant* element(Frame& frame, bool forWrite) const
    {
        if (isLocalElement())
            return m_local.find(frame, forWrite);
        if (m_grid) {
            if (Variant* found = m_grid->find(frame, forWrite))
                return found;
        }
        // Only read: a store into a(i)(j) takes the general way.
        if (m_inner)
            return forWrite ? nullptr : const_cast<Variant*>(innerElementToRead(frame));
        if (!m_fast)
            return nullptr;
        Variant* variable;
        ElementPosition where;
        if (!position(frame, variable, where))
            return nullptr;
        Variant& array = variable->target();
        if (!forWrite)
            return const_cast<Variant*>(&std::as_const(array).array().at(where.indices()));
        return &array.array().at(where.indices());
    }
    // An argument a(i) passed by reference: the element itself, its array
    // locked while the call holds it, found in place when a holds a
    // one-dimensional array and i reads by its shape as a whole number
    // inside it; else through position(). Null when a(i) is no element.
    [[gnu::always_inline]] Variant* elementArgument(Frame& frame, ElementLocks& locks) const
    {
        // f(x) naming a procedure while the names are what they were then: no element.
        if (m_callsByName && m_procedureSeen == frame.engine.generation())
            return nullptr;
        return foundElementArgument(frame, locks);
    }
    [[gnu::noinline]] Variant* foundElementArgument(Frame& frame, ElementLocks& locks) const
    {
        if (isLocalElement()) {
            if (Variant* found = m_local.arrayVariable(frame); found && found->isArray()) {
                Variant& array = found->target();
                // Found for a write: a shared array gets its own copy first.
                if (qint64 at; m_local.index.quickRead(frame, at)) {
                    if (Variant* element = LocalElement::in(array, at, true)) {
                        locks.add(automation::ArrayLock(array));
                        return element;
                    }
                }
            }
        }
        Variant* variable;
        ElementPosition where;
        if (!position(frame, variable, where))
            return evaluatedElement(frame, locks);
        Variant& array = variable->target();
        Variant* element = &array.array().at(where.indices());
        locks.add(automation::ArrayLock(array));
        return element;
    }
    // a(i …) whose indices are no plain reads (a call, an operator over
    // calls, a fraction): when a holds an array of that many dimensions,
    // each index is evaluated once, converted as the general way converts
    // it, and the element itself is passed. Null (nothing evaluated) when a
    // holds no such array: the argument is then evaluated as it stands.
    [[gnu::noinline]] Variant* evaluatedElement(Frame& frame, ElementLocks& locks) const
    {
        const size_t count = m_args.size();
        if (count == 0 || count > 4 || !m_callee->isVariable())
            return nullptr;
        const Variant* before = m_callee->existing(frame);
        if (!before || !before->isArray() || int(count) != before->deref().array().dimensions())
            return nullptr;
        ElementPosition where;
        for (size_t i = 0; i < count; ++i)
            where.at[i] = objectcalls::letValue(m_args[i]->eval(frame)).toLong();
        where.count = count;
        // The indices may have run code that changed the variable.
        Variant* variable = m_callee->existing(frame);
        if (!variable || !variable->isArray())
            throw Error::standard(automation::ErrTypeMismatch);
        Variant& array = variable->target();
        if (int(count) != std::as_const(array).array().dimensions())
            throw Error::standard(automation::ErrSubscriptOutOfRange);
        Variant* element = &array.array().at(where.indices());
        locks.add(automation::ArrayLock(array));
        return element;
    }
    // Arguments in order: a variable or an array element by reference,
    // anything else by value.
    void evalArguments(Frame& frame, std::vector<Variant>& out, ElementLocks& locks) const
    {
        if (!m_hasElementArgs) {
            evalArgs(frame, m_args, out);
            return;
        }
        out.reserve(m_args.size() + 1);
        for (size_t i = 0; i < m_args.size(); ++i) {
            if (const CallNode* element = m_argShapes[i].element) {
                if (Variant* found = element->elementArgument(frame, locks)) {
                    out.push_back(Variant::byRef(*found));
                    continue;
                }
            }
            const ExprCode& node = m_args[i];
            if (node->isVariable()) {
                if (Variant* variable = node->ref(frame)) {
                    out.push_back(Variant::byRef(*variable));
                    continue;
                }
            }
            out.push_back(node->eval(frame));
        }
    }
    Number numberValue(Frame& frame) const override
    {
        // A call of a procedure is no plain read: skip the element lookup
        // while the names are those it was last found with.
        Number out;
        if (m_procedureSeen == frame.engine.generation())
            return out;
        if (const Variant* value = elementToRead(frame))
            Number::from(*value, out);
        return out;
    }
    // An element a(i) as stored, where a is a local, a field or a
    // module-level variable: what eval() copies (an object whose member is
    // called on it, an operand of Is or of a comparison of texts). A
    // module-level name that stood for a procedure while the names are what
    // they were then still does, and holds no array to look in.
    const Variant* peek(Frame& frame) const override
    {
        if (m_procedureSeen == frame.engine.generation() || !(m_local.heldInPlace() || m_local.arrayName))
            return nullptr;
        return m_local.find(frame, false);
    }
    // The array element to overwrite, when the target is one (see element()).
    Variant* existing(Frame& frame) const override
    {
        return isLocalElement() ? m_local.find(frame, true) : element(frame, true);
    }
    // A call of a script procedure: the arguments are evaluated straight
    // into the callee's frame (a variable bound by reference, a number
    // stored as one), and a number result comes back without a Variant.
    [[gnu::always_inline]] Number callScript(Frame& frame, const Procedure& procedure, Variant& value,
                                             ClassInstance* me = nullptr, bool wantValue = true) const
    {
        if (m_argCount != procedure.paramCount()) [[unlikely]]
            return callWithList(frame, procedure, value);
        if (m_hasElementArgs) [[unlikely]]
            return callScriptWithElements(frame, procedure, value, me, wantValue);
        return callScriptAs<false>(frame, procedure, value, me, wantValue);
    }
    [[gnu::noinline]] Number callScriptWithElements(Frame& frame, const Procedure& procedure, Variant& value,
                                                    ClassInstance* me, bool wantValue) const
    {
        return callScriptAs<true>(frame, procedure, value, me, wantValue);
    }
    // Elements: some argument a(i) may be an array element (see
    // ArgumentShape::element). Direct: a direct call (see m_direct), no
    // object, no ByVal parameter.
    template <bool Elements, bool Direct = false>
    [[gnu::always_inline]] Number callScriptAs(Frame& frame, const Procedure& procedure, Variant& value,
                                               ClassInstance* me, bool wantValue) const
    {
        const int count = m_argCount;
        // The object stays alive while its method runs, whatever the method
        // does to its variable (taken once the arguments have run; it lets go
        // after the callee's slots).
        [[maybe_unused]] std::conditional_t<Direct, std::nullptr_t, automation::Ref<ClassInstance>> keep{};
        // The arrays of elements passed by reference, locked until the
        // callee's slots bound to them are gone.
        [[maybe_unused]] std::conditional_t<Elements, ElementLocks, std::nullptr_t> locks{};
        Frame callee(frame.engine, procedure, &frame);
        const ArgumentShape* shapes = m_argShapes.data();
        // An argument that names no variable: evaluated into the callee's own slot.
        const auto evaluate = [&](int i, const ExprNode& node) __attribute__((always_inline)) {
            Variant& slot = callee.own(i);
            if (const Number number = node.evalNumber(frame, slot); number.kind != Number::None)
                number.storeInto(slot);
            else if (slot.isByRef())
                callee.bind(i, &slot.target());
        };
        // (Other calls ask each argument: one more test at a call costs
        // them more than it saves.)
        if (Direct && m_valueArgs) {
            for (int i = 0; i < count; ++i)
                evaluate(i, *shapes[i].node);
        } else {
            for (int i = 0; i < count; ++i) {
                const ArgumentShape& shape = shapes[i];
                const ExprNode& node = *shape.node;
                if constexpr (Elements) {
                    // An argument a(i) may be an element (bound in place, its
                    // array locked) or a call; which, only the running names tell.
                    if (const CallNode* element = shape.element) {
                        if (Variant* found = element->elementArgument(frame, locks)) {
                            callee.bind(i, found);
                            continue;
                        }
                    }
                }
                // A local is bound in place (no call through its node).
                if (const int slot = shape.slot; slot >= 0) {
                    callee.bind(i, &frame.slot(slot).target());
                    continue;
                }
                if (shape.variable) {
                    if (Variant* variable = node.ref(frame)) {
                        callee.bind(i, &variable->target());
                        continue;
                    }
                }
                evaluate(i, node);
            }
        }
        if constexpr (!Direct) {
            // A method found before arguments that may run code: the object its
            // member names is read again, as the general way reads it after
            // them (they may have changed or freed it).
            if (me && m_argsRunCode) {
                ClassInstance* now = nullptr;
                if (m_callee->method(frame, now) != &procedure || !now) [[unlikely]]
                    return callChanged(frame, callee, value, wantValue);
                me = now;
            }
            if (me)
                keep = automation::Ref<ClassInstance>(me);
            callee.me = me;
            // ByVal parameters copy their value once every argument is evaluated.
            if (procedure.anyByVal) {
                for (int i = 0; i < count; ++i) {
                    if (procedure.paramByVal[size_t(i)])
                        callee.copyIn(i);
                }
            }
        }
        frame.engine.runFrame(callee);
        if (procedure.resultSlot < 0)
            return {};
        // The result slot is never bound to a caller's variable.
        Variant& result = callee.own(procedure.resultSlot);
        Number number;
        if (!Number::from(result, number))
            value = std::move(result);
        return number;
    }

    // A method whose object changed while its arguments ran: the arguments
    // already evaluated into the callee's slots go as an argument list to
    // whatever the member names now, as the general way passes them.
    [[gnu::noinline]] Number callChanged(Frame& frame, Frame& callee, Variant& value, bool wantValue) const
    {
        std::vector<Variant> list;
        list.reserve(size_t(m_argCount) + 1);
        for (int i = 0; i < m_argCount; ++i) {
            Variant* bound = &callee.slot(i);
            if (bound != &callee.own(i))
                list.push_back(Variant::byRef(*bound));
            else
                list.push_back(std::move(callee.own(i)));
        }
        value = m_callee->call(frame, list, wantValue);
        Number number;
        Number::from(value, number);
        return number;
    }

    // The general way: an argument list, checked by the callee.
    [[gnu::noinline]] Number callWithList(Frame& frame, const Procedure& procedure, Variant& value) const
    {
        ElementLocks locks;
        std::vector<Variant> list;
        evalArguments(frame, list, locks);
        value = frame.engine.callProcedure(procedure, list, nullptr, &frame);
        Number number;
        Number::from(value, number);
        return number;
    }

    // The call or element by the general way alone (fast paths off, see
    // GeneralCallNode): the arguments into a list, given to whatever the
    // callee names.
    Variant callGeneral(Frame& frame, bool wantValue) const
    {
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return m_callee->call(frame, args.list, wantValue);
    }
    // A direct call (see m_direct).
    [[gnu::always_inline]] Number callDirect(Frame& frame, const Procedure& procedure, Variant& value,
                                             bool wantValue) const
    {
        m_procedureSeen = frame.engine.generation();
        return callScriptAs<false, true>(frame, procedure, value, nullptr, wantValue);
    }
    Variant eval(Frame& frame) const override
    {
        if (callsDirectly(frame)) {
            Variant value;
            if (const Number number = callDirect(frame, *m_procedure, value, true); number.kind != Number::None)
                return number.toVariant();
            return value;
        }
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            m_procedureSeen = frame.engine.generation();
            Variant value;
            if (const Number number = callScript(frame, *procedure, value, me); number.kind != Number::None)
                return number.toVariant();
            return value;
        }
        if (Symbol* native = calledNative()) {
            if (takesNumberPath(*native)) {
                Variant value;
                if (const Number number = callNumberNative(frame, *native, value); number.kind != Number::None)
                    return number.toVariant();
                return value;
            }
            if (takesValuePath(*native))
                return callValueNative(frame, *native);
            return callNative(frame, *native, true);
        }
        if (const Variant* value = element(frame, false))
            return *value;
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return m_callee->call(frame, args.list, true);
    }
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        if (callsDirectly(frame))
            return callDirect(frame, *m_procedure, value, true);
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            m_procedureSeen = frame.engine.generation();
            return callScript(frame, *procedure, value, me);
        }
        Number number;
        if (Symbol* native = calledNative()) {
            if (takesNumberPath(*native))
                return callNumberNative(frame, *native, value);
            value = takesValuePath(*native) ? callValueNative(frame, *native) : callNative(frame, *native, true);
            Number::from(value, number);
            return number;
        }
        // An element: its number, or a copy of what it holds (eval()'s
        // value), found once.
        if (const Variant* element = elementToRead(frame)) {
            if (!Number::from(*element, number))
                value = *element;
            return number;
        }
        return ExprNode::evalNumber(frame, value);
    }
    int booleanValue(Frame& frame) const override
    {
        if (m_procedureSeen == frame.engine.generation())
            return -1;
        const Variant* value = elementToRead(frame);
        return value ? storedBoolean(*value) : -1;
    }
    // An element holding a Boolean or a whole number tested in place.
    bool truth(Frame& frame) const override
    {
        if (m_procedureSeen != frame.engine.generation()) {
            if (const Variant* value = elementToRead(frame)) {
                switch (value->type()) {
                case automation::VarType::Boolean: return value->rawBool();
                case automation::VarType::Integer: return value->rawInteger() != 0;
                case automation::VarType::Long: return value->rawLong() != 0;
                default: break;
                }
            }
        }
        return ExprNode::truth(frame);
    }
    Variant call(Frame& frame, std::vector<Variant>& extra, bool wantValue) const override
    {
        // f(a)(b): call f(a), then index or call its result.
        Arguments args(frame.engine);
        evalArgs(frame, m_args, args.list);
        Variant result = m_callee->call(frame, args.list, wantValue || !extra.empty());
        if (extra.empty())
            return result;
        return objectcalls::indexed(result, extra);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        // An element found in place: its index is valid, so the only error
        // left is Set's of a value that is no object, as the general way.
        if (isSet || (!value.isObject() && !value.isByRef())) {
            if (Variant* target = element(frame, true)) {
                *target = isSet ? objectcalls::setValue(std::move(value)) : std::move(value);
                return;
            }
        }
        Arguments args(frame.engine);
        evalArgs(frame, m_args, args.list);
        m_callee->assignIndexed(frame, args.list, value, isSet);
    }
    // Runs as a statement: results are dropped.
    void execute(Frame& frame) const override
    {
        if (callsDirectly(frame)) {
            Variant value;
            callDirect(frame, *m_procedure, value, false);
            return;
        }
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            Variant value;
            callScript(frame, *procedure, value, me, false);
            return;
        }
        if (Symbol* native = calledNative()) {
            callNative(frame, *native, false);
            return;
        }
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        m_callee->call(frame, args.list, false);
    }

private:
    ExprCode m_callee;
    std::vector<ExprCode> m_args;
    // How each argument is passed, read together at a call.
    struct ArgumentShape {
        const ExprNode* node;
        const CallNode* element;   // an a(i) that may be an array element
        int slot;                  // the local it names, -1 for anything else
        bool variable;             // names a variable (by reference)
    };
    std::vector<ArgumentShape> m_argShapes;
    bool m_hasElementArgs = false;
    bool m_valueArgs = true;   // no argument names a variable or may be an element
    FastSwitch m_fast;                            // fast paths on (see Engine::setFastPaths)
    LocalElement m_local;                         // a(i) with a local a
    std::unique_ptr<GridElement> m_grid;          // a(i, j …) with two to four indices, when a may hold one
    const CallNode* m_inner = nullptr;            // a(i)(j …): the element a(i) that may hold the array
    mutable quint64 m_procedureSeen = 0;
    bool m_callsByName = false;
    bool m_callsMethod = false;
    bool m_argsRunCode = false;                   // some argument is no plain read (it may run code)
    int m_argCount = 0;
    mutable const Procedure* m_procedure = nullptr;
    mutable Symbol* m_native = nullptr;
    mutable quint64 m_procedureGeneration = 0;
    mutable Module* m_procedureModule = nullptr;
    // The procedure found is called directly: as many arguments as it has
    // parameters, none ByVal, none an array element (a module-level name).
    mutable bool m_direct = false;
};

// A call or an element a(i) with the engine's fast paths off: the general
// way alone, no element read in place, no number or Boolean read of it.
class GeneralCallNode final : public CallNode {
public:
    using CallNode::CallNode;
    Variant eval(Frame& frame) const override { return callGeneral(frame, true); }
    Number evalNumber(Frame& frame, Variant& value) const override { return ExprNode::evalNumber(frame, value); }
    Number numberValue(Frame&) const override { return {}; }
    const Variant* peek(Frame&) const override { return nullptr; }
    int booleanValue(Frame&) const override { return -1; }
    bool truth(Frame& frame) const override { return ExprNode::truth(frame); }
    void execute(Frame& frame) const override { callGeneral(frame, false); }
};

} // namespace

bool isCall(const ExprNode& node) { return dynamic_cast<const CallNode*>(&node) != nullptr; }

ExprCode call(int offset, ExprCode callee, std::vector<ExprCode> args)
{
    if (!fastPaths())
        return std::make_unique<GeneralCallNode>(offset, std::move(callee), std::move(args));
    return std::make_unique<CallNode>(offset, std::move(callee), std::move(args));
}

} // namespace vbs::nodes
