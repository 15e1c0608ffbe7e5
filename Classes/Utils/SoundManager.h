#pragma once
#include <string>
#include <unordered_map>

// Effects and background music, with the player's persisted on/off switches. While effects are
// switched off, starting, resuming and stopping by name are dropped; while music is switched
// off, starting and resuming it are dropped. Pausing, stopping all, preloads and volumes always
// go through.
class SoundManager {
  public:
    // The process-wide manager, made on first use with the switches read from the settings store.
    static SoundManager* getInstance();
    static void destroyInstance();
    virtual ~SoundManager();

    unsigned int playSound(const std::string& file);
    // Starts an effect and remembers its id as the file's latest; 0 when effects are off.
    unsigned int playSound(const std::string& file, bool loop);
    // Stops the latest effect started from the file.
    void stopSound(const std::string& file);
    // Stops the effect with that id and forgets it.
    void stopSound(int id);
    void pauseAllSound();
    void resumeAllSound();
    void stopAllSound();
    void preLoadSound(const std::string& file);
    void setSoundVolume(float volume);

    void preLoadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);

    void pauseAll();
    void resumeAll();
    void stopAll();

    bool isSoundEnable() const;
    bool isBackgroundMusicEnable() const;
    // Stores the switch at once; switching effects off stops every effect.
    void setSoundEnable(bool on);
    // Stores the switch at once. On: resumes paused music and answers whether music now plays;
    // off: pauses playing music and answers false.
    bool setBackgroundMusicEnable(bool on);
    void setVibrateEnable(bool on);
    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();
    // The game has no vibration: does nothing.
    void vibrate();

  private:
    SoundManager() = default;
    bool init();

    bool musicOff_ = false;
    bool soundOff_ = false;
    bool vibrateOff_ = false;
    // The latest start of each file played or preloaded; 0 when none is kept. Entries stay,
    // so a file once known is played again without an allocation.
    std::unordered_map<std::string, int> effects_;
    static SoundManager* s_instance;
};
