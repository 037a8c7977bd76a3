#include "Group.h"

#include "automation/ClassBuilder.h"

const automation::ClassInfo &Group::staticClassInfo()
{
    static const auto info = automation::ClassBuilder<Group>(QStringLiteral("Group"))
                                 .field(QStringLiteral("ID"), &Group::ID)
                                 .field(QStringLiteral("HStartRow"), &Group::HStartRow)
                                 .field(QStringLiteral("HEndRow"), &Group::HEndRow)
                                 .field(QStringLiteral("FStartRow"), &Group::FStartRow)
                                 .field(QStringLiteral("FEndRow"), &Group::FEndRow)
                                 .field(QStringLiteral("GroupField"), &Group::GroupField)
                                 .field(QStringLiteral("GroupValue"), &Group::GroupValue)
                                 .field(QStringLiteral("PageBreak"), &Group::PageBreak)
                                 .build();
    return info;
}
