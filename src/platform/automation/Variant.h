#pragma once

#include "automation/Currency.h"
#include "automation/Object.h"
#include "automation/OleDate.h"
#include "automation/Ref.h"
#include "automation/VarType.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <bit>
#include <utility>
#include <cstdint>
#include <new>
#include <vector>

class QDebug;

namespace automation {

class VariantArray;

// A value with Visual Basic semantics: one of the VB subtypes, an object
// reference or an array of Variants. Numbers live inline (no allocation);
// strings are implicitly shared; arrays are copied on write, so assigning an
// array copies it as VB does; objects are reference counted.
//
// The to...() conversions follow CBool ... CStr: they raise Error 13 (type
// mismatch), 6 (overflow), 94 (invalid use of Null) or 91 (Nothing). Texts are
// read and written in the given locale (the current one by default).
class Variant {
public:
    Variant() noexcept : m_type(VarType::Empty) { m_data.int64 = 0; }
    // Numbers and object references copy and destroy inline (a reference
    // count moved, the object's destructor called only when it reaches 0);
    // texts and arrays take the out-of-line path. Moves relocate the bytes
    // (QString is relocatable).
    Variant(const Variant &other) : m_type(other.m_type)
    {
        if (isPlain(m_type))
            m_data.int64 = other.m_data.int64;
        else if (m_type == VarType::Object)
            holdObject(other.m_data.object);
        else
            copyFrom(other);
    }
    Variant(Variant &&other) noexcept : m_type(other.m_type)
    {
        relocate(other);
    }
    [[gnu::always_inline]] Variant &operator=(const Variant &other)
    {
        if (isPlain(m_type) && isPlain(other.m_type)) {
            m_type = other.m_type;
            m_data.int64 = other.m_data.int64;
        } else if (other.m_type == VarType::Object && (isPlain(m_type) || m_type == VarType::Object)) {
            // The new reference is taken before the old one goes (which may
            // own `other`), and the old object leaves this before it is let
            // go: code its end runs (a Class_Terminate) finds the new value
            // here, and cannot let the old one go a second time.
            Object *incoming = other.m_data.object;
            if (incoming)
                incoming->addRef();
            Object *outgoing = m_type == VarType::Object ? m_data.object : nullptr;
            m_type = VarType::Object;
            m_data.int64 = 0;
            m_data.object = incoming;
            if (outgoing)
                outgoing->release();
        } else {
            assignFrom(other);
        }
        return *this;
    }
    [[gnu::always_inline]] Variant &operator=(Variant &&other) noexcept
    {
        if (this != &other) {
            if (isPlain(m_type)) {
                m_type = other.m_type;
                relocate(other);
            } else if (m_type == VarType::Object) {
                // As operator=(const &): the old object leaves this first.
                Object *outgoing = m_data.object;
                m_type = other.m_type;
                relocate(other);
                if (outgoing)
                    outgoing->release();
            } else {
                replaceHeld(other);
            }
        }
        return *this;
    }
    [[gnu::always_inline]] ~Variant() { releaseHeld(); }
    // Exchanges two values that are not arrays (a fixed-size array's mark
    // names the variable holding it) in place: nothing copied, nothing let go.
    void swapValues(Variant &other) noexcept
    {
        Q_ASSERT(m_type != VarType::Array && other.m_type != VarType::Array);
        std::swap(m_type, other.m_type);
        std::swap(m_data, other.m_data);
    }

    // Scalars are written as one 8-byte store (little-endian: the narrow
    // members read the low bytes), so that reading them back right away is
    // not slowed by a partial store.
    Variant(bool value) noexcept : m_type(VarType::Boolean) { m_data.int64 = value ? 1 : 0; }
    Variant(std::uint8_t value) noexcept : m_type(VarType::Byte) { m_data.int64 = value; }
    Variant(std::int16_t value) noexcept : m_type(VarType::Integer) { m_data.int64 = value; }
    Variant(std::int32_t value) noexcept : m_type(VarType::Long) { m_data.int64 = value; }
    Variant(float value) noexcept : m_type(VarType::Single) { m_data.int64 = std::bit_cast<std::uint32_t>(value); }
    Variant(double value) noexcept : m_type(VarType::Double) { m_data.dbl = value; }
    Variant(Currency value) noexcept : m_type(VarType::Currency) { m_data.int64 = value.scaled; }
    Variant(OleDate value) noexcept : m_type(VarType::Date) { m_data.dbl = value.value; }
    // An Integer, Long, Double or Currency from the 64 bits the constructors
    // above store for it (the value, the double's bits, the scaled amount):
    // code that holds numbers unboxed boxes one without a switch on its type.
    static Variant fromNumberBits(VarType type, std::int64_t bits) noexcept
    {
        Variant value;
        value.m_type = type;
        value.m_data.int64 = bits;
        return value;
    }
    Variant(const QString &text);
    Variant(QString &&text) noexcept;
    Variant(const char *text) : Variant(QString::fromUtf8(text)) {}
    Variant(QStringView text) : Variant(text.toString()) {}
    Variant(Object *object) noexcept;
    template <typename T>
    Variant(const Ref<T> &object) noexcept : Variant(static_cast<Object *>(object.get())) {}
    Variant(const VariantArray &array);
    Variant(VariantArray &&array);
    // A one-dimensional array (lower bound 0) of the texts.
    explicit Variant(const QStringList &texts);
    // Keeps pointer arguments from turning into Boolean.
    Variant(const void *) = delete;

