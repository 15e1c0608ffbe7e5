#pragma once
#include "Screens/TitleLayer.h"

#include "runtime/SceneRunner.h"
#include "scene/Node.h"

namespace screens {

// The title screen, shown at once as the first scene.
inline TitleLayer* showTitle() {
    auto* title = static_cast<TitleLayer*>(TitleLayer::scene());
    spoke::SceneRunner::shared().runFirstScene(title);
    return title;
}

// A title menu's item by the menu's tag and its own; null when either is missing.
inline spoke::Node* item(spoke::Node* title, int menuTag, int itemTag) {
    spoke::Node* menu = title->childByTag(menuTag);
    return menu ? menu->childByTag(itemTag) : nullptr;
}

} // namespace screens
