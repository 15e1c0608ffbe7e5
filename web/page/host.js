// The page around the game: the emscripten module's settings (canvas, options from the address,
// the loading bar, the lasting storage) and the JavaScript host that takes the bridge's calls in
// place of the phone's activity, doing something visible for each, as the desktop host does.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const size = /^(\d+)x(\d+)$/.exec(params.get("size") || "") || [null, "640", "960"];
  const frame = { width: Number(size[1]), height: Number(size[2]) };
  // Files the page offers to whoever drives it (the browser test): the trace and the inputs.
  const RUN_FOLDER = "/run";
  const TRACE_FILE = RUN_FOLDER + "/trace.jsonl";
  const RECORD_FILE = RUN_FOLDER + "/input.script";
  const DATA_FOLDER = "/data";
  const LEADERBOARD_KEY = "unicycle.leaderboard_";
  const KEPT_SCORES = 10;
  const TOAST_MS = 2600;
  const QUIT_CONFIRM_MS = 2000;
  const PLAYS_PER_INTERSTITIAL = 3;
  const SCREEN_NAMES = ["play", "title", "result", "help", "pause"];

  function gameArguments() {
    const args = ["--size", frame.width + "x" + frame.height];
    if (params.has("trace")) args.push("--trace", TRACE_FILE);
    if (params.has("record")) args.push("--record", RECORD_FILE);
    if (params.has("verbose")) args.push("--verbose");
    if (params.has("autopilot")) args.push("--autopilot", "--seed", params.get("seed") || "0");
    return args;
  }

  // The canvas keeps the phone's pixels; the page scales it to the largest size that fits.
  function fitStage() {
    const scale = Math.min(innerWidth / frame.width, innerHeight / frame.height);
    const stage = document.getElementById("stage");
    stage.style.width = Math.floor(frame.width * scale) + "px";
    stage.style.height = Math.floor(frame.height * scale) + "px";
  }

  function toast(text) {
    console.log("host: " + text);
    const box = document.getElementById("toasts");
    const line = document.createElement("div");
    line.className = "toast";
    line.textContent = text;
    box.appendChild(line);
    setTimeout(() => line.classList.add("gone"), TOAST_MS);
    setTimeout(() => line.remove(), TOAST_MS + 500);
  }

  function showProgress(text) {
    const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (match) {
      document.getElementById("loading-fill").style.width = (100 * match[1]) / match[2] + "%";
    }
    if (text) document.getElementById("loading-text").textContent = match ? "Loading the ride…" : text;
  }

  // The leaderboard of one board in the browser's storage: the best scores, best first.
  function leaderboard(board) {
    const key = LEADERBOARD_KEY + board;
    let scores = [];
    try {
      scores = (localStorage.getItem(key) || "").split("\n").filter((l) => l.trim() !== "").map(Number);
      if (scores.some((s) => !Number.isSafeInteger(s))) throw new Error("not whole numbers");
    } catch (e) {
      scores = [];
      console.log("host: leaderboard " + board + " is unreadable (" + e.message + "); starting empty");
    }
    scores.sort((a, b) => b - a);
    return {
      scores: scores.slice(0, KEPT_SCORES),
      submit(score) {
        let place = 0;
        while (place < this.scores.length && this.scores[place] >= score) place++;
        if (place >= KEPT_SCORES) return 0;
        this.scores.splice(place, 0, score);
        this.scores.length = Math.min(this.scores.length, KEPT_SCORES);
        try {
          localStorage.setItem(key, this.scores.join("\n") + "\n");
        } catch (e) {
          console.log("host: leaderboard " + board + " could not be written (" + e.message + ")");
        }
        return place + 1;
      },
    };
  }

  // Scores are hundredths of a metre.
  const metres = (hundredths) => (hundredths / 100).toFixed(2) + " m";

  const readText = (file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: "utf8" }) : "");

  let quitPromptAt = null;

  // One function a bridge method, with the arguments in the call's order.
  const methods = {
    setWindowSize(width, height) {
      console.log("host: game window " + width + " x " + height + " points");
    },
    onSceneEnter(code) {
      const known = code >= 0 && code < SCREEN_NAMES.length;
      console.log("host: now showing the " + (known ? SCREEN_NAMES[code] : "unknown (" + code + ")") + " screen");
    },
    rankingShowLeaderBoard(board) {
      const scores = leaderboard(board).scores;
      toast("Leaderboard: " + (scores.length ? scores.map((s, i) => i + 1 + ". " + metres(s)).join("  ") : "no scores yet"));
    },
    rankingReportScore(score, board) {
      const place = leaderboard(board).submit(score);
      toast(metres(score) + (place > 0 ? " - place " + place + " on the leaderboard" : ""));
    },
    launchWebView(page) {
      toast(page === "brimly_appinfo" ? "Brimly's apps" : "Web page " + page);
    },
    launchTwitter(kind, score, unit) {
      const distance = (score / 100).toFixed(2) + " " + unit;
      if (kind === 1) toast("Share: My best ride on the unicycle is " + distance + "! Can you beat it? #unicycle");
      else if (kind === 2) toast("Share: I just rode the unicycle for " + distance + "! #unicycle");
      else toast("Share: " + distance);
    },
    showReviewPopup() {
      toast("Enjoying the ride? Rate the game!");
    },
    reportFlurryWithGameCount(count) {
      console.log("host: analytics: play count " + count);
    },
    reportFlurryWithEvent(event) {
      console.log("host: analytics: event " + event);
    },
    showWallAd() {
      toast("Advert: offer wall");
    },
    showOptionalAd(count) {
      if (count > 0 && count % PLAYS_PER_INTERSTITIAL === 0) toast("Advert: interstitial after play " + count);
    },
    showOptionalAdRank() {
      toast("Advert: interstitial");
    },
    // The exit dialog: a second back key within two seconds ends the game.
    showExitAd() {
      const now = performance.now();
      if (quitPromptAt !== null && now - quitPromptAt < QUIT_CONFIRM_MS) {
        quitPromptAt = null;
        Module._unicycle_finish_game();
        return;
      }
      quitPromptAt = now;
      toast("Press back again to quit");
    },
  };

  let persisting = false;
  let persistAgain = false;
  let whenSettled = [];
  // Copies /data into IndexedDB; a copy asked for while one runs follows it.
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, (error) => {
      persisting = false;
      if (error) console.log("host: the settings could not be kept (" + error + ")");
      if (persistAgain) {
        persistAgain = false;
        persist();
        return;
      }
      whenSettled.splice(0).forEach((done) => done());
    });
  }
  // Resolves once every copy asked for so far is in IndexedDB.
  const settled = () => (persisting ? new Promise((done) => whenSettled.push(done)) : Promise.resolve());

  globalThis.unicycleHost = {
    // A bridge call: reported to the trace first, as the desktop host does, then done.
    call(method, argsJson) {
      Module.ccall("unicycle_trace_bridge", null, ["string", "string"], [method, argsJson]);
      const handler = methods[method];
      if (handler) handler(...JSON.parse(argsJson));
    },
    persist,
    settled,
    finished() {
      globalThis.unicycleHost.over = true;
      document.getElementById("stage").classList.add("over");
      toast("Thanks for riding!");
      persist();
    },
    // For whoever drives the page (the browser test): the trace so far, a dump of the running
    // scene into it, and at the end the trace and the recorded inputs, closed.
    traceText: () => readText(TRACE_FILE),
    dump: () => Module._unicycle_dump(),
    takeRun() {
      Module._unicycle_close_trace();
      return { trace: readText(TRACE_FILE), script: readText(RECORD_FILE) };
    },
    leaderboard: (board) => leaderboard(board).scores,
    ready: false,
    // The game has ended (the exit dialog was answered); the page stays as it is.
    over: false,
  };

  globalThis.Module = {
    canvas: document.getElementById("canvas"),
    arguments: gameArguments(),
    preRun: [
      () => {
        FS.mkdir(RUN_FOLDER);
        FS.mkdir(DATA_FOLDER);
        FS.mount(IDBFS, {}, DATA_FOLDER);
        Module.addRunDependency("settings");
        FS.syncfs(true, (error) => {
          if (error) console.log("host: no settings kept from before (" + error + ")");
          Module.removeRunDependency("settings");
        });
      },
    ],
    onRuntimeInitialized() {
      document.getElementById("loading").style.display = "none";
      globalThis.unicycleHost.ready = true;
    },
    setStatus: showProgress,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  // A page that is hidden may never come back: the settings are flushed and kept now.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && globalThis.unicycleHost.ready) Module._unicycle_flush_settings();
  });
  addEventListener("pagehide", () => {
    if (globalThis.unicycleHost.ready) Module._unicycle_flush_settings();
  });
  addEventListener("resize", fitStage);
  fitStage();
})();
