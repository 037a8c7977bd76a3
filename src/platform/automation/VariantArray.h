#pragma once

#include "automation/Variant.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace automation {

// Bounds of one dimension of an array: lower bound and number of elements.
struct ArrayBound {
    int lower = 0;
    int count = 0;
    int upper() const { return lower + count - 1; }
};

// A VB array of Variants: any number of dimensions, each with its own lower
// bound. Elements are stored with the first index running fastest, so that
// ReDim Preserve (which may only change the last dimension) keeps them.
class VariantArray {
public:
    VariantArray() = default;   // no dimensions, as an undimensioned dynamic array
    explicit VariantArray(std::vector<ArrayBound> bounds);
    // One dimension with lower bound 0 (VB's Array(...)).
    static VariantArray fromList(std::vector<Variant> values);

    int dimensions() const { return int(m_bounds.size()); }
    // 1-based dimension as VB's LBound/UBound; Error 9 for a bad dimension.
    int lowerBound(int dimension = 1) const;
    int upperBound(int dimension = 1) const;
    const std::vector<ArrayBound> &bounds() const { return m_bounds; }
    int count() const { return int(m_elements.size()); }

    // Element by one index per dimension; Error 9 when out of range.
    const Variant &at(std::span<const int> indices) const;
    Variant &at(std::span<const int> indices);
    const Variant &at(std::initializer_list<int> indices) const
    {
        return at(std::span<const int>(indices.begin(), indices.size()));
    }
    Variant &at(std::initializer_list<int> indices)
    {
        return at(std::span<const int>(indices.begin(), indices.size()));
    }

    // All elements in storage order (For Each order).
    const std::vector<Variant> &elements() const { return m_elements; }
    std::vector<Variant> &elements() { return m_elements; }

    // VB's ReDim; with `preserve` only the last dimension may change
    // (Error 9 otherwise) and the elements that remain keep their values.
    void redim(std::span<const ArrayBound> bounds, bool preserve);
    void redim(std::initializer_list<ArrayBound> bounds, bool preserve)
    {
        redim(std::span<const ArrayBound>(bounds.begin(), bounds.size()), preserve);
    }
    // VB's Erase on a dynamic array: no dimensions, no elements.
    void erase();
    // Erase of an array declared with a size: every element Empty again,
    // the bounds kept.
    void emptyElements();

private:
    std::size_t offsetOf(std::span<const int> indices) const;

    std::vector<ArrayBound> m_bounds;
    std::vector<Variant> m_elements;
};

// Shared, copy-on-write storage of an array.
struct Variant::ArrayBox {
    int refs = 1;
    VariantArray array;
    int locks = 0;   // ArrayLocks held on it: not resized, shared or freed meanwhile
};

const VariantArray &Variant::array() const
{
    const Variant &v = deref();
    if (v.m_type != VarType::Array) [[unlikely]]
        notAnArray();
    return v.m_data.array->array;
}

VariantArray &Variant::array()
{
    Variant &v = target();
    if (v.m_type != VarType::Array) [[unlikely]]
        notAnArray();
    if (v.m_data.array->refs > 1) [[unlikely]]
        v.unshareArray();
    return v.m_data.array->array;
}

} // namespace automation
