#pragma once
#include <cstdint>
#include <string>

// The game's own entries in the settings store, each under the product prefix
// ("Kestrelwing_<name>"). Values go to the store as they are; every write is flushed at once.
// An entry never written reads as the caller's default.
class PrivateUserDefault {
  public:
    // "Kestrelwing_" followed by the name.
    static std::string getKeyName(const std::string& name);
    // "Kestrelwing_" followed by the format (one %d) filled in with the index.
    static std::string getKeyName(const std::string& format, int index);

    // Typed reads and writes under an already composed key.
    static std::string getValue(const std::string& key, const std::string& fallback);
    static std::string getValue(const std::string& key, const char* fallback);
    static bool getValue(const std::string& key, bool fallback);
    // The store keeps 32 bits: the default's low 32 bits are passed on and the result is
    // sign-extended.
    static int64_t getValue(const std::string& key, int64_t fallback);
    static int getValue(const std::string& key, int fallback);
    static float getValue(const std::string& key, float fallback);
    // Stores the text up to its first NUL character.
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, const char* value);
    static void setValue(const std::string& key, bool value);
    // Stores the low 32 bits.
    static void setValue(const std::string& key, int64_t value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, float value);

    // Number of result screens shown so far; 0 at first.
    static int getPlayCount();
    static void setPlayCount(int count);
    // When the maker's app page was last opened, in seconds since 1970; 0 when never.
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int seconds);
    // The sound flag; true at first.
    static bool getSound();
    static void setSound(bool on);
    // Best distances (hundredths of a metre) of the normal mode, place 1 (best) to 3; 0 at first.
    static float getNormalBestScore(int place);
    static void setNormalBestScore(int place, float distance);
    // Best distances of the premium mode, place 1 to 3, in a table of their own; 0 at first.
    static float getPremiumBestScore(int place);
    static void setPremiumBestScore(int place, float distance);
};
