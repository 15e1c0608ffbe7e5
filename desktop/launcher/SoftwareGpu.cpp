#include "launcher/SoftwareGpu.h"

#include <cstring>

namespace launcher {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
constexpr const char* kSoftwareGpus[] = {"llvmpipe", "softpipe", "swrast"};

bool namesSoftwareGpu(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : kSoftwareGpus)
        if (std::strstr(renderer, name)) return true;
    return false;
}

} // namespace

bool acceleratedRendererIsSoftware(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return false;
    SDL_RendererInfo info{};
    bool software = false;
    // SDL's OpenGL renderers leave their context current: it names the GPU.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        software = getString && namesSoftwareGpu(reinterpret_cast<const char*>(getString(kGlRenderer)));
    }
    SDL_DestroyRenderer(renderer);
    return software;
}

void turnOffFramebufferAcceleration() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace launcher
