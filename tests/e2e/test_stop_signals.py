"""A headless run stopped by SIGTERM or SIGINT ends as a closed window does: after the frame
under way, with the settings flushed and the trace closed whole, and says so in its status."""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from headless import BIN, OUT

SIGNALLED = 128


class StopSignalsTest(unittest.TestCase):
    def run_until_signalled(self, signum):
        folder = tempfile.mkdtemp(prefix="stop-signal-", dir=OUT)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        trace = os.path.join(folder, "trace.jsonl")
        data = os.path.join(folder, "data")
        script = os.path.join(folder, "script.txt")
        with open(script, "w") as f:
            f.write("store Kestrelwing_note string before the signal\nwait 1000000\n")
        proc = subprocess.Popen([BIN, "--headless", "--draw", "captured", "--script", script,
                                 "--trace", trace, "--data-dir", data],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            # The title has entered: the run is well under way.
            deadline = time.monotonic() + 120
            while time.monotonic() < deadline and proc.poll() is None:
                if os.path.exists(trace):
                    with open(trace) as f:
                        if '"class":"TitleLayer"' in f.read():
                            break
                time.sleep(0.05)
            else:
                self.fail("the title never entered")
            proc.send_signal(signum)
            _, stderr = proc.communicate(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        return proc.returncode, stderr, trace, data

    def test_sigterm_and_sigint_end_the_run_cleanly(self):
        os.makedirs(OUT, exist_ok=True)
        for signum in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal.Signals(signum).name):
                status, stderr, trace, data = self.run_until_signalled(signum)
                self.assertEqual(status, SIGNALLED + signum, stderr[-3000:])
                self.assertIn(f"unicycle: ended by signal {int(signum)}", stderr)
                with open(trace) as f:
                    events = [json.loads(line) for line in f]
                self.assertIn({"frame": 0, "event": "store", "key": "Kestrelwing_note", "kind": "string",
                               "value": "before the signal"}, events)
                # The store closed: no journal or write-ahead log is left for the next launch.
                self.assertEqual([name for name in os.listdir(data) if name.endswith(("-journal", "-wal"))], [])


if __name__ == "__main__":
    unittest.main()
