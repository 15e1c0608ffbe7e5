package com.brimly.unicycle;

import java.util.ArrayList;
import java.util.List;

// The host activity as the bridge tests see it: every bridge method writes down its call, with
// its arguments, for the test to read back.
public final class HostActivity {
    private static final List<String> calls = new ArrayList<>();
    private static boolean throwOnNextCall = false;

    private HostActivity() {}

    private static void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            line.append(arg instanceof String ? "\"" + arg + "\"" : String.valueOf(arg));
        }
        synchronized (calls) {
            calls.add(line.append(')').toString());
        }
        if (throwOnNextCall) {
            throwOnNextCall = false;
            throw new IllegalStateException(method + " failed on purpose");
        }
    }

    public static void setWindowSize(float width, float height) { record("setWindowSize", width, height); }
    public static void onSceneEnter(int sceneCode) { record("onSceneEnter", sceneCode); }
    public static void rankingShowLeaderBoard(int board) { record("rankingShowLeaderBoard", board); }
    public static void rankingReportScore(long score, int board) { record("rankingReportScore", score, board); }
    public static void launchWebView(String page) { record("launchWebView", page); }
    public static void launchTwitter(int kind, long score, String unit) { record("launchTwitter", kind, score, unit); }
    public static void showReviewPopup() { record("showReviewPopup"); }
    public static void reportFlurryWithGameCount(int count) { record("reportFlurryWithGameCount", count); }
    public static void reportFlurryWithEvent(String event) { record("reportFlurryWithEvent", event); }
    public static void showWallAd() { record("showWallAd"); }
    public static void showOptionalAd(int count) { record("showOptionalAd", count); }
    public static void showOptionalAdRank() { record("showOptionalAdRank"); }
    public static void showExitAd() { record("showExitAd"); }

    public static native float windowSizeX();
    public static native float windowSizeY();

    // Loads the game's library the way the activity does, so that its JNI_OnLoad runs.
    public static void loadLibrary(String path) { System.load(path); }

    // What the two native methods answer, asked from Java: "width x height".
    public static String windowSize() { return windowSizeX() + " x " + windowSizeY(); }

    // The calls recorded since the last take, oldest first.
    public static String[] takeCalls() {
        synchronized (calls) {
            String[] taken = calls.toArray(new String[0]);
            calls.clear();
            return taken;
        }
    }

    // The next bridge method records its call and then throws.
    public static void throwOnNextCall() { throwOnNextCall = true; }
}
