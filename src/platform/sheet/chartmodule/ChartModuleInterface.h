#pragma once

// What velmo and its chart module (libvelmo_charts.so, built from this folder)
// share. The module holds the Qt Charts drawing, so that velmo maps Qt Charts
// and the OpenGL libraries it brings only when it first draws a chart
// (widget/ChartModule). It gets plain data and returns the image: it calls no
// code of velmo's.

#include "sheet/widget/ChartData.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace sheet {

// Raised on any change to ChartData, ChartRequest or ChartModuleEntry (members
// or meaning), so that a module left from an older build is refused, not
// misread.
inline constexpr int kChartModuleVersion = 1;

struct ChartRequest {
    const ChartData *data = nullptr;
    QString title;
    QString kind; // "line", "pie", else bars
    QSize size;
};

struct ChartModuleEntry {
    int version; // stays the first member: read before anything else is trusted
    QImage (*render)(const ChartRequest &request);
};

} // namespace sheet

#define VELMO_CHART_MODULE_FILE "libvelmo_charts.so"
#define VELMO_CHART_MODULE_ENTRY "velmo_charts_entry"

// The module's one exported symbol (everything else in it stays hidden).
extern "C" __attribute__((visibility("default"))) const sheet::ChartModuleEntry *velmo_charts_entry();
