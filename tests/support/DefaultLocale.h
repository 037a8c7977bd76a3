#pragma once

#include <QLocale>

namespace velmotest {

// Makes `locale` the default (the one whose ANSI code page old script files
// are read in) until the end of the scope.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_former); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_former;
};

} // namespace velmotest
