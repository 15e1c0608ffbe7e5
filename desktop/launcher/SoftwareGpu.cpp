#include "launcher/SoftwareGpu.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
constexpr const char* kSoftwareGpus[] = {"llvmpipe", "softpipe", "swrast"};
// A display that does not answer in this long is not worth waiting for at start-up.
constexpr int kAnswerWaitMs = 10000;
constexpr char kSoftware = 's';
constexpr char kNotSoftware = 'h';

bool namesSoftwareGpu(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : kSoftwareGpus)
        if (std::strstr(renderer, name)) return true;
    return false;
}

// In the child: a hidden window with the accelerated renderer, whose OpenGL context (SDL's
// OpenGL renderers leave theirs current) names the GPU.
bool acceleratedRendererIsSoftware() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString && namesSoftwareGpu(reinterpret_cast<const char*>(getString(kGlRenderer)));
}

} // namespace

SoftwareGpuCheck::SoftwareGpuCheck() {
    int ends[2];
    if (pipe(ends) != 0) return;
    child_ = fork();
    if (child_ == 0) {
        close(ends[0]);
        const char said = acceleratedRendererIsSoftware() ? kSoftware : kNotSoftware;
        const bool written = write(ends[1], &said, 1) == 1;
        // Nothing of the parent's (its exit handlers, buffered output, the leak check) runs here.
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    if (child_ < 0) {
        close(ends[0]);
        return;
    }
    answer_ = ends[0];
}

bool SoftwareGpuCheck::isSoftware() {
    if (answer_ < 0) return false;
    pollfd ready{answer_, POLLIN, 0};
    int polled;
    do {
        polled = poll(&ready, 1, kAnswerWaitMs);
    } while (polled < 0 && errno == EINTR);
    char said = 0;
    const bool answered = polled == 1 && read(answer_, &said, 1) == 1;
    close(answer_);
    answer_ = -1;
    if (!answered) kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    return answered && said == kSoftware;
}

SoftwareGpuCheck::~SoftwareGpuCheck() {
    if (answer_ >= 0) close(answer_);
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
}

void turnOffFramebufferAcceleration() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace launcher
