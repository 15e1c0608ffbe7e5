package com.brimly.unicycle;

import java.util.Locale;

/**
 * The arguments of one bridge call as a JSON array, in call order: strings as strings, numbers as
 * numbers. Everything outside printable ASCII is escaped, so the text survives JNI's modified UTF-8
 * unchanged.
 */
final class BridgeArgs {
    private final StringBuilder json = new StringBuilder("[");

    BridgeArgs add(int value) {
        return element(Integer.toString(value));
    }

    BridgeArgs add(long value) {
        return element(Long.toString(value));
    }

    BridgeArgs add(float value) {
        // JSON has no NaN or infinity.
        return element(Float.isFinite(value) ? Float.toString(value) : "null");
    }

    BridgeArgs add(String value) {
        return element(value == null ? "null" : quote(value));
    }

    String toJson() {
        return json + "]";
    }

    private BridgeArgs element(String text) {
        if (json.length() > 1) {
            json.append(',');
        }
        json.append(text);
        return this;
    }

    private static String quote(String text) {
        StringBuilder out = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"':
                    out.append("\\\"");
                    break;
                case '\\':
                    out.append("\\\\");
                    break;
                case '\n':
                    out.append("\\n");
                    break;
                case '\r':
                    out.append("\\r");
                    break;
                case '\t':
                    out.append("\\t");
                    break;
                default:
                    if (c < 0x20 || c > 0x7e) {
                        out.append(String.format(Locale.ROOT, "\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
            }
        }
        return out.append('"').toString();
    }
}
