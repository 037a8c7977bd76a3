#pragma once

#include <QtGlobal>

// The slot through which the model reaches a service of a later tier (a
// window): the model declares the interface, the program's wiring installs at
// start-up a function giving the current implementation. A function rather
// than an object, since the windows are created on first use and released
// between runs: the caller always gets the one alive now.
template <class Interface>
class Installed {
public:
    using Provider = Interface &(*)();

    static void install(Provider provider) { s_provider = provider; }
    static Provider installed() { return s_provider; }

    // The implementation; a call before anything was installed is a fault
    // of the program's start-up, so it stops with the interface's name.
    static Interface &get(const char *name)
    {
        if (!s_provider)
            qFatal("%s is not installed: the wiring installs it before the model runs", name);
        return s_provider();
    }

private:
    static inline Provider s_provider = nullptr;
};
