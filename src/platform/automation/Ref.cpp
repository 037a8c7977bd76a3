#include "automation/Ref.h"

#include "automation/Error.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace automation {

namespace {
bool g_missingReported = false;
}

void noteMissingReported()
{
    if (g_missingReported)
        return;
    g_missingReported = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { g_missingReported = false; }, Qt::QueuedConnection);
}

void throwObjectNotSet()
{
    Error error = Error::standard(ErrObjectVariableNotSet);
    error.setReported(std::exchange(g_missingReported, false));
    throw error;
}

} // namespace automation
