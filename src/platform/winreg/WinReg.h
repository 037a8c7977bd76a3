#pragma once

// The registry: the advapi32-style functions the program and component
// libraries call, over one SQLite file per user (RegistryStore.h).
//
// - Text is UTF-8 in the "A" functions; lengths count bytes, the unit of the
//   caller's buffers. Names compare case-insensitively (full Unicode folding)
//   and keep the spelling they were created with.
// - Roots: HKEY_CLASSES_ROOT … HKEY_CURRENT_CONFIG exist; performance and
//   dynamic data fail like a missing key; other handle values are invalid.
// - A path may start with one "\" (taken relative to the root); opening the
//   empty path returns the handle given (a root stays itself, and closing a
//   root does nothing).
// - Subkeys enumerate in case-insensitive alphabetical order, values in
//   creation order; an unset default value reads as "" through RegQueryValueA.
// - REG_SZ and REG_EXPAND_SZ data is always stored with its terminating NUL.
// - The file is VELMORA_REGISTRY, else $XDG_DATA_HOME/Velmora/registry.db.
//   A locked, unreadable or corrupt file gives ERROR_LOCK_VIOLATION,
//   ERROR_CANTOPEN or ERROR_BADDB and is never changed by the failure.

#include "winreg/WinRegTypes.h"

#include <string>

LONG RegOpenKeyA(HKEY key, const char *subKey, PHKEY result);
LONG RegOpenKeyExA(HKEY key, const char *subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyA(HKEY key, const char *subKey, PHKEY result);
LONG RegCreateKeyExA(HKEY key, const char *subKey, DWORD reserved, char *keyClass, DWORD options, REGSAM access,
                     void *securityAttributes, PHKEY result, DWORD *disposition);
LONG RegCloseKey(HKEY key);

LONG RegQueryInfoKeyA(HKEY key, char *keyClass, DWORD *classLength, DWORD *reserved, DWORD *subKeys,
                      DWORD *maxSubKeyLen, DWORD *maxClassLen, DWORD *values, DWORD *maxValueNameLen,
                      DWORD *maxValueLen, DWORD *securityDescriptorSize, FILETIME *lastWriteTime);
LONG RegEnumKeyA(HKEY key, DWORD index, char *name, DWORD nameSize);
LONG RegEnumKeyExA(HKEY key, DWORD index, char *name, DWORD *nameLength, DWORD *reserved, char *keyClass,
                   DWORD *classLength, FILETIME *lastWriteTime);
LONG RegEnumValueA(HKEY key, DWORD index, char *name, DWORD *nameLength, DWORD *reserved, DWORD *type, BYTE *data,
                   DWORD *dataSize);

// Default value of subKey (of key itself when empty).
LONG RegQueryValueA(HKEY key, const char *subKey, char *data, LONG *dataSize);
LONG RegQueryValueExA(HKEY key, const char *valueName, DWORD *reserved, DWORD *type, BYTE *data, DWORD *dataSize);
// Sets the default value of subKey, creating it; only REG_SZ, length taken from the text.
LONG RegSetValueA(HKEY key, const char *subKey, DWORD type, const char *data, DWORD dataSize);
LONG RegSetValueExA(HKEY key, const char *valueName, DWORD reserved, DWORD type, const BYTE *data, DWORD dataSize);

// Refused with ERROR_ACCESS_DENIED while the key has subkeys.
LONG RegDeleteKeyA(HKEY key, const char *subKey);
// Deletes the key with everything below it.
LONG RegDeleteTreeA(HKEY key, const char *subKey);
LONG RegDeleteValueA(HKEY key, const char *valueName);

namespace winreg {

class RegistryStore;

// Path of the registry file this process uses.
std::string defaultRegistryPath();
// The process's store, opened on first use.
RegistryStore &defaultStore();
// Closes the process's store and invalidates every open handle; the next call
// opens the file anew (reading VELMORA_REGISTRY again).
void resetDefaultStore();
// Text of a result code, for messages.
std::string errorText(LONG code);
// Why the process's store could not be opened or used, "" when it can:
// for messages that name the store's file and the reason.
std::string storeFailure();

} // namespace winreg
