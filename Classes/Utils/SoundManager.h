#pragma once
#include <string>
#include <unordered_map>

// Effects and background music, with the player's persisted on/off switches.
class SoundManager {
  public:
    static SoundManager* getInstance();
    static void destroyInstance();
    virtual ~SoundManager();

    unsigned int playSound(const std::string& file);
    unsigned int playSound(const std::string& file, bool loop);
    void stopSound(const std::string& file);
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
    void setSoundEnable(bool on);
    bool setBackgroundMusicEnable(bool on);
    void setVibrateEnable(bool on);
    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();
    void vibrate();

  private:
    SoundManager() = default;
    bool init();

    bool musicOff_ = false;
    bool soundOff_ = false;
    bool vibrateOff_ = false;
    std::unordered_multimap<std::string, int> effects_;
    static SoundManager* s_instance;
};
