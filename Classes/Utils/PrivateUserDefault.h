#pragma once
#include <cstdint>
#include <string>

// The game's own entries in the settings store, each under the product prefix
// ("Kestrelwing_<name>"). Every write is flushed at once.
class PrivateUserDefault {
  public:
    static std::string getKeyName(const std::string& name);
    static std::string getKeyName(const std::string& format, int index);

    static std::string getValue(const std::string& key, const std::string& fallback);
    static bool getValue(const std::string& key, bool fallback);
    static int64_t getValue(const std::string& key, int64_t fallback);
    static int getValue(const std::string& key, int fallback);
    static float getValue(const std::string& key, float fallback);
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, bool value);
    static void setValue(const std::string& key, int64_t value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, float value);

    static int getPlayCount();
    static void setPlayCount(int count);
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int seconds);
    static bool getSound();
    static void setSound(bool on);
    static float getNormalBestScore(int place);
    static void setNormalBestScore(int place, float distance);
    static float getPremiumBestScore(int place);
    static void setPremiumBestScore(int place, float distance);
};
