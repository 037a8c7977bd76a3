#include "ReportBand.h"

#include "ReportRows.h"

#include "automation/ClassBuilder.h"

int32_t ReportBand::StartRow() const
{
    return ReportRows::ofForm(ID).firstStarting(m_marker);
}

int32_t ReportBand::EndRow() const
{
    return ReportRows::ofForm(ID).lastStarting(m_marker);
}

int32_t Details::EndRow() const
{
    return ReportRows::ofForm(ID).detailEnd();
}

template <class Band>
automation::ClassInfo ReportBand::describe(const QString &className)
{
    return automation::ClassBuilder<Band>(className)
        .field(QStringLiteral("ID"), static_cast<QString Band::*>(&ReportBand::ID))
        .property(QStringLiteral("StartRow"), static_cast<int32_t (Band::*)() const>(&Band::StartRow))
        .property(QStringLiteral("EndRow"), static_cast<int32_t (Band::*)() const>(&Band::EndRow))
        .build();
}

const automation::ClassInfo &Headers::staticClassInfo()
{
    static const auto info = describe<Headers>(QStringLiteral("Headers"));
    return info;
}

const automation::ClassInfo &Details::staticClassInfo()
{
    static const auto info = describe<Details>(QStringLiteral("Details"));
    return info;
}

const automation::ClassInfo &Summary::staticClassInfo()
{
    static const auto info = describe<Summary>(QStringLiteral("Summary"));
    return info;
}
