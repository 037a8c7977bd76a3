#pragma once

#include "automation/Variant.h"

namespace automation {

// Holds an array's storage where it is while a reference into it is out
// (an element passed by reference, an array a For Each walks): ReDim and
// Erase refuse a locked array (error 10), a copy of it is a copy of its
// own, and the storage outlives a variable that lets go of it meanwhile, so
// that a reference to one of its elements never dangles.
class ArrayLock {
public:
    ArrayLock() noexcept = default;
    // Locks the array `variable` (or the variable it points at) holds,
    // giving the variable its own copy first when it shares one.
    explicit ArrayLock(Variant &variable);
    ArrayLock(ArrayLock &&other) noexcept : m_box(other.m_box) { other.m_box = nullptr; }
    ArrayLock &operator=(ArrayLock &&other) noexcept;
    ArrayLock(const ArrayLock &) = delete;
    ArrayLock &operator=(const ArrayLock &) = delete;
    ~ArrayLock() { release(); }

    // Whether `variable` (or the variable it points at) holds a locked array.
    static bool holds(const Variant &variable) noexcept;

private:
    void release() noexcept;

    Variant::ArrayBox *m_box = nullptr;
};

} // namespace automation
