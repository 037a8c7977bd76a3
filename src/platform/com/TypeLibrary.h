#pragma once

// A component library's type library: its classes, interfaces with their
// members in operation order, and enumerations. It lives inside the library
// file, in the ELF section ".velmora_typelib", as JSON text (see docs/com.md;
// the build embeds it with velmo_com_type_library). Reading it maps the file
// and runs none of the library's code.

#include "com/ComTypes.h"
#include "com/Guid.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace com {

inline constexpr const char *kTypeLibrarySection = ".velmora_typelib";

struct TypeLibParam {
    QString name;
    QString type; // "Long", "String", "Variant", … or the name of a type of the library
    bool byRef = false;
    bool optional = false;
    QVariant defaultValue; // invalid when there is none
};

struct TypeLibMember {
    enum class Kind { Method, PropertyGet, PropertyLet, PropertySet };
    QString name;
    DISPID id = 0;
    Kind kind = Kind::Method;
    QList<TypeLibParam> params;
    QString returnType; // empty for none
    QString helpString;
    int helpContext = 0;
    bool hidden = false;
};

struct TypeLibInterface {
    QString name;
    GUID iid;
    QString helpString;
    int helpContext = 0;
    bool hidden = false;
    bool dual = false;
    bool nonExtensible = false; // no members beyond those described are added at run time
    bool oleAutomation = false; // only automation-compatible types: the standard marshaller serves it
    QList<TypeLibMember> members; // in the order of the interface's operations
};

struct TypeLibClass {
    QString name;
    GUID clsid;
    bool creatable = false;
    QString defaultInterface;
    QString helpString;
    int helpContext = 0;
};

struct TypeLibEnumMember {
    QString name;
    std::int32_t value = 0;
};

struct TypeLibEnum {
    QString name;
    GUID guid;
    QString helpString;
    int helpContext = 0;
    QList<TypeLibEnumMember> members;
};

struct TypeLibrary {
    QString name;
    GUID libid;
    int majorVersion = 1;
    int minorVersion = 0;
    LCID lcid = 0;
    QString helpString;
    QString helpFile;
    int helpContext = 0;
    QList<TypeLibClass> classes;
    QList<TypeLibInterface> interfaces;
    QList<TypeLibEnum> enums;

    QString versionText() const { return QString("%1.%2").arg(majorVersion).arg(minorVersion); }
    // Look-ups by name ignore case, as the readers of type libraries do.
    const TypeLibInterface *findInterface(const QString &name) const;
    const TypeLibClass *findClass(const QString &name) const;
    const TypeLibEnum *findEnum(const QString &name) const;
    // The default interface of the class that `name` names, or the interface itself.
    const TypeLibInterface *interfaceOf(const QString &classOrInterface) const;

    // Empty and an explanation in `error` when the text is no type library.
    static std::optional<TypeLibrary> fromJson(const QByteArray &json, QString *error = nullptr);
    // Reads the type library embedded in a shared library file.
    static std::optional<TypeLibrary> fromFile(const QString &path, QString *error = nullptr);
};

} // namespace com
