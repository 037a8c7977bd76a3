#pragma once

#include "automation/ClassInfo.h"
#include "automation/ValueTraits.h"

#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

namespace automation {

namespace detail {

// One C++ parameter bound to the argument at its position: converted on the
// way in (a declared default or the missing marker when it was left out) and,
// for non-const references, written back to the caller's variable.
template <typename A>
constexpr bool isOutput = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// Raises a standard error out of line, so a thunk's fast path stays small.
[[noreturn, gnu::noinline, gnu::cold]] inline void throwStandardError(int number)
{
    throw Error::standard(number);
}

// The argument at `index`, or nullptr when it was left out (absent or
// missing); Error 449 when the parameter is required. `param` describes the
// parameter at `index` (a thunk's parameters match its C++ signature one to
// one) and is read only when the argument was left out.
[[gnu::always_inline]] inline Variant *givenArgument(const ParamInfo &param, Args args, std::size_t index)
{
    if (index < args.size()) {
        Variant &given = args[index].target();
        if (!given.isMissing())
            return &given;
    }
    if (!(param.optional || param.hasDefault))
        throwStandardError(ErrArgumentNotOptional);
    return nullptr;
}

// By value: a converted copy.
template <typename A, bool Output = isOutput<A>, bool IsVariant = std::is_same_v<std::remove_cvref_t<A>, Variant>>
class ArgHolder {
    using T = std::remove_cvref_t<A>;

public:
    [[gnu::always_inline]] ArgHolder(const ParamInfo *params, Args args, std::size_t index)
    {
        const ParamInfo &param = params[index];
        if (Variant *given = givenArgument(param, args, index))
            m_value = ValueTraits<T>::fromVariant(*given);
        else if (param.hasDefault)
            m_value = ValueTraits<T>::fromVariant(param.defaultValue);
        else if constexpr (IsVariant)
            m_value = Variant::missing();
    }
    A get() { return m_value; }
    void writeBack() {}

private:
    T m_value{};
};

// A typed reference: converted in, written back after the call.
template <typename A>
class ArgHolder<A, true, false> {
    using T = std::remove_cvref_t<A>;

public:
    ArgHolder(const ParamInfo *params, Args args, std::size_t index)
    {
        const ParamInfo &param = params[index];
        if (Variant *given = givenArgument(param, args, index))
            m_value = ValueTraits<T>::fromVariant(*given);
        else if (param.hasDefault)
            m_value = ValueTraits<T>::fromVariant(param.defaultValue);
        m_target = index < args.size() ? &args[index].target() : nullptr;
    }
    A get() { return m_value; }
    void writeBack()
    {
        if (m_target)
            *m_target = ValueTraits<T>::toVariant(m_value);
    }

private:
    T m_value{};
    Variant *m_target = nullptr;
};

// A Variant reference: the caller's variable itself.
template <typename A>
class ArgHolder<A, true, true> {
public:
    ArgHolder(const ParamInfo *params, Args args, std::size_t index)
    {
        const ParamInfo &param = params[index];
        m_target = givenArgument(param, args, index);
        if (!m_target) {
            m_own = param.hasDefault ? param.defaultValue : Variant::missing();
            if (index < args.size()) {
                m_target = &args[index].target();
                *m_target = m_own;
            }
        }
    }
    A get() { return m_target ? *m_target : m_own; }
    void writeBack() {}

private:
    Variant m_own;
    Variant *m_target = nullptr;
};

// A trailing `Args` parameter takes every remaining argument (ParamArray).
template <>
class ArgHolder<Args, false, false> {
public:
    ArgHolder(const ParamInfo *, Args args, std::size_t index)
        : m_rest(index < args.size() ? args.subspan(index) : Args())
    {
    }
    Args get() { return m_rest; }
    void writeBack() {}

private:
    Args m_rest;
};

template <typename A>
constexpr bool isParamArray = std::is_same_v<std::remove_cvref_t<A>, Args>;

template <typename A>
ParamInfo paramInfoFor()
{
    using T = std::remove_cvref_t<A>;
    ParamInfo info;
    if constexpr (isParamArray<A>) {
        info.type = TypeDesc::of(VarType::Array);
        info.paramArray = true;
        info.optional = true;
    } else {
        info.type = ValueTraits<T>::desc();
        info.byRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    }
    return info;
}

template <typename R>
TypeDesc resultDesc()
{
    if constexpr (std::is_void_v<R>)
        return TypeDesc::of(VarType::Empty);
    else
        return ValueTraits<std::remove_cvref_t<R>>::desc();
}

// A failure that is not an automation error still reaches the caller as
// one (440, with the exception's text).
[[noreturn]] inline void throwAsAutomationError(const std::exception &e)
{
    throw Error(ErrObjectDestroyed, QString::fromUtf8(e.what()));
}

// Error 450 when more arguments are given than the C++ signature A... takes
// (any number when it ends in a ParamArray). Known at compile time, so the
// check is one compare.
template <typename... A>
[[gnu::always_inline]] inline void checkArgumentCount(Args args)
{
    constexpr std::size_t count = sizeof...(A);
    if constexpr (count > 0) {
        using Last = std::tuple_element_t<count - 1, std::tuple<A...>>;
        if constexpr (isParamArray<Last>)
            return;
    }
    if (args.size() > count)
        throwStandardError(ErrWrongNumberOfArguments);
}

// The Variant type that a parameter of type T takes as it is (a plain copy,
// no conversion); Empty for types that always convert.
template <typename T>
inline constexpr VarType exactVarType = VarType::Empty;
template <>
inline constexpr VarType exactVarType<bool> = VarType::Boolean;
template <>
inline constexpr VarType exactVarType<std::int16_t> = VarType::Integer;
template <>
inline constexpr VarType exactVarType<std::int32_t> = VarType::Long;
template <>
inline constexpr VarType exactVarType<double> = VarType::Double;
template <>
inline constexpr VarType exactVarType<QString> = VarType::String;

template <typename A>
constexpr bool hasExactForm = !isOutput<A> && (std::is_same_v<std::remove_cvref_t<A>, Variant> ||
                                               exactVarType<std::remove_cvref_t<A>> != VarType::Empty);

// True when `arg` gives parameter A exactly: what ArgHolder would make of it
// is ValueTraits<T>::fromVariant(arg) with no conversion on the way.
template <typename A>
[[gnu::always_inline]] inline bool isExact(const Variant &arg)
{
    using T = std::remove_cvref_t<A>;
    if (arg.isByRef())
        return false;
    if constexpr (std::is_same_v<T, Variant>)
        return !arg.isMissing();
    else
        return arg.type() == exactVarType<T>;
}

// The thunk of one member function, fixed at compile time: the member pointer
// is a template argument, so the call and the conversions of its arguments
// and result inline into one function (no call through a pointer held at
// run time). When every argument is given with its parameter's own type the
// call takes a path with no conversion and no call but the member's; any
// other call (missing, by-reference or converted arguments) takes the
// general path, out of line.
template <auto F, typename C, typename R, typename... A>
struct MethodThunk {
    static Variant call(const Invoker &invoker, Object *self, Args args)
    {
        if constexpr ((hasExactForm<A> && ...)) {
            if (args.size() == sizeof...(A) && allExact(args, std::index_sequence_for<A...>{})) {
                try {
                    return callExact(static_cast<C *>(self), args, std::index_sequence_for<A...>{});
                } catch (const Error &) {
                    throw;
                } catch (const std::exception &e) {
                    throwAsAutomationError(e);
                }
            }
        }
        return callGeneral(invoker, self, args);
    }

