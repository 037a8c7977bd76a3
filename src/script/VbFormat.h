#pragma once

#include "automation/Variant.h"

#include <QString>

// Visual Basic's Format with a picture: dates and times (d dd ddd dddd,
// m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, AM/PM, "\" escapes, quoted text)
// w ww q, and numbers (0 # . , % and up to three ";" sections), and the
// named formats ("Long Date", "Standard", "Yes/No", ...). Weeks start on
// Sunday, week 1 holds 1 January. "/" and ":" stay as written, whatever the
// system's separators.
namespace VbFormat {
QString format(const automation::Variant &value, const QString &picture);
}
