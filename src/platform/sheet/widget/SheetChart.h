#pragma once

#include "ChartData.h"

#include <QImage>
#include <QSize>

namespace sheet {

class Workbook;
struct SheetObject;

// Draws chart objects through the chart module (ChartModule), which holds the
// Qt Charts drawing. Kind of chart from the object's option "type": "line",
// "pie", else bars.
class SheetChart {
public:
    static QImage render(const Workbook &book, int currentSheet, const SheetObject &object, QSize size);
};

} // namespace sheet
