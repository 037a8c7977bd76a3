#pragma once

#include <clocale>

namespace ui {

// Making the application object sets the C library's locale from the
// user's, LC_NUMERIC included: from then on strtod, printf's %f/%g and every
// library that writes numbers with them (the .xlsx writer, dBase files)
// would read and write "2,8" under a German desktop. Called right after the
// application object in every executable, as Qt advises on Unix: numbers in
// files, formats and SQL stay locale-free; what the user sees and types
// follows the user's locale through QLocale, never the C library.
inline void useLocaleFreeNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace ui
