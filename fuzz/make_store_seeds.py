#!/usr/bin/env python3
"""Writes the settings-store seeds in fuzz/seeds/store/: small store files laid out as the game
writes them (one "entries" table), so the fuzzer starts from files SQLite opens. Small pages
keep them a kilobyte or two, and every byte is one the fuzzer may change."""
import os
import sqlite3
import sys

SCHEMA = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
PAGE_SIZE = 512

SEEDS = {
    "empty.sqlite": [],
    "after_a_few_runs.sqlite": [
        ("sound_state", "bool", 0),
        ("music_state", "bool", 1),
        ("vibrate_state", "bool", 0),
        ("Kestrelwing_playCount", "int", 12),
        ("Kestrelwing_Sound", "bool", 1),
        ("Kestrelwing_LastViewDateMoreApps", "string", b"20261224"),
        ("Kestrelwing_BestScore_Point_1", "float", 1234.5),
        ("Kestrelwing_BestScore_Point_2", "float", 87.25),
        ("Kestrelwing_BestScore_Point_3", "float", 3.0),
    ],
    "odd_values.sqlite": [
        ("Kestrelwing_LastViewDateMoreApps", "string", b"a\x00b\xff"),
        ("Kestrelwing_playCount", "int", 2147483647),
        ("Kestrelwing_BestScore_Premium_Point_1", "float", float("inf")),
        ("", "string", b""),
        ("unknown_kind", "colour", 7),
    ],
}


def write(path, rows):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA page_size = {PAGE_SIZE}")
    db.execute(SCHEMA)
    db.executemany("INSERT INTO entries (key, kind, value) VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "store")
    os.makedirs(folder, exist_ok=True)
    for name, rows in SEEDS.items():
        write(os.path.join(folder, name), rows)


if __name__ == "__main__":
    main()
