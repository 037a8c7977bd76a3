#!/usr/bin/env python3
"""Writes the seeds of the registry store fuzz target into ../corpus: small
store files (512-byte pages) with the store's schema, its roots, nested keys
and values of each type, and one whose key rows loop back on themselves."""
import os
import sqlite3

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "corpus")
ROOTS = {1: "HKEY_CLASSES_ROOT", 2: "HKEY_CURRENT_USER", 3: "HKEY_LOCAL_MACHINE", 4: "HKEY_USERS",
         6: "HKEY_CURRENT_CONFIG"}


def store(name, keys, values):
    path = os.path.join(CORPUS, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.executescript(
        "CREATE TABLE keys (id INTEGER PRIMARY KEY, parent INTEGER REFERENCES keys(id),"
        " name TEXT NOT NULL, name_folded TEXT NOT NULL, UNIQUE (parent, name_folded));"
        "CREATE TABLE key_values (key INTEGER NOT NULL REFERENCES keys(id), name TEXT NOT NULL,"
        " name_folded TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, ordinal INTEGER NOT NULL,"
        " PRIMARY KEY (key, name_folded));"
        "CREATE INDEX key_values_order ON key_values (key, ordinal);")
    for key_id, root in ROOTS.items():
        db.execute("INSERT INTO keys VALUES (?, NULL, ?, ?)", (key_id, root, root.lower()))
    for key_id, parent, key_name in keys:
        db.execute("INSERT INTO keys VALUES (?, ?, ?, ?)", (key_id, parent, key_name, key_name.lower()))
    for ordinal, (key_id, value_name, value_type, data) in enumerate(values):
        db.execute("INSERT INTO key_values VALUES (?, ?, ?, ?, ?, ?)",
                   (key_id, value_name, value_name.lower(), value_type, data, ordinal))
    db.execute("PRAGMA user_version = 1")
    db.commit()
    db.close()


os.makedirs(CORPUS, exist_ok=True)
store("empty.db", [], [])
store("software.db",
      [(10, 2, "Software"), (11, 10, "Velmora"), (12, 11, "Settings"), (13, 1, "Keystash.Registry")],
      [(11, "", 1, "default\0".encode()), (12, "MenuWidth", 4, (3000).to_bytes(4, "little")),
       (12, "Recent", 7, "a.vmp\0b.vmp\0\0".encode()), (12, "Blob", 3, bytes(range(16))),
       (12, "Path", 2, "%HOME%/x\0".encode()), (12, "Big", 11, (1 << 40).to_bytes(8, "little"))])
store("loop.db", [(20, 21, "A"), (21, 20, "B"), (22, 22, "Self"), (23, 2, "Ok")],
      [(20, "v", 1, b"x"), (99, "orphan", 1, b"y")])
