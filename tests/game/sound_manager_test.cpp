#include "Utils/SoundManager.h"

#include "audio/AudioEngine.h"
#include "audio/null/NullAudioBackend.h"
#include "utils_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using spoke::AudioEngine;
using spoke::NullAudioBackend;

const std::string kEnter = "SE_Enter.mp3";
const std::string kPistol = "SE_Pistol.mp3";
const std::string kTitleMusic = "BGM_Title.mp3";

// A fresh install with the recording audio backend; the manager is made on first use.
class SoundManagerTest : public utils::FreshStoreTest {
  protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        // A manager left over from earlier in the process would still hold switches read from
        // another store, so it goes before the test body makes its own.
        SoundManager::destroyInstance();
        auto backend = std::make_unique<NullAudioBackend>();
        // The pointer has to be taken before the move, which empties the unique_ptr; from then on
        // the engine owns the backend and audio_ only borrows it.
        audio_ = backend.get();
        AudioEngine::shared().setBackend(std::move(backend));
    }
    void TearDown() override {
        // The manager goes first, while the backend and the store it works with are still in
        // place. Replacing the backend ends the life of the recording one, so audio_ must not be
        // read after that.
        SoundManager::destroyInstance();
        AudioEngine::shared().setBackend(std::make_unique<NullAudioBackend>());
        FreshStoreTest::TearDown();
    }

    static SoundManager* sound() { return SoundManager::getInstance(); }
    // The app quits and starts again: the manager reads its switches anew.
    static void restart() {
        // Both steps are needed: a new manager reads the switches again, and the closed store
        // makes it read them from the file instead of from values still in memory.
        SoundManager::destroyInstance();
        reopenStore();
    }

    // The requests that reached the audio engine since the last call, as "op" or "op file".
    std::vector<std::string> requests() {
        std::vector<std::string> seen;
        for (const NullAudioBackend::Call& call : audio_->calls) {
            // Only the file name is kept, so the expected lists don't depend on the folder a sound
            // was found in. A call without a path gives an empty name and is listed as the op
            // alone, such as "stopAllEffects".
            const std::string file = std::filesystem::path(call.path).filename().string();
            seen.push_back(file.empty() ? call.op : call.op + " " + file);
        }
        audio_->calls.clear();
        return seen;
    }
    // The ids of the effects that were stopped one by one since the last call.
    std::vector<unsigned> stoppedIds() {
        std::vector<unsigned> ids;
        for (const NullAudioBackend::Call& call : audio_->calls)
            if (call.op == "stopEffect") ids.push_back(call.id);
        // Drops calls of every kind, not just the stops, so tests also call this to discard what
        // came before the step they check.
        audio_->calls.clear();
        return ids;
    }

    NullAudioBackend* audio_ = nullptr;
};

using Requests = std::vector<std::string>;
using Ids = std::vector<unsigned>;

TEST_F(SoundManagerTest, FirstLaunchHasEverythingOn) {
    EXPECT_TRUE(sound()->isSoundEnable());
    EXPECT_TRUE(sound()->isBackgroundMusicEnable());
    const unsigned id = sound()->playSound(kEnter);
    // A refused start returns 0, so any other id means that the effect was really started.
    EXPECT_NE(id, 0u);
    sound()->playBackgroundMusic(kTitleMusic);
    EXPECT_EQ(requests(), (Requests{"playEffect SE_Enter.mp3", "playMusic BGM_Title.mp3"}));
    EXPECT_TRUE(audio_->playingEffects().count(id));
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, EffectsAndMusicAreStartedWithTheirLoopFlags) {
    // Without a second argument an effect plays once and music loops; the second call of each kind
    // passes the opposite to show that the argument wins.
    sound()->playSound(kEnter);
    sound()->playSound(kPistol, true);
    sound()->playBackgroundMusic(kTitleMusic);
    sound()->playBackgroundMusic(kTitleMusic, false);
    // An ASSERT, because the lines below index the list and would run past its end if a call were
    // absent.
    ASSERT_EQ(audio_->calls.size(), 4u);
    EXPECT_FALSE(audio_->calls[0].loop);
    EXPECT_TRUE(audio_->calls[1].loop);
    EXPECT_TRUE(audio_->calls[2].loop);
    EXPECT_FALSE(audio_->calls[3].loop);
}

