#include "automation/VariantArray.h"

#include "automation/Error.h"

#include <iterator>

namespace automation {

namespace {
std::size_t elementCount(std::span<const ArrayBound> bounds)
{
    std::size_t total = bounds.empty() ? 0 : 1;
    for (const ArrayBound &bound : bounds) {
        if (bound.count < 0)
            throw Error::standard(ErrSubscriptOutOfRange);
        total *= std::size_t(bound.count);
    }
    return total;
}
} // namespace

VariantArray::VariantArray(std::vector<ArrayBound> bounds)
    : m_bounds(std::move(bounds)), m_elements(elementCount(m_bounds))
{
}

VariantArray VariantArray::fromList(std::vector<Variant> values)
{
    VariantArray array;
    array.m_bounds = {ArrayBound{0, int(values.size())}};
    array.m_elements = std::move(values);
    return array;
}

int VariantArray::lowerBound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        throw Error::standard(ErrSubscriptOutOfRange);
    return m_bounds[std::size_t(dimension - 1)].lower;
}

int VariantArray::upperBound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        throw Error::standard(ErrSubscriptOutOfRange);
    return m_bounds[std::size_t(dimension - 1)].upper();
}

std::size_t VariantArray::offsetOf(std::span<const int> indices) const
{
    // An array not given its dimensions yet (`Dim a()`) has no element,
    // not even for no index at all.
    if (indices.size() != m_bounds.size() || m_bounds.empty())
        throw Error::standard(ErrSubscriptOutOfRange);
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < indices.size(); ++d) {
        const ArrayBound &bound = m_bounds[d];
        long long position = (long long)indices[d] - bound.lower;
        if (position < 0 || position >= bound.count)
            throw Error::standard(ErrSubscriptOutOfRange);
        offset += std::size_t(position) * stride;
        stride *= std::size_t(bound.count);
    }
    return offset;
}

const Variant &VariantArray::at(std::span<const int> indices) const
{
    return m_elements[offsetOf(indices)];
}

Variant &VariantArray::at(std::span<const int> indices)
{
    return m_elements[offsetOf(indices)];
}

// Elements cut off leave the array before they are let go, as in erase():
// an object's end may read the array or ReDim it again.
void VariantArray::redim(std::span<const ArrayBound> bounds, bool preserve)
{
    if (!preserve || m_bounds.empty()) {
        std::vector<Variant> outgoing(elementCount(bounds));
        m_bounds.assign(bounds.begin(), bounds.end());
        m_elements.swap(outgoing);
        return;
    }
    if (bounds.size() != m_bounds.size() || bounds.back().count < 0)
        throw Error::standard(ErrSubscriptOutOfRange);
    // All dimensions but the last stay as they are: a slice of them is
    // as large as before.
    std::size_t total = std::size_t(bounds.back().count);
    for (std::size_t d = 0; d + 1 < bounds.size(); ++d) {
        if (bounds[d].lower != m_bounds[d].lower || bounds[d].count != m_bounds[d].count)
            throw Error::standard(ErrSubscriptOutOfRange);
        total *= std::size_t(bounds[d].count);
    }
    // The last dimension is outermost in storage: growing or shrinking it
    // appends or cuts whole slices.
    std::vector<Variant> outgoing;
    if (total < m_elements.size()) {
        const auto cut = m_elements.begin() + std::ptrdiff_t(total);
        outgoing.assign(std::make_move_iterator(cut), std::make_move_iterator(m_elements.end()));
    }
    // Same number of dimensions, all but the last the same: the last one's
    // bound is written over in place.
    m_bounds.back() = bounds.back();
    // Growing by one element (a list built up in a loop) appends it in place.
    if (total == m_elements.size() + 1)
        m_elements.emplace_back();
    else
        m_elements.resize(total);
}

// The elements leave the array before they are let go: an object's end
// (a Class_Terminate) may read or write the array meanwhile.
void VariantArray::erase()
{
    std::vector<ArrayBound> noBounds;
    std::vector<Variant> outgoing;
    m_bounds.swap(noBounds);
    m_elements.swap(outgoing);
}

void VariantArray::emptyElements()
{
    std::vector<Variant> outgoing(m_elements.size());
    m_elements.swap(outgoing);
}

} // namespace automation
