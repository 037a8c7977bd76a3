#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace propgrid {

// Conversions between what a grid cell shows and the value a property holds.
namespace PropertyValue {

// The text a value is shown as: numbers in decimal, Booleans as True/False.
QString text(const QVariant &value);

// The typed text as a value of the same type as `current` (a number stays a
// number of the same width, a Boolean a Boolean); nullopt when it does not fit.
std::optional<QVariant> fromText(const QString &text, const QVariant &current);

// A text of several lines with each line ended by LF alone, whatever ended it.
QString lines(const QString &text);

} // namespace PropertyValue

} // namespace propgrid
