// Feeds arbitrary bytes as the registry's store file: opening it, walking
// every root's keys and values (bounded), reading, writing and deleting a
// value must give a result code, never a crash or a hang, whatever the file
// holds. Each run works on a fresh copy: the store writes into its file.

#include "winreg/RegistryStore.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void walk(winreg::RegistryStore &store, winreg::KeyId key, int depth, int &budget)
{
    winreg::KeyInfo info;
    if (store.queryInfo(key, info) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0; budget > 0; ++i, --budget) {
        winreg::StoredValue value;
        if (store.enumValue(key, i, value) != ERROR_SUCCESS)
            break;
    }
    if (depth >= 8)
        return;
    for (DWORD i = 0; budget > 0; ++i, --budget) {
        std::string name;
        if (store.enumKey(key, i, name) != ERROR_SUCCESS)
            break;
        winreg::KeyId child = 0;
        if (store.openKey(key, {name}, child) == ERROR_SUCCESS)
            walk(store, child, depth + 1, budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = "/tmp/fuzz_registry_store." + std::to_string(::getpid()) + ".db";
    std::remove((path + "-journal").c_str());
    std::remove((path + "-wal").c_str());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    winreg::RegistryStore store(path, 0);
    int budget = 2000;
    for (int root = 0; root < 7; ++root)
        if (const winreg::KeyId id = winreg::RegistryStore::rootId(root))
            walk(store, id, 0, budget);
    const winreg::KeyId user = winreg::RegistryStore::rootId(1);
    winreg::KeyId key = 0;
    bool created = false;
    if (user && store.createKey(user, {"Software", "Velmora"}, key, created) == ERROR_SUCCESS) {
        store.setValue(key, "Fuzz", REG_SZ, std::string("value"));
        winreg::StoredValue value;
        store.queryValue(key, "Fuzz", value);
        store.deleteValue(key, "Fuzz");
    }
    return 0;
}
