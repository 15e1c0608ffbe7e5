/*
 * Checks the sound engine from the request down to the backend that carries it out. Most tests use
 * the shared AudioEngine with a recording null backend, and compare what that backend, the trace
 * sink and the log sink received. Another fixture drives the SDL2_mixer backend directly with a
 * generated tone, and the last tests let the engine open a sound device itself. The engine, the
 * sinks, the resource paths and the SDL driver variable are shared by the whole process, so a test
 * has to leave them fit for the next one.
 */
#include "audio/AudioEngine.h"
#include "audio/mixer/MixerAudioBackend.h"
#include "audio/null/NullAudioBackend.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

// Puts a fresh recording backend under the shared engine for each test and gathers the audio trace
// events and log lines it causes.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        // The engine takes ownership in the next line, so the plain pointer has to be fetched
        // before the move.
        null_ = backend.get();
        audio().setBackend(std::move(backend));
        trace::setSink([this](const std::string& event, const std::string& fields) {
            if (event == "audio") traced_.push_back(fields);
        });
        setLogSink(
            [this](const std::string&, LogPriority, const std::string& text) { logged_.push_back(text); });
        // Some tests point the shared resource paths at a scratch folder or at the test assets, so
        // the old values are kept for TearDown to put back.
        savedRoot_ = ResourcePaths::shared().root();
        savedPaths_ = ResourcePaths::shared().searchPaths();
    }
    void TearDown() override {
        // Both sinks capture this fixture, so they must be gone before it is destroyed; otherwise
        // a later event would write to a dead object.
        trace::setSink(nullptr);
        setLogSink(nullptr);
        ResourcePaths::shared().setRoot(savedRoot_);
        ResourcePaths::shared().setSearchPaths(savedPaths_);
        audio().setBackend(nullptr);
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }

    // Not owned. It is valid only until the engine is given another backend, so a test that
    // replaces the backend must not use it afterwards.
    NullAudioBackend* null_ = nullptr;
    std::vector<std::string> traced_;
    std::vector<std::string> logged_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(AudioEngineTest, EffectIdsAreNeverZeroNorReused) {
    std::set<unsigned> ids;
    // Three rounds of 50 plays give 150 ids, all kept in one set, so a repeat is caught within a
    // round as well as across a change of backend.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            unsigned id = audio().playEffect("SE_Pistol.mp3");
            EXPECT_NE(id, 0u);
            EXPECT_TRUE(ids.insert(id).second) << "id " << id << " handed out twice";
            // Ending every third play gives the engine ids that are no longer in use, which it
            // still must not hand out again.
            if (i % 3 == 0) audio().stopEffect(id);
        }
        audio().stopAllEffects();
        // A new backend does not restart the numbering.
        audio().setBackend(std::make_unique<NullAudioBackend>());
    }
}

TEST_F(AudioEngineTest, StopByIdStopsOnlyThatPlay) {
    // The first two plays share a file, so stopping the second shows that the id and not the file
    // name picks the play.
    unsigned first = audio().playEffect("SE_Cheer.mp3");
    unsigned second = audio().playEffect("SE_Cheer.mp3");
    unsigned third = audio().playEffect("SE_Crash.mp3", true);

    audio().stopEffect(second);
    EXPECT_EQ(null_->playingEffects(), (std::set<unsigned>{first, third}));

    // A stale or unknown id changes nothing.
    audio().stopEffect(second);
    audio().stopEffect(third + 1000);
    EXPECT_EQ(null_->playingEffects(), (std::set<unsigned>{first, third}));
}

TEST_F(AudioEngineTest, PauseResumeAndStopAllEffects) {
    audio().playEffect("SE_Enter.mp3");
    audio().playEffect("SE_Pistol.mp3", true);

    audio().pauseAllEffects();
    EXPECT_TRUE(null_->effectsPaused());
    // Paused effects still count as playing; a pause holds them but does not drop them.
    EXPECT_EQ(null_->playingEffects().size(), 2u);
    audio().resumeAllEffects();
    EXPECT_FALSE(null_->effectsPaused());

    audio().pauseAllEffects();
    // Stopping while paused must clear the pause as well as the plays.
    audio().stopAllEffects();
    EXPECT_TRUE(null_->playingEffects().empty());
    EXPECT_FALSE(null_->effectsPaused());
}

