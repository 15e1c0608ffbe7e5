#include "launcher/WindowIcon.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"

#include <SDL_image.h>

namespace launcher {
namespace {

// The largest size a task bar or a window switcher shows; the window manager reduces it.
constexpr const char* kIconFile = "icon/unicycle_256.png";

} // namespace

void setWindowIcon(SDL_Window* window) {
    const std::string path = spoke::ResourcePaths::shared().root() + "/" + kIconFile;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        spoke::log("the window icon %s cannot be read: %s", path.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace launcher
