"""The trace stays valid JSON in valid UTF-8 whatever bytes the game is handed."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from headless import BIN, OUT

REGRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "regressions", "script")


class TraceTest(unittest.TestCase):
    def test_bytes_that_are_not_utf8_are_replaced_in_every_line(self):
        os.makedirs(OUT, exist_ok=True)
        folder = tempfile.mkdtemp(prefix="trace-utf8-", dir=OUT)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        trace = os.path.join(folder, "trace.jsonl")
        script = os.path.join(REGRESSIONS, "store_string_not_utf8.script")
        proc = subprocess.run([BIN, "--headless", "--script", script, "--trace", trace,
                               "--data-dir", os.path.join(folder, "data")],
                              capture_output=True, timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr[-4000:])
        with open(trace, "rb") as f:
            events = [json.loads(line.decode("utf-8")) for line in f if line.strip()]
        stores = [(e["key"], e["value"]) for e in events if e["event"] == "store"]
        self.assertIn(("Kestrelwing_note", "before\ufffdafter"), stores)
        self.assertIn(("key\ufffd\ufffd", 5), stores)


if __name__ == "__main__":
    unittest.main()
