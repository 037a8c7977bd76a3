#include "CellFit.h"

#include <cmath>

namespace sheet {

QString CellFit::shown(const QString &text, double textWidth, double room, double hashWidth)
{
    if (textWidth <= room)
        return text;
    const double count = hashWidth > 0 ? std::floor(room / hashWidth) : 1;
    return QString(qBound(1, int(count), 255), QLatin1Char('#'));
}

} // namespace sheet
