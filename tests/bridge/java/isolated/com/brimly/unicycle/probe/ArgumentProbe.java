package com.brimly.unicycle.probe;

// Takes one argument of each kind the bridge passes and keeps them as text.
public final class ArgumentProbe {
    private static String last = "";

    private ArgumentProbe() {}

    public static void take(int i, long j, float f, boolean z, String s) {
        last = i + " " + j + " " + f + " " + z + " " + s;
    }

    public static String last() { return last; }
}
