"""Outputs that cannot be written whole are an error line and exit status 4, never a success:
a trace or a recording on a full device, screenshots past the file size the run may write."""
import json
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest

from headless import BIN, OUT

OUTPUT_FAILED = 4
# Room for a short trace, a recording and the settings store, not for a 640 x 960 screenshot.
FILE_SIZE_LIMIT = 64 * 1024


def limit_file_size():
    # Past the limit a write fails with EFBIG, as on a full disk, instead of killing the process.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


class FailedOutputsTest(unittest.TestCase):
    def setUp(self):
        os.makedirs(OUT, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix="failed-outputs-", dir=OUT)
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.script = os.path.join(self.dir, "script.txt")
        with open(self.script, "w") as f:
            f.write("wait 5\ndown 0 320 480\nup 0 320 480\nscreenshot shot\nwait 5\n")

    def launch(self, *args, limited=False):
        cmd = [BIN, "--headless", "--script", self.script, "--data-dir", os.path.join(self.dir, "data"),
               *args]
        return subprocess.run(cmd, capture_output=True, text=True, timeout=300,
                              preexec_fn=limit_file_size if limited else None)

    def test_a_trace_or_recording_on_a_full_device_fails_the_run(self):
        for option, said in (("--trace", "trace: a line could not be written to /dev/full"),
                             ("--record", "recording: /dev/full could not be written whole")):
            with self.subTest(option):
                proc = self.launch(option, "/dev/full", "--screenshot-dir", os.path.join(self.dir, "shots"))
                self.assertEqual(proc.returncode, OUTPUT_FAILED, proc.stderr[-3000:])
                self.assertIn(said, proc.stderr)
                self.assertIn("unicycle: 1 output could not be written whole", proc.stderr)

    def test_a_screenshot_that_does_not_fit_leaves_no_file_and_no_trace_line(self):
        shots = os.path.join(self.dir, "shots")
        trace = os.path.join(self.dir, "trace.jsonl")
        proc = self.launch("--trace", trace, "--screenshot-dir", shots, limited=True)
        self.assertEqual(proc.returncode, OUTPUT_FAILED, proc.stderr[-3000:])
        self.assertIn(f"screenshot: {shots}/shot.png could not be written", proc.stderr)
        self.assertEqual(os.listdir(shots), [], "no picture, whole or cut short, is left")
        with open(trace) as f:
            events = [json.loads(line) for line in f]
        self.assertEqual([e for e in events if e["event"] == "screenshot"], [])
        self.assertEqual([e["message"] for e in events if e["event"] == "error"],
                         ["line 4: screenshot shot could not be written"])

    def test_a_trace_cut_short_is_renamed_to_say_so(self):
        trace = os.path.join(self.dir, "trace.jsonl")
        with open(self.script, "w") as f:
            f.write("".join(f"store Kestrelwing_filler_{i} string {'x' * 200}\nwait 1\n" for i in range(400)))
        proc = self.launch("--trace", trace, limited=True)
        self.assertEqual(proc.returncode, OUTPUT_FAILED, proc.stderr[-3000:])
        self.assertFalse(os.path.exists(trace))
        self.assertTrue(os.path.exists(trace + ".incomplete"))
        self.assertIn(f"trace: what was written is kept as {trace}.incomplete", proc.stderr)


if __name__ == "__main__":
    unittest.main()
