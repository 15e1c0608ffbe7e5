"""Start-up with a host that is slow to start: a headless launch waits for it, so no call is lost
and the trace has the order a phone has; with a
JVM that fails while starting, the game plays on without the host."""
import os
import unittest

from headless import PLAY_PAUSE, TITLE_START, GameTestCase, Run

SLOW_HOST = os.environ.get("UNICYCLE_SLOW_HOST_CLASSPATH")


def assert_launch_in_a_phones_order(test, run):
    """As on a phone: the window's size before the sounds are loaded, and the title entered
    (and reported to the host) before its music starts, all in frame 0."""
    first = [e for e in run.events if e["frame"] == 0]
    size = first.index(run.bridge("setWindowSize")[0])
    preload = first.index(run.audio("preloadMusic")[0])
    title = first.index(run.bridge("onSceneEnter")[0])
    music = first.index(run.audio("playMusic", file="BGM_Title.mp3")[0])
    test.assertEqual(run.bridge_args("onSceneEnter")[0], [1])
    test.assertLess(size, preload)
    test.assertLess(title, music)


@unittest.skipUnless(SLOW_HOST, "no slow host was built")
class SlowHostTest(GameTestCase):
    def test_calls_made_before_the_host_is_ready_reach_it_in_order(self):
        script = ["wait 2", f"tap {TITLE_START}", "wait 60", f"tap {PLAY_PAUSE}", "wait 5"]
        quick = Run(script, name="quick_host")
        os.environ["UNICYCLE_HOST_CLASSPATH"] = SLOW_HOST
        try:
            slow = Run(script, name="slow_host")
        finally:
            del os.environ["UNICYCLE_HOST_CLASSPATH"]
        self.assertEqual(quick.errors(), [])
        self.assertEqual(slow.bridge_args("setWindowSize"), [[320, 480]])
        self.assertEqual([e["method"] for e in slow.of("bridge")][:2], ["setWindowSize", "onSceneEnter"])
        self.assertEqual(slow.trace_bytes, quick.trace_bytes)
        assert_launch_in_a_phones_order(self, slow)


class LaunchOrderTest(GameTestCase):
    def test_a_headless_launch_traces_the_order_a_phone_has(self):
        assert_launch_in_a_phones_order(self, self.run_game(["wait 2"]))


class FailingJvmTest(GameTestCase):
    def test_a_jvm_that_gives_up_while_starting_leaves_the_game_playing_without_the_host(self):
        script = ["wait 2", f"tap {TITLE_START}", "wait 60", f"tap {PLAY_PAUSE}", "wait 5"]
        for options, cause in (("-Xmx1k", "Too small maximum heap"),
                               ("-javaagent:/nonexistent.jar", "agent library failed to init"),
                               ("-XX:MaxMetaspaceSize=1k", "OutOfMemoryError: Metaspace")):
            with self.subTest(options):
                run = Run(script, name="failing_jvm", env={"JAVA_TOOL_OPTIONS": options})
                self.assertEqual(run.errors(), [])
                self.assertEqual(run.of("bridge"), [])
                self.assertTrue(run.enters("GameScene"), "the game went on to the play screen")
                said = [line for line in run.proc.stderr.splitlines() if line.startswith("embedded JVM:")]
                self.assertEqual(len(said), 1, run.proc.stderr[-3000:])
                self.assertIn(cause, said[0])
                self.assertIn("the game runs on without the host", said[0])
                run.cleanup()


if __name__ == "__main__":
    unittest.main()
