#pragma once

#include <QByteArray>

#include <lua.hpp>

// Lua 5.4 in this process (Debian's liblua5.4), the anchor bench_vbscript
// measures the engine against: a state with the standard libraries open.
// A failing chunk ends the benchmark, as a failing script does.
class EmbeddedLua {
public:
    EmbeddedLua();
    ~EmbeddedLua();
    EmbeddedLua(const EmbeddedLua&) = delete;
    EmbeddedLua& operator=(const EmbeddedLua&) = delete;

    // Compiles and runs `text` (chunk name `name`), leaving `results` of its
    // values on the stack.
    void run(const QByteArray& text, const char* name, int results = 0);
    // Calls the function under the stack's `arguments` values, leaving
    // `results` values.
    void call(int arguments, int results, const char* what);
    lua_State* state() const { return m_state; }

private:
    lua_State* m_state;
};