TEST_F(AudioEngineTest, MusicPlayingStateFollowsTheRequests) {
    struct Step {
        const char* what;
        std::function<void()> request;
        bool playingAfter;
    };
    // The steps run in order on one engine, and each starts from the state the one before it left.
    // Resume, for example, gives true after a pause but false after a stop, so the rows can't be
    // reordered freely.
    const std::vector<Step> steps = {
        {"resume before any play", [] { audio().resumeMusic(); }, false},
        {"play", [] { audio().playMusic("BGM_Title.mp3", true); }, true},
        {"pause", [] { audio().pauseMusic(); }, false},
        {"resume", [] { audio().resumeMusic(); }, true},
        {"stop", [] { audio().stopMusic(); }, false},
        {"resume after stop", [] { audio().resumeMusic(); }, false},
        {"pause then play",
         [] {
             audio().pauseMusic();
             audio().playMusic("BGM_InGame.mp3", false);
         },
         true},
        {"stop while playing", [] { audio().stopMusic(); }, false},
    };
    for (const Step& step : steps) {
        step.request();
        EXPECT_EQ(audio().isMusicPlaying(), step.playingAfter) << step.what;
    }
}

TEST_F(AudioEngineTest, EveryRequestIsTracedWithItsFields) {
    struct Case {
        std::function<void()> request;
        std::string fields;
    };
    // Ids go up by one, so one play beforehand tells which id the playEffect row below will get.
    // No other play may come between the two.
    const unsigned nextId = audio().playEffect("warm-up.mp3") + 1;
    traced_.clear();
    const std::string id = std::to_string(nextId);
    // The order matters for the effect rows: playEffect has to run before the stopEffect that
    // names its id. The volumes 0.5 and 0.25 are exact in binary, so they print without stray
    // digits.
    const std::vector<Case> cases = {
        {[] { audio().preloadMusic("BGM_InGame.mp3"); }, R"(,"op":"preloadMusic","file":"BGM_InGame.mp3")"},
        {[] { audio().playMusic("BGM_Title.mp3", true); },
         R"(,"op":"playMusic","file":"BGM_Title.mp3","loop":true)"},
        {[] { audio().pauseMusic(); }, R"(,"op":"pauseMusic")"},
        {[] { audio().resumeMusic(); }, R"(,"op":"resumeMusic")"},
        {[] { audio().stopMusic(); }, R"(,"op":"stopMusic")"},
        {[] { audio().preloadEffect("SE_Enter.mp3"); }, R"(,"op":"preloadEffect","file":"SE_Enter.mp3")"},
        {[] { audio().playEffect("SE_Enter.mp3"); },
         R"(,"op":"playEffect","file":"SE_Enter.mp3","loop":false,"id":)" + id},
        {[nextId] { audio().stopEffect(nextId); }, R"(,"op":"stopEffect","id":)" + id},
        {[] { audio().pauseAllEffects(); }, R"(,"op":"pauseAllEffects")"},
        {[] { audio().resumeAllEffects(); }, R"(,"op":"resumeAllEffects")"},
        {[] { audio().stopAllEffects(); }, R"(,"op":"stopAllEffects")"},
        {[] { audio().setMusicVolume(0.5f); }, R"(,"op":"musicVolume","volume":0.5)"},
        {[] { audio().setEffectsVolume(0.25f); }, R"(,"op":"effectsVolume","volume":0.25)"},
    };
    for (const Case& c : cases) {
        // Emptying the record before each request lets the size check prove that the request
        // traces exactly one event.
        traced_.clear();
        c.request();
        ASSERT_EQ(traced_.size(), 1u) << c.fields;
        EXPECT_EQ(traced_[0], c.fields);
    }
}

