#!/usr/bin/env python3
"""Writes the damaged and foreign settings stores the store tests open (and the store fuzzer
starts from). Each begins as a store the game wrote, holding a few of its values, and is then
spoiled in one way the game once failed to notice. Run it from anywhere; it writes beside itself.
"""
import os
import sqlite3

HERE = os.path.dirname(os.path.abspath(__file__))

TABLE = "entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
UPSERT = ("INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")
VALUES = [
    ("Kestrelwing_playCount", "int", 41),
    ("Kestrelwing_BestScore_Point_1", "float", 875.5),
    ("Kestrelwing_BestScore_Point_2", "float", 512.0),
    ("sound_state", "bool", 1),
    ("music_state", "bool", 0),
]


def store(name, table=TABLE, extra_sql=()):
    path = os.path.join(HERE, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE " + table)
    insert = UPSERT if "PRIMARY KEY" in table else UPSERT.split(" ON CONFLICT")[0]
    for row in VALUES:
        db.execute(insert.replace("entries", table.split(" ")[0]), row)
    for sql in extra_sql:
        db.execute(sql)
    db.commit()
    db.close()
    return path


def empty(name):
    """A database file with no table at all."""
    path = os.path.join(HERE, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA user_version = 1")  # makes SQLite write the file's first page
    db.close()
    return path


def patch(path, offset, value, old=None):
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        if old is not None:
            assert data[offset] == old, f"{path}: byte {offset} is {data[offset]:#x}, not {old:#x}"
        data[offset] = value
        f.seek(0)
        f.write(data)


def first_in_page(path, text, page):
    """Offset of text in the given page (1 is the first)."""
    data = open(path, "rb").read()
    size = int.from_bytes(data[16:18], "big")
    found = data.find(text, (page - 1) * size, page * size)
    assert found >= 0, f"{text!r} is not in page {page} of {path}"
    return found


def main():
    # One byte of a key changed in the table (page 2) but not in its index (page 3): the quick
    # check passes, and an upsert of that key through the index lands on the damaged row.
    path = store("index_key_differs.sqlite")
    key = b"Kestrelwing_playCount"
    patch(path, first_in_page(path, key, 2) + len(key) - 1, ord("u"), ord("t"))

    # The first row's id changed in the table (the last byte of its cell header): the index
    # points at a row that is not there, the quick check passes, and every write fails as
    # malformed.
    path = store("malformed_on_write.sqlite")
    patch(path, first_in_page(path, key, 2) - 5, 0x00, 0x01)

    # A schema format number SQLite does not know (header bytes 44 to 47, 1 to 4 are known).
    patch(store("schema_format_255.sqlite"), 47, 0xFF)

    # A write format newer than SQLite writes (header byte 18): SQLite opens it read-only.
    patch(store("write_format_newer.sqlite"), 18, 0x03)

    # Another table, or none, in a file of that newer write format: SQLite refuses to add the
    # entries table as a write to a read-only file, though the file and its folder are writable.
    patch(store("other_table_write_format_newer.sqlite", table="settings (key TEXT, kind TEXT, value)"), 18, 0x03)
    patch(empty("no_table_write_format_newer.sqlite"), 18, 0x03)

    # The entries table without its primary key: readable, but the upsert has nothing to match.
    store("entries_without_primary_key.sqlite", table="entries (key TEXT NOT NULL, kind TEXT NOT NULL, value)")

    # A trigger that turns every insert away.
    store("trigger_aborts_inserts.sqlite", extra_sql=[
        "CREATE TRIGGER no_inserts BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no inserts'); END"])


if __name__ == "__main__":
    main()
