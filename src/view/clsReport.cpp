/*
 * Registers clsReport with the automation layer as a class without members.
 */
#include "clsReport.h"

#include "automation/ClassBuilder.h"

const automation::ClassInfo &clsReport::staticClassInfo()
{
    static const auto info = automation::ClassBuilder<clsReport>(QStringLiteral("clsReport")).build();
    return info;
}
