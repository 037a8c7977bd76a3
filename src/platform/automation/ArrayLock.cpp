#include "automation/ArrayLock.h"

#include "automation/VariantArray.h"

#include <utility>

namespace automation {

ArrayLock::ArrayLock(Variant &variable)
{
    Variant &target = variable.target();
    target.array();   // its own copy, if it shares one
    m_box = target.m_data.array;
    ++m_box->locks;
}

ArrayLock &ArrayLock::operator=(ArrayLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_box = std::exchange(other.m_box, nullptr);
    }
    return *this;
}

bool ArrayLock::holds(const Variant &variable) noexcept
{
    const Variant &target = variable.deref();
    return target.m_type == VarType::Array && target.m_data.array->locks > 0;
}

void ArrayLock::release() noexcept
{
    Variant::ArrayBox *box = std::exchange(m_box, nullptr);
    if (!box || --box->locks > 0 || box->refs > 0)
        return;
    // Every variable let go of it while it was locked: freed the way a
    // variable frees its last array.
    box->refs = 1;
    Variant holder;
    holder.m_type = VarType::Array;
    holder.m_data.array = box;
}

} // namespace automation
