// A chart module left from a build of another interface version: velmo must
// refuse it before calling anything in it.
#include "sheet/chartmodule/ChartModuleInterface.h"

extern "C" const sheet::ChartModuleEntry *velmo_charts_entry()
{
    static const sheet::ChartModuleEntry entry{sheet::kChartModuleVersion + 1, nullptr};
    return &entry;
}
