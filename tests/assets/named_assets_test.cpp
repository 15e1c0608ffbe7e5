/*
 * Checks the file names written in the game's sources against the committed assets. A scan of the
 * source folder collects every quoted name with one extension, and the tests look those names up
 * among the loaded frames, the sheet textures or the resolved sound paths. The fixture loads the
 * sheets and collects log lines before each test body runs, so an empty log afterwards also covers
 * the loading.
 */
#include "asset_fixture.h"

#include "scene/ParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace assets_test {
namespace {

// Every quoted file name with the extension that the game's sources mention.
std::set<std::string> namesInGameSources(const std::string& extension) {
    // Only letters, digits and underscores may stand between the quotes, so a name with a folder
    // or a hyphen is passed over. Group 1 leaves the quotes out.
    const std::regex quoted("\"([A-Za-z0-9_]+\\." + extension + ")\"");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_SOURCES_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m)
            names.insert((*m)[1].str());
    }
    return names;
}

bool isSheetTexture(const std::string& name) {
    for (const SheetFiles& sheet : kSheets)
        if (name == sheet.texture) return true;
    return false;
}

// An MP3 stream starts with an ID3 tag or a frame sync (eleven set bits).
bool looksLikeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {};
    in.read(reinterpret_cast<char*>(head), 3);
    // A file that cannot be opened or holds fewer than three bytes fails the read and counts as no
    // MP3.
    if (!in) return false;
    // The mask keeps the top three bits of the second byte: FF FB passes, as FB & E0 is E0, while
    // FF 1B does not.
    return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
           (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
}

TEST_F(AssetTest, EverySheetLoadsWithItsTextureAndNothingIsLogged) {
    for (std::size_t i = 0; i < std::size(kSheets); ++i) {
        EXPECT_TRUE(loaded_[i]) << kSheets[i].plist;
        EXPECT_TRUE(spoke::TextureCache::shared().contains(kSheets[i].texture)) << kSheets[i].texture;
    }
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(AssetTest, EveryImageTheGameNamesIsAFrameOrASheetTexture) {
    const std::set<std::string> names = namesInGameSources("png");
    // With no names the loop below would pass without having checked anything.
    ASSERT_FALSE(names.empty()) << "no image names found under " << GAME_SOURCES_DIR;
    for (const std::string& name : names)
        EXPECT_TRUE(spoke::SpriteFrameCache::shared().frame(name) || isSheetTexture(name)) << name;
}

TEST_F(AssetTest, EverySoundTheGameNamesIsAnMp3File) {
    std::set<std::string> names = namesInGameSources("mp3");
    // These names are checked even if no quoted literal in the sources mentions them.
    names.insert({"BGM_Title.mp3", "BGM_InGame.mp3", "BGM_Result.mp3", "SE_Enter.mp3", "SE_Pistol.mp3",
                  "SE_Cheer.mp3", "SE_Crash.mp3", "Jingel_Gameover.mp3"});
    for (const std::string& name : names) {
        const std::string path = spoke::ResourcePaths::shared().resolve(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_EQ(std::filesystem::path(path).parent_path().filename(), "sounds") << path;
        EXPECT_TRUE(looksLikeMp3(path)) << path;
    }
}

TEST_F(AssetTest, ConfettiShowerLoadsCleanlyAndKeepsFalling) {
    spoke::Ref<spoke::ParticleSystem> shower(spoke::ParticleSystem::createFromFile("ending_particle.plist"));
    ASSERT_TRUE(shower);
    // 120 steps of a sixtieth make two seconds, after which the shower must still be emitting.
    for (int frame = 0; frame < 120; ++frame)
        shower->update(1.0f / 60);
    EXPECT_TRUE(shower->isEmitting());
    EXPECT_GT(shower->liveParticleCount(), 20u);
    EXPECT_FALSE(spoke::ResourcePaths::shared().resolve("ending_confetti.png").empty());
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

} // namespace
} // namespace assets_test
