#pragma once

#include <cmath>

// The maths functions' rules over a Double, written once: the functions of
// the runtime library (MathFunctions.cpp, ConversionFunctions.cpp) and
// their number paths (RuntimeBuiltins.cpp) both call these. A NaN stands
// for an argument outside the function's domain (error 5), an infinity for
// a result that overflows (error 6).
namespace vbs::runtime::maths {

inline double squareRoot(double x) { return x < 0 ? std::nan("") : std::sqrt(x); }
inline double logarithm(double x) { return x <= 0 ? std::nan("") : std::log(x); }
inline double sine(double x) { return std::sin(x); }
inline double cosine(double x) { return std::cos(x); }
inline double tangent(double x) { return std::tan(x); }
inline double arcTangent(double x) { return std::atan(x); }
inline double exponential(double x) { return std::exp(x); }
inline double down(double x) { return std::floor(x); }        // Int
inline double towardZero(double x) { return std::trunc(x); }  // Fix
inline int sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

} // namespace vbs::runtime::maths
