#!/usr/bin/env python3
"""CPU per frame of the game's window on a machine without a GPU, beside LÖVE drawing the same ride.

One virtual X display (Xvfb, so Mesa's llvmpipe is the only GL) holds every run in turn. The game
rides in its window with the autopilot (--autopilot --seed --reaction-ms; a click on the title's
start button, as a player gives, takes it to the play screen), once with the renderer the launcher
chooses there and once with SDL's OpenGL renderer forced (SDL_RENDER_DRIVER=opengl), to show what
the choice buys. LÖVE (Debian's `love`) replays the same ride: bench/ride_draw_lists plays it
headless and writes each frame's quads, and bench/love/ride draws them in a window of the frame's
size at the game's cap of 60 frames a second. Each process is pinned to one core, Xvfb to another;
the kinds of run are interleaved, round after round.

A frame's CPU is the user + system time of the process (getrusage of the child) over the frames it
drew, with the start-up taken out: every round runs each kind twice, for --short and for --frames
frames, and a frame costs the difference of the two CPU times over the difference of the two
frame counts (LÖVE reads the whole ride before its first frame in both runs). The X server's CPU
per frame is shown beside it, measured the same way. Prints the medians over the rounds, their
range, and each median against LÖVE's.

    scripts/window_cpu.py [--rounds 3] [--frames 1500] [--short 300] [--seed 1] [--reaction-ms N]

Needs the release build (built here when it is not) and `scripts/setup.sh love` (LÖVE; Xvfb and
xdotool come with every setup). Neither run has sound: the game's sound driver is set to none.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build/release")
GAME = os.path.join(BUILD, "desktop/unicycle")
DUMPER = os.path.join(BUILD, "bench/ride_draw_lists")
REPLAY = os.path.join(ROOT, "bench/love/ride")
FRAME = (640, 960)
# The title's start button, centred at (85, 144) points: 2 pixels a point, y from the top.
START_BUTTON_PIXEL = (170, FRAME[1] - 2 * 144)
# The same button headless: its path in the title's scene, tapped once the title is up.
START_SCRIPT = "wait 2\ntap 7.14\n"
WAIT_SECONDS = 60
KINDS = ("game", "game-gl", "love")


def build():
    """Builds what the runs need in the release build (configured as scripts/play.sh does)."""
    for command in (["cmake", "--preset", "release"],
                    ["cmake", "--build", "--preset", "release", "--target", "unicycle", "ride_draw_lists", "-j",
                     str(min(8, len(os.sched_getaffinity(0))))]):
        if subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"window_cpu: {' '.join(command)} failed; run scripts/setup.sh first")


def start_display(core):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["taskset", "-c", str(core), "Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1280x24", "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as said:
        number = said.readline().strip()
    if not number:
        sys.exit("window_cpu: Xvfb did not start")
    return server, f":{number}"


def process_cpu(pid):
    """User + system seconds of a running process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_measured(command, env, while_running=None):
    """Runs the command to its end; its CPU seconds (user + system, all threads)."""
    with tempfile.TemporaryFile() as errors:
        child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        if while_running:
            while_running(child)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        errors.seek(0)
        error = errors.read().decode(errors="replace")
    if child.returncode != 0:
        sys.exit(f"window_cpu: {' '.join(command)} exited {child.returncode}:\n{error[-2000:]}")
    return usage.ru_utime + usage.ru_stime


def until(probe, what, child):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        if child.poll() is not None:
            sys.exit(f"window_cpu: the game exited while waiting for {what}")
        time.sleep(0.05)
    sys.exit(f"window_cpu: no {what} after {WAIT_SECONDS} s")


def click_start(env, trace):
    """Clicks the title's start button until the play screen has come, as a player would."""

    def seen(text):
        return os.path.exists(trace) and text in open(trace).read()

    def x(*command):
        return subprocess.run(list(command), env=env, capture_output=True, text=True)

    def clicked(window):
        x("xdotool", "mousemove", "--window", window, *map(str, START_BUTTON_PIXEL), "click", "1")
        time.sleep(0.2)
        return seen('"class":"GameScene"')

    def start(child):
        window = until(lambda: x("xdotool", "search", "--onlyvisible", "--name", "^Unicycle$").stdout.split(),
                       "window", child)[0]
        x("xdotool", "windowfocus", "--sync", window)
        until(lambda: seen('"class":"TitleLayer"'), "title", child)
        until(lambda: clicked(window), "play screen", child)

    return start