    static Variant null();
    static Variant nothing();                      // an Object with no object
    static Variant error(std::int32_t code);       // CVErr(code)
    static Variant missing();                      // an omitted optional argument
    static Variant byRef(Variant &target);         // passes `target` by reference

    // The subtype; arrays report VarType::Array (see varType()).
    VarType type() const { return isByRef() ? m_data.ref->type() : m_type; }
    // VB's VarType(): the subtype number, 8192 + 12 for arrays of Variants.
    int varType() const;
    // VB's TypeName(): "Integer", "String", a class name, "Nothing", "Variant()".
    QString typeName() const;

    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isObject() const { return type() == VarType::Object; }
    bool isNothing() const { return isObject() && !deref().m_data.object; }
    bool isArray() const { return type() == VarType::Array; }
    bool isString() const { return type() == VarType::String; }
    bool isError() const { return type() == VarType::Error; }
    bool isMissing() const { return isError() && rawError() == MissingCode; }
    // VB's IsNumeric(): numbers, Boolean, Empty and texts that read as numbers.
    bool isNumeric(const QLocale &locale = QLocale()) const;
    // A number subtype (Byte ... Currency, Boolean; not Date, Empty or texts).
    bool isNumber() const;
    bool isByRef() const { return m_type == VarType::Variant; }

    // The variable a by-reference Variant points at, else this one.
    const Variant &deref() const { return isByRef() ? *m_data.ref : *this; }
    Variant &target() { return isByRef() ? *m_data.ref : *this; }

    // Subtype values without conversion; only valid for that subtype.
    bool rawBool() const { return deref().m_data.boolean; }
    std::uint8_t rawByte() const { return deref().m_data.byte; }
    std::int16_t rawInteger() const { return deref().m_data.integer; }
    std::int32_t rawLong() const { return deref().m_data.longValue; }
    float rawSingle() const { return deref().m_data.single; }
    double rawDouble() const { return deref().m_data.dbl; }
    Currency rawCurrency() const { return Currency{deref().m_data.int64}; }
    OleDate rawDate() const { return OleDate{deref().m_data.dbl}; }
    std::int32_t rawError() const { return deref().m_data.longValue; }
    const QString &rawString() const { return *deref().stringPtr(); }
    Object *rawObject() const { return deref().m_data.object; }

    // VB conversions, in the current locale or the one given.
    bool toBool() const { return m_type == VarType::Boolean ? m_data.boolean : toBoolIn(nullptr); }
    bool toBool(const QLocale &locale) const { return toBoolIn(&locale); }
    std::uint8_t toByte() const { return toByteIn(nullptr); }
    std::uint8_t toByte(const QLocale &locale) const { return toByteIn(&locale); }
    std::int16_t toInteger() const { return m_type == VarType::Integer ? m_data.integer : toIntegerIn(nullptr); }
    std::int16_t toInteger(const QLocale &locale) const { return toIntegerIn(&locale); }
    std::int32_t toLong() const { return m_type == VarType::Long ? m_data.longValue : toLongIn(nullptr); }
    std::int32_t toLong(const QLocale &locale) const { return toLongIn(&locale); }
    float toSingle() const { return toSingleIn(nullptr); }
    float toSingle(const QLocale &locale) const { return toSingleIn(&locale); }
    double toDouble() const { return m_type == VarType::Double ? m_data.dbl : toDoubleIn(nullptr); }
    double toDouble(const QLocale &locale) const { return toDoubleIn(&locale); }
    Currency toCurrency() const { return toCurrencyIn(nullptr); }
    Currency toCurrency(const QLocale &locale) const { return toCurrencyIn(&locale); }
    OleDate toDate() const { return toDateIn(nullptr); }
    OleDate toDate(const QLocale &locale) const { return toDateIn(&locale); }
    QString toString() const { return m_type == VarType::String ? *stringPtr() : toStringIn(nullptr); }
    QString toString(const QLocale &locale) const { return toStringIn(&locale); }
    // The object (null for Nothing); Error 424 when this is no object.
    Ref<Object> toObject() const;
    // Converts to the subtype `type` (VB's CBool ... CStr by number).
    Variant convertedTo(VarType type, const QLocale &locale = QLocale()) const;

