#pragma once
#include <cstdint>

// Calls from the game to the host activity's static Java methods. A host without the method
// makes the call a no-op.
extern "C" {
void setWindowSize(float width, float height);
void onSceneEnter(int sceneCode);
void rankingShowLeaderBoard(int board);
void rankingReportScore(int64_t score, int board);
void launchWebView(const char* page);
void launchTwitter(int kind, int64_t score, const char* unit);
void showReviewPopup();
void reportFlurryWithGameCount(int count);
void reportFlurryWithEvent(const char* event);
void showWallAd();
void showInterstitialAdWithCount(int count);
void showInterstitialAdEveryTime();
void showExitAd();
bool getIsNeedToDisplay();
}
