#pragma once

namespace web {

// Starts the game on the page's canvas and hands its frames to the browser: from then on the
// browser calls one game frame per animation frame, with the time measured since the last one.
// The page has already loaded the assets into /assets and the lasting storage into /data (see
// web/page/host.js). Takes the desktop launcher's options where they make sense on a page (--size,
// --trace, --record, --verbose, --autopilot with --reaction-ms and --seed); answers non-zero when
// they are wrong or the game cannot start. Mouse and touches are fingers, the arrow keys press
// the control buttons and Escape is the back key, as in the desktop's window.
int startPage(int argc, char** argv, void (*makeApplication)());

// The trace and the recording are written to their end and closed, so that the page can offer
// them; the game goes on without them.
void closeTraceAndRecording();

// The running scene's tree as a "dump" trace event.
void dumpRunningScene();

} // namespace web
