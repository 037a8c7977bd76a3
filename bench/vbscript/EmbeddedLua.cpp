/*
 * Owns one Lua state from constructor to destructor and turns a compile or runtime error into the
 * end of the process, so callers need no error checks.
 */
#include "EmbeddedLua.h"

#include <QtGlobal>

EmbeddedLua::EmbeddedLua() : m_state(luaL_newstate())
{
    if (!m_state)
        qFatal("Lua: no memory for a state");
    luaL_openlibs(m_state);
}

EmbeddedLua::~EmbeddedLua()
{
    lua_close(m_state);
}

void EmbeddedLua::run(const QByteArray& text, const char* name, int results)
{
    if (luaL_loadbuffer(m_state, text.constData(), size_t(text.size()), name) != LUA_OK)
        qFatal("Lua %s: %s", name, lua_tostring(m_state, -1));
    // The compiled chunk is now the function on top of the stack.
    call(0, results, name);
}

void EmbeddedLua::call(int arguments, int results, const char* what)
{
    if (lua_pcall(m_state, arguments, results, 0) != LUA_OK)
        qFatal("Lua %s: %s", what, lua_tostring(m_state, -1));
}
