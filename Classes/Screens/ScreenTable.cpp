// The screen flow's table: which class each named screen is. The screens themselves only name
// the screen they lead to (Screens/ScreenFlow.h).
#include "Game/GameScene.h"
#include "Screens/ClearLayer.h"
#include "Screens/ScreenFlow.h"
#include "Screens/TitleLayer.h"
#include "runtime/SceneRunner.h"

spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args) {
    switch (screen) {
    case Screen::Title:
        return TitleLayer::scene();
    case Screen::Play:
        return GameScene::sceneWithGameMode(args.mode);
    case Screen::Result:
        return ClearLayer::sceneWithResult(args.mode, args.score);
    }
    return nullptr;
}

void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args) {
    spoke::SceneRunner::shared().replaceSceneWithFade(makeScreen(screen, args), fadeSeconds);
}