    // The value itself for non-objects; for an object, its default member's
    // value (Error 91 for Nothing, 438 when it has no default member).
    Variant value() const;

    // Arrays: read access, and write access that first unshares the array.
    // Inline (defined in VariantArray.h): scripts reach every element
    // through them.
    inline const VariantArray &array() const;
    inline VariantArray &array();

    // Identity of texts, numbers by type and value, objects by reference.
    // For VB's comparison rules see Comparison.h.
    bool sameAs(const Variant &other) const;

private:
    friend class ArrayLock;
    static constexpr std::int32_t MissingCode = std::int32_t(0x80020004u);   // "parameter not found"
    struct ArrayBox;
    union Data {
        bool boolean;
        std::uint8_t byte;
        std::int16_t integer;
        std::int32_t longValue;
        float single;
        double dbl;
        std::int64_t int64;
        Object *object;
        ArrayBox *array;
        Variant *ref;
        alignas(QString) unsigned char string[sizeof(QString)];
    };

    QString *stringPtr() { return std::launder(reinterpret_cast<QString *>(m_data.string)); }
    const QString *stringPtr() const
    {
        return std::launder(reinterpret_cast<const QString *>(m_data.string));
    }
    static constexpr bool isPlain(VarType type)
    {
        return type != VarType::String && type != VarType::Object && type != VarType::Array;
    }
    // Takes over other's value (m_type already set); other becomes Empty.
    void relocate(Variant &other) noexcept
    {
        if (isPlain(m_type))
            m_data.int64 = other.m_data.int64;
        else
            m_data = other.m_data;
        other.m_type = VarType::Empty;
    }
    void clear() noexcept;
    // Takes over other's value, as relocate, from a Variant that holds a
    // text or array: the old value leaves this before it is let go
    // (and may own `other`, an element of its array).
    void replaceHeld(Variant &other) noexcept;
    // An array's mark of its fixed size goes with the variable that held it,
    // or with its last holder.
    void dropFixedMark() noexcept;
    // What this holds let go of (the type left as it is): an object's
    // reference inline, texts and arrays through clear().
    [[gnu::always_inline]] void releaseHeld() noexcept
    {
        // Empty, Null and the numbers (the values frames and temporaries
        // hold most) hold nothing: one compare lets them go.
        if (std::uint16_t(m_type) < std::uint16_t(VarType::String)) [[likely]]
            return;
        if (m_type == VarType::Object) {
            if (m_data.object)
                m_data.object->release();
        } else if (!isPlain(m_type)) {
            clear();
        }
    }
    // Takes a reference to `object` (m_type already Object).
    void holdObject(Object *object) noexcept
    {
        m_data.int64 = 0;
        m_data.object = object;
        if (object)
            object->addRef();
    }
    [[noreturn]] static void notAnArray();
    // Gives this Variant (an array shared with others) its own copy.
    void unshareArray();
    void copyFrom(const Variant &other);   // into uninitialised storage
    void assignFrom(const Variant &other);
    // A null locale means the current one, made only when a text needs it.
    double numberOrThrow(const QLocale *locale) const;
    bool toBoolIn(const QLocale *locale) const;
    std::uint8_t toByteIn(const QLocale *locale) const;
    std::int16_t toIntegerIn(const QLocale *locale) const;
    std::int32_t toLongIn(const QLocale *locale) const;
    float toSingleIn(const QLocale *locale) const;
    double toDoubleIn(const QLocale *locale) const;
    Currency toCurrencyIn(const QLocale *locale) const;
    OleDate toDateIn(const QLocale *locale) const;
    QString toStringIn(const QLocale *locale) const;

    VarType m_type;
    Data m_data;
};

// For diagnostics: Variant(Long, 5), Variant(String, x).
QDebug operator<<(QDebug debug, const Variant &value);

} // namespace automation