def run_game(kind, frames, args, env, core, work):
    trace = os.path.join(work, f"{kind}-{frames}.jsonl")
    data = os.path.join(work, f"{kind}-{frames}-data")
    for old in (trace, data):
        shutil.rmtree(old, ignore_errors=True) if os.path.isdir(old) else os.path.exists(old) and os.remove(old)
    env = dict(env, SDL_AUDIODRIVER="none")
    if kind == "game-gl":
        env["SDL_RENDER_DRIVER"] = "opengl"
    command = ["taskset", "-c", str(core), GAME, "--autopilot", "--seed", str(args.seed), "--frames", str(frames),
               "--window", f"{FRAME[0]}x{FRAME[1]}", "--size", f"{FRAME[0]}x{FRAME[1]}", "--trace", trace,
               "--data-dir", data]
    if args.reaction_ms is not None:
        command += ["--reaction-ms", str(args.reaction_ms)]
    return run_measured(command, env, click_start(env, trace))


def run_love(frames, draw_lists, env, core):
    return run_measured(["taskset", "-c", str(core), "love", REPLAY, draw_lists, str(frames)], env)


def write_draw_lists(args, work):
    script = os.path.join(work, "start.script")
    with open(script, "w") as f:
        f.write(START_SCRIPT)
    draw_lists = os.path.join(work, "ride.txt")
    command = [DUMPER, draw_lists, "--autopilot", "--seed", str(args.seed), "--size", f"{FRAME[0]}x{FRAME[1]}",
               "--script", script, "--frames", str(args.frames), "--data-dir", os.path.join(work, "dump-data")]
    if args.reaction_ms is not None:
        command += ["--reaction-ms", str(args.reaction_ms)]
    out = subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    if out.returncode != 0:
        sys.exit(f"window_cpu: {' '.join(command)} exited {out.returncode}:\n{out.stderr[-2000:]}")
    return draw_lists


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--frames", type=int, default=1500, help="frames of the long runs")
    parser.add_argument("--short", type=int, default=300, help="frames of the short runs (the title and the start)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--reaction-ms", type=int)
    args = parser.parse_args()
    if args.short >= args.frames:
        sys.exit("window_cpu: --short must be fewer frames than --frames")
    for tool in ("Xvfb", "xdotool", "taskset", "love"):
        if not shutil.which(tool):
            sys.exit(f"window_cpu: {tool} is missing; run scripts/setup.sh love")
    build()
    cores = sorted(os.sched_getaffinity(0))
    if len(cores) < 2:
        sys.exit("window_cpu: needs two cores, one for the runs and one for the X server")
    run_core, server_core = cores[-1], cores[-2]
    work = tempfile.mkdtemp(prefix="unicycle-window-cpu-")
    server, display = start_display(server_core)
    try:
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        draw_lists = write_draw_lists(args, work)
        per_frame = {kind: [] for kind in KINDS}
        server_per_frame = {kind: [] for kind in KINDS}
        for round_number in range(args.rounds):
            for kind in KINDS:
                cpu, server_cpu = {}, {}
                for frames in (args.short, args.frames):
                    server_before = process_cpu(server.pid)
                    if kind == "love":
                        cpu[frames] = run_love(frames, draw_lists, env, run_core)
                    else:
                        cpu[frames] = run_game(kind, frames, args, env, run_core, work)
                    server_cpu[frames] = process_cpu(server.pid) - server_before
                counted = args.frames - args.short
                per_frame[kind].append((cpu[args.frames] - cpu[args.short]) / counted * 1e3)
                server_per_frame[kind].append((server_cpu[args.frames] - server_cpu[args.short]) / counted * 1e3)
                print(f"round {round_number + 1} {kind:8s} {per_frame[kind][-1]:6.2f} ms a frame "
                      f"(X server {server_per_frame[kind][-1]:5.2f} ms; {args.frames} frames {cpu[args.frames]:.2f} s, "
                      f"{args.short} frames {cpu[args.short]:.2f} s)", flush=True)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    love = statistics.median(per_frame["love"])
    print(f"\nCPU per frame, {args.frames - args.short} frames of an autopilot ride (seed {args.seed}), "
          f"median of {args.rounds} rounds:")
    names = {"game": "game (its choice)", "game-gl": "game (OpenGL forced)", "love": "LÖVE 11 (OpenGL)"}
    for kind in KINDS:
        median = statistics.median(per_frame[kind])
        print(f"  {names[kind]:22s} {median:6.2f} ms  (range {min(per_frame[kind]):.2f}-{max(per_frame[kind]):.2f}; "
              f"X server {statistics.median(server_per_frame[kind]):.2f} ms)  {median / love:.2f} x LÖVE")


if __name__ == "__main__":
    main()
