// What the page's JavaScript calls in the game.
#include "base/Trace.h"
#include "browser/PageLauncher.h"
#include "launcher/HostRequests.h"
#include "storage/SettingsStore.h"

#include <emscripten.h>

extern "C" {

// The JavaScript host received a bridge call: it reports it to the trace as the desktop host does.
EMSCRIPTEN_KEEPALIVE void unicycle_trace_bridge(const char* method, const char* argsJson) {
    if (!spoke::trace::enabled()) return;
    spoke::trace::Event("bridge").add("method", method).addRaw("args", argsJson).emit();
}

EMSCRIPTEN_KEEPALIVE void unicycle_close_trace() {
    web::closeTraceAndRecording();
}

EMSCRIPTEN_KEEPALIVE void unicycle_dump() {
    web::dumpRunningScene();
}

// The host's exit dialog was answered: the game ends after this frame.
EMSCRIPTEN_KEEPALIVE void unicycle_finish_game() {
    launcher::requestQuit();
}

// The page is being hidden: every value is written, and the page keeps the folder.
EMSCRIPTEN_KEEPALIVE void unicycle_flush_settings() {
    spoke::SettingsStore::shared().flush();
}

} // extern "C"
