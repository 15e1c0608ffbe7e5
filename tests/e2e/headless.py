"""Runs the game headless with a script and reads back its trace."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

BIN = os.environ.get("UNICYCLE_BIN", "unicycle")
OUT = os.environ.get("UNICYCLE_E2E_OUT", os.path.join(tempfile.gettempdir(), "unicycle-e2e"))

# Paths of the buttons, from the running scene (numbers are tags, #N a child by drawing order).
TITLE_START = "7.14"
TITLE_RANKING = "7.15"
TITLE_MORE_APPS = "8.17"
TITLE_MAKER_PAGE = "8.18"
TITLE_SOUND = "11.19"
TITLE_SHARE = "11.20"
TITLE_HELP = "11.22"
PLAY_PAUSE = "8.#0"
PAUSE_RESUME = "303.6.3"
PAUSE_TITLE = "303.6.4"
PAUSE_MORE_APPS = "303.7.5"
RESULT_RETRY = "1.24.#0"
RESULT_TITLE = "1.23.#0"
RESULT_MORE_APPS = "1.23.22"
RESULT_SHARE = "1.28.#0"

FADE_TO_PLAY = 48   # 0.8 s at 60 frames a second
FADE_TO_RESULT = 18  # 0.3 s


class Run:
    """One headless run: the script's lines, then the trace as a list of events."""

    def __init__(self, lines, size="640x960", data_dir=None, name="run", frames=None, draw=None,
                 shots=None, script=None, expect_status=0, env=None):
        os.makedirs(OUT, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + "-", dir=OUT)
        self.data_dir = data_dir or os.path.join(self.dir, "data")
        self.shots = shots or os.path.join(self.dir, "shots")
        if script is None:
            script = os.path.join(self.dir, "script.txt")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
        trace = os.path.join(self.dir, "trace.jsonl")
        cmd = [BIN, "--headless", "--size", size, "--script", script, "--trace", trace,
               "--screenshot-dir", self.shots, "--data-dir", self.data_dir]
        if frames is not None:
            cmd += ["--frames", str(frames)]
        if draw is not None:
            cmd += ["--draw", draw]
        self.proc = subprocess.run(cmd, capture_output=True, text=True, timeout=600,
                                   env=None if env is None else {**os.environ, **env})
        if self.proc.returncode != expect_status:
            raise AssertionError(f"unicycle exited {self.proc.returncode}, not {expect_status}:\n"
                                 f"{self.proc.stderr[-4000:]}")
        with open(trace, "rb") as f:
            self.trace_bytes = f.read()
        self.events = [json.loads(line) for line in self.trace_bytes.decode().splitlines() if line.strip()]

    def of(self, event, **fields):
        """Events of a kind whose fields equal the given ones."""
        return [e for e in self.events if e["event"] == event
                and all(e.get(k) == v for k, v in fields.items())]

    def bridge(self, method):
        return [e for e in self.events if e["event"] == "bridge" and e["method"] == method]

    def bridge_args(self, method):
        return [e["args"] for e in self.bridge(method)]

    def audio(self, op, **fields):
        return self.of("audio", op=op, **fields)

    def enters(self, cls):
        return self.of("enter", **{"class": cls})

    def errors(self):
        return self.of("error")

    def dumps(self):
        return [e["tree"] for e in self.of("dump")]

    def index(self, event):
        return self.events.index(event)

    def cleanup(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def find(tree, path):
    """The node of a dumped tree at a dot-separated path of tags (or #index)."""
    node = tree
    for step in path.split("."):
        kids = node.get("children", [])
        if step.startswith("#"):
            node = kids[int(step[1:])]
        else:
            node = next(k for k in kids if k["tag"] == int(step))
    return node


def start_run():
    """Script lines that go from launch to a running play scene."""
    return ["wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 4}", "down 0 320 300", "wait 1",
            "up 0 320 300", "wait 2"]


class GameTestCase(unittest.TestCase):
    def run_game(self, lines, **kw):
        run = Run(lines, name=self.id().split(".")[-1], **kw)
        self.assertEqual(run.errors(), [], "script lines failed")
        return run