// A backend that keeps the pitch, pan and gain each effect arrives with.
class EffectToneBackend : public NullAudioBackend {
  public:
    struct Tone {
        float pitch, pan, gain;
    };
    std::vector<Tone> tones;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        tones.push_back({pitch, pan, gain});
        NullAudioBackend::playEffect(id, path, loop, pitch, pan, gain);
    }
};

TEST_F(SoundManagerTest, EffectsReachTheEngineAtTheirOwnPitchCentredAndAtFullGain) {
    auto backend = std::make_unique<EffectToneBackend>();
    EffectToneBackend* tones = backend.get();
    AudioEngine::shared().setBackend(std::move(backend));
    sound()->playSound(kEnter);
    sound()->playSound(kPistol, true);
    ASSERT_EQ(tones->tones.size(), 2u);
    for (const EffectToneBackend::Tone& tone : tones->tones) {
        EXPECT_EQ(tone.pitch, 1.0f);
        EXPECT_EQ(tone.pan, 0.0f);
        EXPECT_EQ(tone.gain, 1.0f);
    }
}

TEST_F(SoundManagerTest, SwitchesAreReadFromTheirUnprefixedKeys) {
    struct Case {
        const char* key;
        bool soundOn, musicOn;
    };
    // The stored flag means "off": true under "sound_state" makes isSoundEnable() false and leaves
    // music alone. The prefixed key in the last row must change neither switch.
    const Case cases[] = {
        {"sound_state", false, true},
        {"music_state", true, false},
        {"Kestrelwing_sound_state", true, true},
    };
    for (const Case& c : cases) {
        store().setBool(c.key, true);
        restart();
        EXPECT_EQ(sound()->isSoundEnable(), c.soundOn) << c.key;
        EXPECT_EQ(sound()->isBackgroundMusicEnable(), c.musicOn) << c.key;
        // Clears the flag again, so that the next row sees the effect of its own key alone.
        store().setBool(c.key, false);
        restart();
    }
}

// Each switch stores its "off" flag at once under its key and holds across a restart.
TEST_F(SoundManagerTest, SwitchedOffStaysOffAfterARestart) {
    struct Case {
        const char* key;
        std::function<void(bool)> set;
        std::function<bool()> isOn; // null for vibration, which has no query
    };
    const std::vector<Case> cases = {
        {"sound_state", [](bool on) { sound()->setSoundEnable(on); },
         [] { return sound()->isSoundEnable(); }},
        {"music_state", [](bool on) { sound()->setBackgroundMusicEnable(on); },
         [] { return sound()->isBackgroundMusicEnable(); }},
        {"vibrate_state", [](bool on) { sound()->setVibrateEnable(on); }, nullptr},
    };
    for (const Case& c : cases) {
        c.set(false);
        // The default passed to getBool is the opposite of the expected value, so the check passes
        // only if the flag was really written. The check after switching on does the same with a
        // default of true.
        EXPECT_TRUE(store().getBool(c.key, false)) << c.key;
        restart();
        EXPECT_TRUE(store().getBool(c.key, false)) << c.key;
        if (c.isOn) {
            EXPECT_FALSE(c.isOn()) << c.key;
        }
        c.set(true);
        EXPECT_FALSE(store().getBool(c.key, true)) << c.key;
        restart();
        if (c.isOn) {
            EXPECT_TRUE(c.isOn()) << c.key;
        }
    }
}

