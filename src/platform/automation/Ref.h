#pragma once

#include <cstddef>
#include <utility>

namespace automation {

// Raises run-time error 91 ("Object variable not set"): what using an empty
// Ref as an object does, so every error handler acts on it as on any other
// failed step.
[[noreturn]] void throwObjectNotSet();

// Called by a collection that has shown its "not found" message and hands out
// an empty Ref: the error 91 raised by the next use of an empty Ref counts as
// reported (Error::reported). The note lapses when the program next waits for
// events, so it never silences an unrelated later error.
void noteMissingReported();

// An owning reference to a reference-counted automation object (Object or a
// class derived from it). Copying adds a reference, destruction releases one;
// the object lives while any Ref to it does. Using an empty Ref as an object
// (-> or *) raises error 91; get() and operator bool do not check, for code
// that tests first (destructors and other noexcept code must).
template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T *object) noexcept : m_ptr(object) { if (m_ptr) m_ptr->addRef(); }
    Ref(const Ref &other) noexcept : Ref(other.m_ptr) {}
    Ref(Ref &&other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <typename U>
    Ref(const Ref<U> &other) noexcept : Ref(static_cast<T *>(other.get())) {}
    template <typename U>
    Ref(Ref<U> &&other) noexcept : m_ptr(other.detach()) {}
    ~Ref() { if (m_ptr) m_ptr->release(); }

    Ref &operator=(Ref other) noexcept { std::swap(m_ptr, other.m_ptr); return *this; }

    T *get() const noexcept { return m_ptr; }
    T *operator->() const
    {
        if (!m_ptr) [[unlikely]]
            throwObjectNotSet();
        return m_ptr;
    }
    T &operator*() const
    {
        if (!m_ptr) [[unlikely]]
            throwObjectNotSet();
        return *m_ptr;
    }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    // Gives up ownership without releasing.
    T *detach() noexcept { return std::exchange(m_ptr, nullptr); }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref &other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const Ref &a, const Ref &b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const Ref &a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    T *m_ptr = nullptr;
};

// Creates an object and hands out the first reference to it.
template <typename T, typename... A>
Ref<T> makeRef(A &&...args)
{
    return Ref<T>(new T(std::forward<A>(args)...));
}

} // namespace automation