    [[gnu::noinline]] static Variant callGeneral(const Invoker &invoker, Object *self, Args args)
    {
        checkArgumentCount<A...>(args);
        try {
            return callWith(static_cast<C *>(self), invoker.params.data(), args, std::index_sequence_for<A...>{});
        } catch (const Error &) {
            throw;
        } catch (const std::exception &e) {
            throwAsAutomationError(e);
        }
    }

    template <std::size_t... I>
    [[gnu::always_inline]] static bool allExact([[maybe_unused]] Args args, std::index_sequence<I...>)
    {
        return (isExact<A>(args[I]) && ...);
    }

    template <std::size_t... I>
    [[gnu::always_inline]] static Variant callExact(C *object, [[maybe_unused]] Args args, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            (object->*F)(ValueTraits<std::remove_cvref_t<A>>::fromVariant(args[I])...);
            return Variant();
        } else {
            return ValueTraits<std::remove_cvref_t<R>>::toVariant(
                (object->*F)(ValueTraits<std::remove_cvref_t<A>>::fromVariant(args[I])...));
        }
    }

    template <std::size_t... I>
    [[gnu::always_inline]] static Variant callWith(C *object, [[maybe_unused]] const ParamInfo *params,
                                                   [[maybe_unused]] Args args, std::index_sequence<I...>)
    {
        std::tuple<ArgHolder<A>...> holders{ArgHolder<A>(params, args, I)...};
        if constexpr (std::is_void_v<R>) {
            (object->*F)(std::get<I>(holders).get()...);
            (std::get<I>(holders).writeBack(), ...);
            return Variant();
        } else {
            Variant result = ValueTraits<std::remove_cvref_t<R>>::toVariant((object->*F)(std::get<I>(holders).get()...));
            (std::get<I>(holders).writeBack(), ...);
            return result;
        }
    }
};

// Signature of a member function pointer, const or not.
template <typename F>
struct MemberFunction;
template <typename C, typename R, typename... A>
struct MemberFunction<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    template <auto F>
    using Thunk = MethodThunk<F, C, R, A...>;
    static std::vector<ParamInfo> params() { return {paramInfoFor<A>()...}; }
};
template <typename C, typename R, typename... A>
struct MemberFunction<R (C::*)(A...) const> {
    using Class = C;
    using Result = R;
    template <auto F>
    using Thunk = MethodThunk<F, const C, R, A...>;
    static std::vector<ParamInfo> params() { return {paramInfoFor<A>()...}; }
};

