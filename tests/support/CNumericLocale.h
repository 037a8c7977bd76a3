#pragma once

#include <clocale>
#include <string>

namespace velmotest {

// Sets the C library's number conversions (strtod, printf's %f and %g) to
// `name` until the end of the scope, as a desktop's locale does before the
// program sets them back, or a library that changes them on its own.
class CNumericLocale {
public:
    explicit CNumericLocale(const char *name) : m_former(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_set = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_former.c_str()); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

    // False where the system has no such locale (tools/install-deps.sh
    // generates de_DE.UTF-8).
    bool isSet() const { return m_set; }

private:
    std::string m_former;
    bool m_set = false;
};

} // namespace velmotest