TEST_F(AudioEngineTest, FilesAreFoundByBareNameAndAMissingOneIsLoggedOnce) {
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.path();
    fs::create_directories(root / "sounds");
    // The null backend decodes nothing, so the file only has to exist. The images folder searched
    // first is not even created, and the search has to go on past it.
    std::ofstream(root / "sounds" / "SE_Enter.mp3") << "not really sound";
    ResourcePaths::shared().setRoot(root.string());
    ResourcePaths::shared().setSearchPaths({"images", "sounds"});

    audio().playEffect("SE_Enter.mp3");
    audio().playEffect("Nowhere.mp3");
    audio().playMusic("Nowhere.mp3", false);

    ASSERT_EQ(null_->calls.size(), 3u);
    EXPECT_EQ(null_->calls[0].path, (root / "sounds" / "SE_Enter.mp3").string());
    // A name that is not found reaches the backend unchanged instead of being dropped.
    EXPECT_EQ(null_->calls[1].path, "Nowhere.mp3");
    // The missing file is asked for twice, once as an effect and once as music, yet only one log
    // line may name it.
    int mentions = 0;
    for (const std::string& line : logged_)
        mentions += line.find("Nowhere.mp3") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// A path once found is kept, but only for the root and search paths it was found under.
TEST_F(AudioEngineTest, AFoundPathIsFoundAgainWhenTheSearchPathsChange) {
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.path();
    for (const char* dir : {"sounds", "other"}) {
        fs::create_directories(root / dir);
        std::ofstream(root / dir / "SE_Enter.mp3") << "not really sound";
    }
    ResourcePaths::shared().setRoot(root.string());
    ResourcePaths::shared().setSearchPaths({"sounds"});
    audio().playEffect("SE_Enter.mp3");
    // With the file gone, a new search could not give this path, so the second call shows that the
    // kept one was used. Changing the search paths then forces the third call to look again and
    // find the copy in the other folder.
    fs::remove(root / "sounds" / "SE_Enter.mp3");
    audio().playEffect("SE_Enter.mp3");
    ResourcePaths::shared().setSearchPaths({"other"});
    audio().playEffect("SE_Enter.mp3");

    ASSERT_EQ(null_->calls.size(), 3u);
    EXPECT_EQ(null_->calls[0].path, (root / "sounds" / "SE_Enter.mp3").string());
    EXPECT_EQ(null_->calls[1].path, (root / "sounds" / "SE_Enter.mp3").string()) << "kept, not looked up";
    EXPECT_EQ(null_->calls[2].path, (root / "other" / "SE_Enter.mp3").string());
}

// The engine's own stand-in for a missing device plays on for ever without growing a record.
TEST_F(AudioEngineTest, TheEnginesOwnNullBackendKeepsNoRecord) {
    // Passing null makes the engine install a null backend of its own, which differs from the
    // fixture's in recording neither calls nor playing effects. The state of the music is still
    // tracked.
    audio().setBackend(nullptr);
    auto* null = dynamic_cast<NullAudioBackend*>(&audio().backend());
    ASSERT_NE(null, nullptr);
    for (int i = 0; i < 100; ++i)
        audio().playEffect("SE_Enter.mp3");
    audio().playMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(null->calls.empty());
    EXPECT_TRUE(null->playingEffects().empty());
    EXPECT_TRUE(audio().isMusicPlaying());
}

// A second of a 440 Hz tone as a 16-bit mono WAV file.
void writeTone(const fs::path& path) {
    constexpr uint32_t kRate = 22050;
    std::vector<int16_t> samples(kRate);
    // The sample count equals the rate, which makes the tone one second long. The peak of 8000 is
    // well inside the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // These helpers write the bytes as they lie in memory, which matches the little-endian fields
    // of a WAV file on a little-endian machine.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes less 8 is 36, plus
    // 44100 bytes of samples gives 44136.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    // The format chunk: 16 bytes long, plain PCM, one channel, the sample rate, 44100 bytes a
    // second, 2 bytes a frame and 16 bits a sample.
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    out << "data";
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class MixerBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it has to be set first. The dummy
        // driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        mixer_ = MixerAudioBackend::open(&error);
        // A skip in SetUp also keeps the test body from running, so the bodies can use mixer_
        // without checking it for null.
        if (!mixer_) GTEST_SKIP() << "no SDL2_mixer device: " << error;
        writeTone(tone_);
    }
    // Members are destroyed in reverse order, which would leave the mixer alive after the folder
    // with its tone. Closing it here ends its use of the file first.
    void TearDown() override { mixer_.reset(); }
    std::unique_ptr<MixerAudioBackend> mixer_;
    const scratch::ScratchFolder folder_;
    // Its initialiser calls folder_, so it has to be declared after it.
    const std::string tone_ = folder_.file("tone.wav");
};