// The app is killed right after the player switched everything off; the next launch is silent.
TEST_F(SoundManagerTest, SwitchesOutliveAKilledProcess) {
    // The fast style forks the child from this very process, so it writes to the same store folder
    // that the parent reads afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Closed before the fork, so the child and the parent each open the file for themselves and
    // share no handle or loaded values.
    reopenStore();
    // _exit runs no destructors and no exit handlers, so the flags can be on disk only if each
    // setter wrote them at once.
    EXPECT_EXIT(
        {
            sound()->setSoundEnable(false);
            sound()->setBackgroundMusicEnable(false);
            sound()->setVibrateEnable(false);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // This is the parent's first use of the manager in this test, so its switches come from what
    // the child left in the store.
    EXPECT_FALSE(sound()->isSoundEnable());
    EXPECT_FALSE(sound()->isBackgroundMusicEnable());
    EXPECT_TRUE(store().getBool("vibrate_state", false));
}

TEST_F(SoundManagerTest, SwitchingEffectsOffStopsThemAndGatesTheirRequests) {
    const unsigned enter = sound()->playSound(kEnter);
    requests();
    sound()->setSoundEnable(false);
    EXPECT_EQ(requests(), (Requests{"stopAllEffects"}));
    EXPECT_TRUE(audio_->playingEffects().empty());

    // A start refused by the switch returns 0 and sends nothing to the engine.
    EXPECT_EQ(sound()->playSound(kEnter), 0u);
    EXPECT_EQ(sound()->playSound(kPistol, true), 0u);
    sound()->resumeAllSound();
    // Stopping by name is gated as well, even though the table still has an entry for this file.
    sound()->stopSound(kEnter);
    EXPECT_EQ(requests(), Requests{});

    // Pausing, stopping all and stopping by id still reach the audio engine.
    sound()->pauseAllSound();
    sound()->stopAllSound();
    sound()->stopSound(static_cast<int>(enter));
    EXPECT_EQ(requests(), (Requests{"pauseAllEffects", "stopAllEffects", "stopEffect"}));
}

TEST_F(SoundManagerTest, RequestsWhileEffectsAreOffLeaveTheEffectTableAsItWas) {
    const unsigned enter = sound()->playSound(kEnter);
    sound()->setSoundEnable(false);
    // The refused start must not put its 0 over the id stored for this file; otherwise the stop by
    // name further down would ask for the wrong effect.
    sound()->playSound(kEnter);
    sound()->setSoundEnable(true);
    stoppedIds();
    sound()->stopSound(kEnter);
    EXPECT_EQ(stoppedIds(), Ids{enter});
}

TEST_F(SoundManagerTest, StopByNameStopsTheLatestStartOfThatFileOnly) {
    const unsigned first = sound()->playSound(kEnter);
    const unsigned second = sound()->playSound(kEnter);
    const unsigned pistol = sound()->playSound(kPistol);
    // With equal ids the check below could not tell which of the two starts was stopped.
    ASSERT_NE(first, second);
    // The table keeps one id per file name, so the second start replaced the first, which can no
    // longer be reached by name.
    sound()->stopSound(kEnter);
    EXPECT_EQ(stoppedIds(), Ids{second});
    // Its entry is gone, so a second stop asks for nothing.
    sound()->stopSound(kEnter);
    EXPECT_EQ(stoppedIds(), Ids{});
    EXPECT_TRUE(audio_->playingEffects().count(pistol));
}

TEST_F(SoundManagerTest, StopByIdForgetsEveryEntryWithThatId) {
    const unsigned enter = sound()->playSound(kEnter);
    const unsigned pistol = sound()->playSound(kPistol);
    sound()->stopSound(static_cast<int>(enter));
    EXPECT_EQ(stoppedIds(), Ids{enter});
    // The stop by id took this file's entry away, so only the pistol's id shows up in the list
    // below.
    sound()->stopSound(kEnter);
    sound()->stopSound(kPistol);
    EXPECT_EQ(stoppedIds(), Ids{pistol});
    // An id that was never in the table still goes to the audio engine.
    sound()->stopSound(9999);
    EXPECT_EQ(stoppedIds(), Ids{9999});
}

TEST_F(SoundManagerTest, StopAllLeavesTheEffectTable) {
    const unsigned enter = sound()->playSound(kEnter);
    // Unlike a stop by id, this keeps the entry for the file, so a later stop by name still finds
    // the old id.
    sound()->stopAllSound();
    stoppedIds();
    // The stale id is asked to stop again, which the audio engine takes in its stride.
    sound()->stopSound(kEnter);
    EXPECT_EQ(stoppedIds(), Ids{enter});
}

TEST_F(SoundManagerTest, MusicOffGatesPlayAndResumeButNotPauseOrStop) {
    sound()->setBackgroundMusicEnable(false);
    requests();
    sound()->playBackgroundMusic(kTitleMusic);
    sound()->playBackgroundMusic(kTitleMusic, true);
    sound()->resumeBackgroundMusic();
    EXPECT_EQ(requests(), Requests{});
    sound()->pauseBackgroundMusic();
    sound()->stopBackgroundMusic();
    EXPECT_EQ(requests(), (Requests{"pauseMusic", "stopMusic"}));
}

TEST_F(SoundManagerTest, SwitchingMusicOffPausesOnlyPlayingMusic) {
    // In the checks here and in the next test, the result tells whether music is playing
    // afterwards, not whether the switch was accepted. Nothing is playing yet, so no pause is sent
    // either.
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    EXPECT_EQ(requests(), Requests{});

    sound()->setBackgroundMusicEnable(true);
    sound()->playBackgroundMusic(kTitleMusic);
    requests();
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    EXPECT_EQ(requests(), (Requests{"pauseMusic"}));
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, SwitchingMusicOnResumesPausedMusicButNotStoppedMusic) {
    sound()->playBackgroundMusic(kTitleMusic);
    sound()->setBackgroundMusicEnable(false);
    EXPECT_TRUE(sound()->setBackgroundMusicEnable(true));
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());

    sound()->stopBackgroundMusic();
    sound()->setBackgroundMusicEnable(false);
    requests();
    // The resume is still requested, but stopped music has nothing to resume, so the result is
    // false although the switch is now on.
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(true));
    EXPECT_EQ(requests(), (Requests{"resumeMusic"}));
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

// Going to the background and back brings back only what is switched on.
TEST_F(SoundManagerTest, GroupedOperationsInOrderAndGated) {
    struct Case {
        bool soundOn, musicOn;
        Requests onResume;
    };
    // Only the resume depends on the switches, so it alone has a column; the pause and the stop
    // are expected in full for each row.
    const Case cases[] = {
        {true, true, {"resumeAllEffects", "resumeMusic"}},
        {false, true, {"resumeMusic"}},
        {true, false, {"resumeAllEffects"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        sound()->setSoundEnable(c.soundOn);
        sound()->setBackgroundMusicEnable(c.musicOn);
        // Setting the switches can itself send requests such as "stopAllEffects" or "resumeMusic",
        // which are dropped here so they don't mix with the pause.
        requests();
        sound()->pauseAll();
        // The order is part of the check: pausing takes the music first, while resuming and
        // stopping take the effects first.
        EXPECT_EQ(requests(), (Requests{"pauseMusic", "pauseAllEffects"}));
        sound()->resumeAll();
        EXPECT_EQ(requests(), c.onResume) << c.soundOn << c.musicOn;
        sound()->stopAll();
        EXPECT_EQ(requests(), (Requests{"stopAllEffects", "stopMusic"}));
    }
}

TEST_F(SoundManagerTest, PreloadsAndVolumesAreNeverGated) {
    sound()->setSoundEnable(false);
    sound()->setBackgroundMusicEnable(false);
    requests();
    sound()->preLoadSound(kEnter);
    sound()->preLoadBackgroundMusic(kTitleMusic);
    sound()->setSoundVolume(0.25f);
    sound()->setBackgroundMusicVolume(0.5f);
    // The volume requests carry no path, so they are listed by their op alone.
    EXPECT_EQ(requests(), (Requests{"preloadEffect SE_Enter.mp3", "preloadMusic BGM_Title.mp3",
                                    "effectsVolume", "musicVolume"}));
}

TEST_F(SoundManagerTest, VibrateDoesNothingWhateverTheSwitch) {
    for (bool on : {true, false}) {
        sound()->setVibrateEnable(on);
        requests();
        sound()->vibrate();
        EXPECT_EQ(requests(), Requests{});
        // The default is again the wrong answer: with the switch on, getBool would return true if
        // nothing were stored, while the expected flag is false.
        EXPECT_EQ(store().getBool("vibrate_state", on), !on);
    }
}

} // namespace
