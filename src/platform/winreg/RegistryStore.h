#pragma once

// The registry's storage: one SQLite database file holding keys and typed
// values. Names keep the spelling they were created with and are compared by
// their full Unicode case folding. Every change runs in one transaction, so a
// crash loses nothing acknowledged and several processes can share the file.
// Callers normally use the functions of WinReg.h, which work on the process's
// default store; a store object of its own is for tools and tests.

#include "winreg/WinRegTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace winreg {

using KeyId = std::int64_t;

// Counts and longest lengths of one key, lengths in bytes of UTF-8 text
// (the unit of the enumeration buffers) and without a terminating NUL.
struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLen = 0;
    DWORD values = 0;
    DWORD maxValueNameLen = 0;
    DWORD maxValueLen = 0;
};

struct StoredValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

class RegistryStore {
public:
    // Waits up to lockTimeoutMs for another process's write to finish.
    explicit RegistryStore(std::string path, int lockTimeoutMs = 5000);
    ~RegistryStore();
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    const std::string &path() const { return m_path; }
    // Why the file could not be opened or used as a store (the last attempt):
    // "not a regular file" or SQLite's own words; "" while it is fine.
    const std::string &failure() const { return m_failure; }

    // Key id of predefined root number 0 … 6 (HKEY_CLASSES_ROOT …); 0 when the
    // root does not exist here (performance and dynamic data).
    static KeyId rootId(int rootIndex);

    // ERROR_SUCCESS when the key still exists, ERROR_KEY_DELETED when not.
    LONG checkKey(KeyId key);
    LONG openKey(KeyId from, const std::vector<std::string> &path, KeyId &result);
    LONG createKey(KeyId from, const std::vector<std::string> &path, KeyId &result, bool &created);
    LONG queryInfo(KeyId key, KeyInfo &info);
    // Subkeys come in case-insensitive alphabetical order, values in creation order.
    LONG enumKey(KeyId key, DWORD index, std::string &name);
    LONG enumValue(KeyId key, DWORD index, StoredValue &value);
    LONG queryValue(KeyId key, std::string_view name, StoredValue &value);
    LONG setValue(KeyId key, std::string_view name, DWORD type, const std::string &data);
    LONG deleteValue(KeyId key, std::string_view name);
    // Deletes the key at path below `from`; refused with ERROR_ACCESS_DENIED
    // while it has subkeys unless `withSubKeys`. A root is never deleted.
    LONG deleteKey(KeyId from, const std::vector<std::string> &path, bool withSubKeys);

private:
    // Opens the file; a look-up (not forChange) of a store that does not
    // exist yet gets an empty stand-in in memory instead.
    LONG ensureOpen(bool forChange = false);
    // Runs body in one write transaction on an existing key; commits when it succeeds.
    template<typename Body>
    LONG changeKey(KeyId key, Body body);
    LONG createSchema();
    LONG findChild(KeyId parent, const std::string &folded, KeyId &child);
    LONG walk(KeyId from, const std::vector<std::string> &path, KeyId &result);

    std::string m_path;
    int m_lockTimeoutMs;
    sqlite3 *m_db = nullptr;
    bool m_standIn = false;
    std::string m_failure;
};

} // namespace winreg
