#pragma once

#include "automation/Variant.h"

namespace automation {

// A variable declared with a size (VB's Dim a(3)) keeps that size: ReDim
// refuses it, also where the variable is reached by reference. The size
// belongs to the variable, not to its array: a copy of the array (an
// assignment, a ByVal argument) is dynamic again, and the variable loses the
// mark when it is given another array or goes.

// Marks the array that `variable` (or the variable it points at) holds now.
void fixArraySize(Variant &variable);
// Whether `variable` (or the variable it points at) holds the array it was
// marked with.
bool hasFixedArray(const Variant &variable);

} // namespace automation