// Type of a data member pointer.
template <typename P>
struct DataMember;
template <typename Owner, typename T>
struct DataMember<T Owner::*> {
    using Type = T;
};

// A public variable of class C, read and assigned through the member
// pointer P fixed at compile time.
template <typename C, auto P>
struct FieldThunk {
    using T = typename DataMember<decltype(P)>::Type;
    static Variant get(const Invoker &, Object *self, Args args)
    {
        checkArgumentCount<>(args);
        return ValueTraits<T>::toVariant(static_cast<C *>(self)->*P);
    }
    static Variant assign(const Invoker &, Object *self, Args args)
    {
        checkArgumentCount<T>(args);
        static_cast<C *>(self)->*P = ValueTraits<T>::fromVariant(args[0]);
        return Variant();
    }
};

} // namespace detail

// Declares the members of class C once; build() gives the ClassInfo that
// dispatch and type information both use. Typical use, in C's .cpp:
//
//   const automation::ClassInfo &Setting::staticClassInfo()
//   {
//       static const auto info = automation::ClassBuilder<Setting>("Setting")
//           .field<&Setting::Name>("Name")
//           .property<&Setting::value, &Setting::setValue>("value").asDefault()
//           .build();
//       return info;
//   }
//
// Member pointers are template arguments, so each member's thunk calls it
// directly. Members get dispatch ids in declaration order starting at 1
// unless id() fixes one; asDefault() gives id 0, enumerator() -4.
template <typename C>
class ClassBuilder {
public:
    explicit ClassBuilder(QString name, QString helpString = {})
        : m_name(std::move(name)), m_helpString(std::move(helpString))
    {
    }

    // Takes over every member of a base class's declaration.
    ClassBuilder &inherits(const ClassInfo &base)
    {
        for (const MemberInfo &member : base.members()) {
            m_members.push_back(member);
            m_nextId = std::max(m_nextId, member.id + 1);
        }
        return *this;
    }

    // A method; `params` names its parameters in order (unnamed ones are
    // called arg1, arg2, ...), optional ones with opt().
    template <auto F>
    ClassBuilder &method(const QString &name, std::initializer_list<Param> params = {})
    {
        MemberInfo &m = entry(name);
        m.kinds |= Method;
        m.method = makeInvoker<F>(params);
        m.params = m.method.params;
        m.returnType = detail::resultDesc<typename detail::MemberFunction<decltype(F)>::Result>();
        return *this;
    }

    // A read-only property; index parameters like a method's.
    template <auto G>
    ClassBuilder &property(const QString &name, std::initializer_list<Param> indexParams = {})
    {
        MemberInfo &m = entry(name);
        m.kinds |= PropertyGet;
        m.getter = makeInvoker<G>(indexParams);
        m.params = m.getter.params;
        m.returnType = detail::resultDesc<typename detail::MemberFunction<decltype(G)>::Result>();
        return *this;
    }

    // A read-write property: the setter takes the index parameters and then
    // the value. A setter taking an object (Ref<T>, T*) is "Property Set",
    // any other "Property Let".
    template <auto G, auto S>
    ClassBuilder &property(const QString &name, std::initializer_list<Param> indexParams = {})
    {
        property<G>(name, indexParams);
        MemberInfo &m = entry(name);
        std::vector<Param> setterParams(indexParams);
        setterParams.emplace_back("value");
        Invoker invoker = makeInvoker<S>(setterParams);
        bool isObject = invoker.params.back().type.type == VarType::Object;
        m.kinds |= isObject ? PropertySet : PropertyLet;
        (isObject ? m.setter : m.letter) = std::move(invoker);
        return *this;
    }

