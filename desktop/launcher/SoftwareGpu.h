#pragma once
#include <sys/types.h>

namespace launcher {

// Whether the window's accelerated renderer would draw on a GPU that is itself software (Mesa's
// llvmpipe, softpipe or swrast, as under Xvfb or on a machine without a GPU driver). The frame
// drawn in memory, as headless runs draw it, and shown by SDL's software renderer costs less CPU
// than such a GPU does. A child process tries the accelerated renderer and answers: the GL
// driver it loads (Mesa's llvmpipe holds some 60 MiB once it has made a context) then never
// comes into the game's own process, which goes on opening its window meanwhile. Start it
// before SDL's video starts in this process (the child opens a display connection of its own).
class SoftwareGpuCheck {
  public:
    SoftwareGpuCheck();
    ~SoftwareGpuCheck();
    SoftwareGpuCheck(const SoftwareGpuCheck&) = delete;
    SoftwareGpuCheck& operator=(const SoftwareGpuCheck&) = delete;

    // Waits for the child's answer. False when it could not tell (no accelerated renderer, a
    // child that could not start, failed or took too long): the window then tries the
    // accelerated renderer itself, as it would on a real GPU.
    bool isSoftware();

  private:
    pid_t child_ = -1;
    int answer_ = -1; // the read end of the child's pipe
};

// Makes SDL's software renderer for a window draw straight into the window's framebuffer (no
// GPU texture in between).
void turnOffFramebufferAcceleration();

} // namespace launcher
