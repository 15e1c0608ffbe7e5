package com.brimly.unicycle;

import java.math.BigDecimal;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;

/**
 * The desktop stand-in for the app's activity. The game calls these static methods on its render
 * thread; each one reports the call to the launcher's trace first and then does something visible
 * on standard output in place of the phone's service (advert, leaderboard, post, analytics). None
 * of them throws: an exception left pending would poison the game's next JNI call.
 */
public final class HostActivity {
    /** System property naming the folder where the host keeps its files (the game's data folder). */
    public static final String DATA_FOLDER_PROPERTY = "unicycle.dataFolder";

    private static final String[] SCREEN_NAMES = {"play", "title", "result", "help", "pause"};
    private static final String APP_LIST_PAGE = "brimly_appinfo";
    private static final int SHARE_BEST_DISTANCE = 1;
    private static final int SHARE_LAST_RUN = 2;
    // The host shows an interstitial after every third play.
    private static final int PLAYS_PER_INTERSTITIAL = 3;
    // As on a phone, a second back key this soon after the first quits the game.
    private static final long QUIT_CONFIRM_MILLIS = 2000;

    // Whether the exit dialog is asking for a second back key, and since when.
    private static boolean quitPromptShowing;
    private static long quitPromptAt;

    private HostActivity() {}

    // Registered by the launcher: hands the call to its trace.
    private static native void traceBridge(String method, String argsJson);

    // Registered by the launcher: the phone's uptime clock in milliseconds.
    private static native long uptimeMillis();

    // Registered by the launcher: the activity finishes, so the game quits after this frame
    // (its settings flushed, the JVM shut down).
    private static native void finishGame();

    // Registered by the launcher: a message shown over the game for a moment, as a phone's toast
    // or dialog would (a headless run shows none).
    private static native void showToast(String text);

    // Exported by the game's native library: its design window size in points.
    private static native float windowSizeX();

    private static native float windowSizeY();

    /**
     * Loads the game's native library from this class, as the activity does on a phone, so that
     * its JNI_OnLoad runs and this class's native methods bind to it. Answers whether it loaded.
     */
    static boolean loadGameLibrary(String path) {
        try {
            System.load(path);
            return true;
        } catch (UnsatisfiedLinkError | SecurityException e) {
            say("could not load the game library " + path + ": " + e.getMessage());
            return false;
        }
    }

    public static void setWindowSize(float width, float height) {
        report("setWindowSize", new BridgeArgs().add(width).add(height));
        say("game window " + points(width) + " x " + points(height) + " points");
        try {
            say("window size " + points(windowSizeX()) + "x" + points(windowSizeY()));
        } catch (UnsatisfiedLinkError e) {
            say("window size unknown: the game library is not loaded");
        }
    }

    public static void onSceneEnter(int sceneCode) {
        report("onSceneEnter", new BridgeArgs().add(sceneCode));
        boolean known = sceneCode >= 0 && sceneCode < SCREEN_NAMES.length;
        say("now showing the " + (known ? SCREEN_NAMES[sceneCode] : "unknown (" + sceneCode + ")") + " screen");
    }

    public static void rankingShowLeaderBoard(int board) {
        report("rankingShowLeaderBoard", new BridgeArgs().add(board));
        List<Long> scores = new LocalLeaderboard(dataFolder(), board).scores();
        StringBuilder text = new StringBuilder("leaderboard " + board + ":");
        if (scores.isEmpty()) {
            text.append(" no scores yet");
        }
        for (int i = 0; i < scores.size(); i++) {
            text.append(' ').append(i + 1).append(". ").append(metres(scores.get(i)));
        }
        tell(text.toString());
    }

    public static void rankingReportScore(long score, int board) {
        report("rankingReportScore", new BridgeArgs().add(score).add(board));
        int place = new LocalLeaderboard(dataFolder(), board).submit(score);
        tell("leaderboard " + board + ": " + metres(score) + (place > 0 ? ", place " + place : ", not placed"));
    }

    public static void launchWebView(String page) {
        report("launchWebView", new BridgeArgs().add(page));
        String title = APP_LIST_PAGE.equals(page) ? "Brimly's apps" : "unknown page";
        tell("web page '" + page + "': " + title);
    }

    public static void launchTwitter(int kind, long score, String unit) {
        report("launchTwitter", new BridgeArgs().add(kind).add(score).add(unit));
        String distance = distance(score) + " " + unit;
        if (kind == SHARE_BEST_DISTANCE) {
            tell("share: My best ride on the unicycle is " + distance + "! Can you beat it? #unicycle");
        } else if (kind == SHARE_LAST_RUN) {
            tell("share: I just rode the unicycle for " + distance + "! #unicycle");
        } else {
            tell("share: unknown kind " + kind + " for " + distance);
        }
    }

    public static void showReviewPopup() {
        report("showReviewPopup", new BridgeArgs());
        tell("review prompt: Enjoying the ride? Rate the game!");
    }

    public static void reportFlurryWithGameCount(int count) {
        report("reportFlurryWithGameCount", new BridgeArgs().add(count));
        say("analytics: play count " + count);
    }

    public static void reportFlurryWithEvent(String event) {
        report("reportFlurryWithEvent", new BridgeArgs().add(event));
        say("analytics: event " + event);
    }

    public static void showWallAd() {
        report("showWallAd", new BridgeArgs());
        tell("advert: offer wall");
    }

    public static void showOptionalAd(int count) {
        report("showOptionalAd", new BridgeArgs().add(count));
        boolean due = count > 0 && count % PLAYS_PER_INTERSTITIAL == 0;
        String text = "advert: " + (due ? "interstitial" : "none") + " after play " + count;
        if (due) {
            tell(text);
        } else {
            say(text);
        }
    }

    public static void showOptionalAdRank() {
        report("showOptionalAdRank", new BridgeArgs());
        tell("advert: interstitial");
    }

    /** The exit dialog: the first back key asks for a second one, which quits within 2 s. */
    public static void showExitAd() {
        report("showExitAd", new BridgeArgs());
        long now = uptimeMillis();
        if (quitPromptShowing && now - quitPromptAt < QUIT_CONFIRM_MILLIS) {
            quitPromptShowing = false;
            say("quitting the game");
            finishGame();
            return;
        }
        quitPromptShowing = true;
        quitPromptAt = now;
        tell("press back again to quit");
    }

    static void say(String text) {
        System.out.println("host: " + text);
    }

    /** What a player would see on a phone: on the console, and over the game for a moment. */
    static void tell(String text) {
        say(text);
        showToast(text);
    }

    private static void report(String method, BridgeArgs args) {
        traceBridge(method, args.toJson());
    }

    private static Path dataFolder() {
        String folder = System.getProperty(DATA_FOLDER_PROPERTY);
        return folder == null || folder.isEmpty() ? null : Paths.get(folder);
    }

    private static String points(float value) {
        return value == Math.rint(value) ? Long.toString((long) value) : Float.toString(value);
    }

    // Scores are hundredths of a metre.
    private static String distance(long hundredths) {
        return BigDecimal.valueOf(hundredths, 2).toPlainString();
    }

    private static String metres(long hundredths) {
        return distance(hundredths) + " m";
    }
}
