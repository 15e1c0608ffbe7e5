"""Start-up with a host that is slow to start: the game does not wait, and no call is lost."""
import os
import unittest

from headless import PLAY_PAUSE, TITLE_START, GameTestCase, Run

SLOW_HOST = os.environ.get("UNICYCLE_SLOW_HOST_CLASSPATH")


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


if __name__ == "__main__":
    unittest.main()
