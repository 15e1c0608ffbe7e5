package com.brimly.unicycle;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The desktop's stand-in for the online leaderboard: the best scores of one board, a score a line,
 * best first, in "leaderboard_N.txt" of the data folder. Without a data folder the board lasts for
 * the run only. A file that cannot be read or written never stops the game: the host says so and
 * goes on.
 */
final class LocalLeaderboard {
    private static final int KEPT_SCORES = 10;

    private final Path file;
    private final List<Long> scores = new ArrayList<>();

    LocalLeaderboard(Path dataFolder, int board) {
        file = dataFolder == null ? null : dataFolder.resolve("leaderboard_" + board + ".txt");
        load();
    }

    /** Adds a score and answers its place from 1, or 0 when it is not among the kept ones. */
    int submit(long score) {
        int place = 0;
        while (place < scores.size() && scores.get(place) >= score) {
            place++;
        }
        if (place >= KEPT_SCORES) {
            return 0;
        }
        scores.add(place, score);
        if (scores.size() > KEPT_SCORES) {
            scores.remove(KEPT_SCORES);
        }
        save();
        return place + 1;
    }

    List<Long> scores() {
        return Collections.unmodifiableList(scores);
    }

    private void load() {
        if (file == null || !Files.exists(file)) {
            return;
        }
        try {
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                if (!line.isBlank()) {
                    scores.add(Long.parseLong(line.trim()));
                }
            }
        } catch (IOException | NumberFormatException e) {
            scores.clear();
            HostActivity.say("leaderboard file " + file + " is unreadable (" + e.getMessage() + "); starting empty");
        }
        scores.sort(Collections.reverseOrder());
        while (scores.size() > KEPT_SCORES) {
            scores.remove(scores.size() - 1);
        }
    }

    // Written beside the file and moved over it, so a crash never leaves half a board.
    private void save() {
        if (file == null) {
            return;
        }
        StringBuilder text = new StringBuilder();
        for (long score : scores) {
            text.append(score).append('\n');
        }
        Path fresh = file.resolveSibling(file.getFileName() + ".new");
        try {
            Files.createDirectories(file.getParent());
            Files.write(fresh, text.toString().getBytes(StandardCharsets.UTF_8));
            Files.move(fresh, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            HostActivity.say("leaderboard file " + file + " could not be written (" + e.getMessage() + ")");
            removeHalfWritten(fresh);
        }
    }

    // A full disk leaves part of the board in the fresh file; the board in memory and the last
    // file written stay as they were.
    private static void removeHalfWritten(Path fresh) {
        try {
            Files.deleteIfExists(fresh);
        } catch (IOException e) {
            HostActivity.say("leaderboard file " + fresh + " could not be removed (" + e.getMessage() + ")");
        }
    }
}
