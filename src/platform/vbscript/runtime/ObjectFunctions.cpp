#include "vbscript/runtime/RuntimeLibrary.h"

#include "com/bridge/ComponentTypes.h"

#include <QSysInfo>

namespace vbs::runtime::builtin {

namespace {

constexpr int kRemoteServerUnavailable = 462;
constexpr int kFileOrClassNotFound = 432;

bool isThisMachine(const QString &server)
{
    return server.isEmpty() || server.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
        || server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || server == QLatin1String(".");
}

} // namespace

// CreateObject(class[, servername]): a class registered in the registry
// store, by programmatic identifier; Error 429 when it cannot be made.
Variant CreateObject(Arguments &args)
{
    const QString progId = textOf(args, 0);
    if (given(args, 1) && !isThisMachine(textOf(args, 1)))
        throw automation::Error(kRemoteServerUnavailable,
                                QStringLiteral("The remote server machine does not exist or is unavailable"));
    // The engine's own RegExp exists on every host, registered or not.
    if (progId.compare(QLatin1String("VBScript.RegExp"), Qt::CaseInsensitive) == 0) {
        for (const ClassEntry &entry : classes()) {
            if (QLatin1String(entry.name) == QLatin1String("RegExp"))
                return entry.create();
        }
    }
    return com::createObject(progId);
}

// GetObject([pathname][, class]): only the form that makes a new object
// (an empty path with a class) exists here; there are no running objects to
// attach to and no file monikers.
Variant GetObject(Arguments &args)
{
    const QString path = given(args, 0) ? textOf(args, 0) : QString();
    const QString progId = given(args, 1) ? textOf(args, 1) : QString();
    if (!path.isEmpty())
        throw automation::Error(kFileOrClassNotFound,
                                QStringLiteral("File name or class name not found during Automation operation"));
    if (progId.isEmpty() || !given(args, 0))
        throw automation::Error::standard(automation::ErrCannotCreateObject);
    return com::createObject(progId);
}

} // namespace vbs::runtime::builtin