TEST_F(MixerBackendTest, StopByIdHaltsOnlyThatChannel) {
    mixer_->playEffect(1, tone_, true, 1.0f, 0.0f, 1.0f);
    mixer_->playEffect(2, tone_, true, 1.0f, -0.5f, 0.5f);
    ASSERT_GE(mixer_->channelOf(1), 0);
    ASSERT_GE(mixer_->channelOf(2), 0);
    EXPECT_NE(mixer_->channelOf(1), mixer_->channelOf(2));

    mixer_->stopEffect(1);
    // An id that holds no channel gives -1.
    EXPECT_EQ(mixer_->channelOf(1), -1);
    EXPECT_GE(mixer_->channelOf(2), 0);

    // The freed channel goes to a new play; the stale id must not stop it.
    mixer_->playEffect(3, tone_, true, 1.0f, 0.0f, 1.0f);
    mixer_->stopEffect(1);
    EXPECT_GE(mixer_->channelOf(3), 0);

    mixer_->stopAllEffects();
    EXPECT_EQ(mixer_->channelOf(2), -1);
    EXPECT_EQ(mixer_->channelOf(3), -1);
}

TEST_F(MixerBackendTest, ManyEffectsAtOnceGetChannels) {
    constexpr unsigned kPlays = 40; // more than the channels the mixer opens with
    for (unsigned id = 1; id <= kPlays; ++id)
        mixer_->playEffect(id, tone_, true, 1.0f, 0.0f, 1.0f);
    std::set<int> channels;
    for (unsigned id = 1; id <= kPlays; ++id)
        channels.insert(mixer_->channelOf(id));
    // Both checks are needed: 39 channels and one -1 would also make 40 different values.
    EXPECT_EQ(channels.size(), kPlays);
    EXPECT_EQ(channels.count(-1), 0u);
}

TEST_F(MixerBackendTest, MusicPlaysPausesResumesAndStops) {
    mixer_->playMusic(tone_, true);
    EXPECT_TRUE(mixer_->isMusicPlaying());
    mixer_->pauseMusic();
    EXPECT_FALSE(mixer_->isMusicPlaying());
    mixer_->resumeMusic();
    EXPECT_TRUE(mixer_->isMusicPlaying());
    mixer_->stopMusic();
    EXPECT_FALSE(mixer_->isMusicPlaying());
}

TEST_F(AudioEngineTest, TheSoundDevicePlaysTheGameFilesByBareName) {
    const fs::path sounds = fs::path(TEST_ASSETS) / "sounds";
    if (!fs::is_directory(sounds)) GTEST_SKIP() << "no generated sounds in " << sounds;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Opening the device replaces the fixture's backend, so null_ is not used from here on.
    ASSERT_TRUE(audio().openSoundDevice()) << (logged_.empty() ? "" : logged_.front());
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&audio().backend());
    ASSERT_NE(mixer, nullptr);
    ResourcePaths::shared().setRoot(TEST_ASSETS);
    ResourcePaths::shared().setSearchPaths({"sounds"});

    int files = 0;
    for (const auto& entry : fs::directory_iterator(sounds)) {
        if (entry.path().extension() != ".mp3") continue;
        const std::string name = entry.path().filename().string();
        EXPECT_GE(mixer->channelOf(audio().playEffect(name)), 0) << name;
        audio().playMusic(name, true);
        EXPECT_TRUE(audio().isMusicPlaying()) << name;
        ++files;
    }
    // Without this check a folder with no mp3 files would pass, as the loop would test nothing.
    EXPECT_GT(files, 0);
    // The message is evaluated only when the check fails, and then there is a front line to show.
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(AudioEngineTest, WithoutASoundDeviceOneLineIsLoggedAndPlayGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio().openSoundDevice());
    // The variable outlives the test, so the dummy driver is put back at once for whatever opens a
    // device next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("no sound device"), std::string::npos) << logged_[0];
    // After the failure the engine runs on a null backend, and music requests still change the
    // playing state.
    auto* null = dynamic_cast<NullAudioBackend*>(&audio().backend());
    ASSERT_NE(null, nullptr);
    audio().playMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
}

} // namespace
} // namespace spoke
