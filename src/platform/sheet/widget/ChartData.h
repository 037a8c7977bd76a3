#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace sheet {

class Workbook;

// The data a chart object plots, read from its range ("DATA!$A$1:$C$13" or a
// range of the current sheet): a first row of texts names the series, a first
// column of texts labels the categories, every other column is a series.
// Handed as it is to the chart module (chartmodule/ChartModuleInterface.h):
// a change to its members is a change of that interface.
struct ChartData {
    QStringList categories;
    QStringList seriesNames;
    std::vector<std::vector<double>> series;

    static ChartData read(const Workbook &book, int currentSheet, const QString &rangeText);
};

} // namespace sheet
