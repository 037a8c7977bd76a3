#pragma once

#include <cstddef>
#include <utility>

namespace automation {

// Raises run-time error 91 ("Object variable not set"): what using an empty
// Ref as an object does, so every error handler acts on it as on any other
// failed step. A reported error tells handlers that the user has already been
// told (Error::reported).
[[noreturn]] void throwObjectNotSet(bool reported = false);

// Builds the empty Ref a collection hands out after it has shown its "not
// found" message: the error 91 its use raises counts as reported, so the user
// gets one message, not two. The mark belongs to that reference (and its
// copies) alone, so it can never silence an unrelated error.
struct MissingReported {
    explicit constexpr MissingReported() = default;
};
inline constexpr MissingReported missingReported{};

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
    Ref(MissingReported) noexcept : m_missingReported(true) {}
    Ref(T *object) noexcept : m_ptr(object) { if (m_ptr) m_ptr->addRef(); }
    Ref(const Ref &other) noexcept : Ref(other.m_ptr) { m_missingReported = other.m_missingReported; }
    Ref(Ref &&other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr)),
          m_missingReported(std::exchange(other.m_missingReported, false)) {}
    template <typename U>
    Ref(const Ref<U> &other) noexcept : Ref(static_cast<T *>(other.get()))
    {
        m_missingReported = other.isMissingReported();
    }
    template <typename U>
    Ref(Ref<U> &&other) noexcept
    {
        m_missingReported = other.isMissingReported();
        m_ptr = other.detach();
    }
    ~Ref() { if (m_ptr) m_ptr->release(); }

    Ref &operator=(Ref other) noexcept { swap(other); return *this; }

    T *get() const noexcept { return m_ptr; }
    T *operator->() const
    {
        require();
        return m_ptr;
    }
    T &operator*() const
    {
        require();
        return *m_ptr;
    }
    // Raises error 91 when empty, as a use would: for code that checks before
    // it goes on.
    void require() const
    {
        if (!m_ptr) [[unlikely]]
            throwObjectNotSet(m_missingReported);
    }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    // Empty, from a collection that has already said the item is missing.
    bool isMissingReported() const noexcept { return m_missingReported; }
    // Gives up ownership without releasing.
    T *detach() noexcept
    {
        m_missingReported = false;
        return std::exchange(m_ptr, nullptr);
    }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref &other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        std::swap(m_missingReported, other.m_missingReported);
    }

    friend bool operator==(const Ref &a, const Ref &b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const Ref &a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    T *m_ptr = nullptr;
    bool m_missingReported = false;
};

// Creates an object and hands out the first reference to it.
template <typename T, typename... A>
Ref<T> makeRef(A &&...args)
{
    return Ref<T>(new T(std::forward<A>(args)...));
}

} // namespace automation
