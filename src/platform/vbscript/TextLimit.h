#pragma once

#include "automation/VariantOps.h"

#include <QString>
#include <QStringView>

namespace vbs {

// Longest text a script can build: the operators' own limit. Operators and
// functions that make texts longer than their input stop here with "Out of
// memory" instead of exhausting memory or running for minutes.
using automation::ops::MaxTextLength;

// Raises "Out of memory" when a text of `length` characters would pass MaxTextLength.
using automation::ops::checkTextLength;

// Appends `piece` to `text`, or raises "Out of memory" when the result would
// pass MaxTextLength.
void appendText(QString& text, QStringView piece);

} // namespace vbs