    // A public variable: get and let, and set when it holds an object or a Variant.
    template <auto P>
    ClassBuilder &field(const QString &name)
    {
        using T = typename detail::DataMember<decltype(P)>::Type;
        MemberInfo &m = entry(name);
        m.isField = true;
        m.returnType = ValueTraits<T>::desc();
        m.getter.thunk = &detail::FieldThunk<C, P>::get;
        Invoker assign;
        assign.thunk = &detail::FieldThunk<C, P>::assign;
        ParamInfo value;
        value.name = QStringLiteral("value");
        value.type = m.returnType;
        assign.params = {value};
        m.kinds |= PropertyGet;
        if (m.returnType.type == VarType::Object) {
            m.kinds |= PropertySet;
            m.setter = assign;
        } else {
            m.kinds |= PropertyLet;
            m.letter = assign;
            if (m.returnType.type == VarType::Variant) {
                m.kinds |= PropertySet;
                m.setter = assign;
            }
        }
        return *this;
    }

    // The For Each enumerator (id -4), normally named "NewEnum" or "_NewEnum".
    template <auto G>
    ClassBuilder &enumerator(const QString &name)
    {
        property<G>(name);
        return id(DispIdNewEnum);
    }

    // An event the class raises (listed in type information; scripts handle
    // it in a procedure, nothing dispatches to it). Signature as a function
    // type: event<void(int, QString)>("Click", {"Button", "Text"}).
    template <typename Signature>
    ClassBuilder &event(const QString &name, std::initializer_list<Param> params = {})
    {
        MemberInfo &m = entry(name);
        m.kinds |= Event;
        m.params = eventParams(static_cast<Signature *>(nullptr), params);
        m.returnType = TypeDesc::of(VarType::Empty);
        return *this;
    }

    // Modifiers of the member declared last.
    ClassBuilder &asDefault() { return id(DispIdValue); }
    ClassBuilder &id(DispId id)
    {
        last().id = id;
        return *this;
    }
    ClassBuilder &help(const QString &text)
    {
        last().helpString = text;
        return *this;
    }
    ClassBuilder &hidden()
    {
        last().hidden = true;
        return *this;
    }
    // The class of an object result typed Variant or Object in C++.
    ClassBuilder &returns(const ClassInfo &(*accessor)())
    {
        last().returnType = TypeDesc::object(accessor);
        return *this;
    }
    ClassBuilder &returns(const QString &className)
    {
        last().returnType = TypeDesc::object(className);
        return *this;
    }

    ClassInfo build() const { return ClassInfo(m_name, m_members, m_helpString); }

private:
    // The member of that name, made when new; it becomes the one the
    // modifiers apply to.
    MemberInfo &entry(const QString &name)
    {
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (m_members[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                m_last = i;
                return m_members[i];
            }
        }
        MemberInfo m;
        m.name = name;
        m.id = m_nextId++;
        m_members.push_back(std::move(m));
        m_last = m_members.size() - 1;
        return m_members.back();
    }

    MemberInfo &last() { return m_members.at(m_last); }

    template <auto F, typename P>
    static Invoker makeInvoker(const P &declared)
    {
        using Signature = detail::MemberFunction<decltype(F)>;
        static_assert(std::is_base_of_v<std::remove_const_t<typename Signature::Class>, C> ||
                          std::is_base_of_v<C, std::remove_const_t<typename Signature::Class>>,
                      "member of another class");
        Invoker invoker;
        invoker.thunk = &Signature::template Thunk<F>::call;
        invoker.params = Signature::params();
        std::size_t i = 0;
        for (const Param &param : declared) {
            if (i >= invoker.params.size())
                break;
            ParamInfo &info = invoker.params[i++];
            info.name = param.info.name;
            info.optional = info.optional || param.info.optional;
            info.hasDefault = param.info.hasDefault;
            info.defaultValue = param.info.defaultValue;
            if (!param.info.type.enumName.isEmpty())
                info.type.enumName = param.info.type.enumName;
        }
        for (; i < invoker.params.size(); ++i) {
            if (invoker.params[i].name.isEmpty())
                invoker.params[i].name = invoker.params[i].paramArray ? QStringLiteral("args")
                                                                      : QStringLiteral("arg%1").arg(i + 1);
        }
        return invoker;
    }

    template <typename R, typename... A>
    static std::vector<ParamInfo> eventParams(R (*)(A...), std::initializer_list<Param> declared)
    {
        std::vector<ParamInfo> params{detail::paramInfoFor<A>()...};
        std::size_t i = 0;
        for (const Param &param : declared) {
            if (i < params.size())
                params[i++].name = param.info.name;
        }
        return params;
    }

    QString m_name;
    QString m_helpString;
    std::vector<MemberInfo> m_members;
    std::size_t m_last = 0;
    DispId m_nextId = 1;
};

} // namespace automation
