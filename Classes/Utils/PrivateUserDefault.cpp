/*
 * Reads and writes the game's saved values through the shared settings store. The named accessors
 * build a prefixed key and pass it to a getValue or setValue overload, and the type of the
 * fallback or value picks the store call, so a getter and its setter must agree on both key and
 * type. Each write ends in a flush.
 */
#include "Utils/PrivateUserDefault.h"

#include "storage/SettingsStore.h"

#include <cstdio>

using spoke::SettingsStore;

namespace {

const char* const kPrefix = "Kestrelwing";
const char* const kPlayCount = "playCount";
const char* const kLastViewDateMoreApps = "LastViewDateMoreApps";
const char* const kSound = "Sound";
const char* const kNormalBestScore = "BestScore_Point_%d";
const char* const kPremiumBestScore = "BestScore_Premium_Point_%d";

SettingsStore& store() {
    return SettingsStore::shared();
}

// Keeps the low 32 bits and reads them as signed, since 64-bit values share the store's int slot.
// 5 stays 5, but 3000000000 comes back as -1294967296.
int32_t low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xffffffffu));
}

} // namespace

std::string PrivateUserDefault::getKeyName(const std::string& name) {
    return std::string(kPrefix) + "_" + name;
}

std::string PrivateUserDefault::getKeyName(const std::string& format, int index) {
    // The first call only measures the text and the second writes it, so no fixed buffer limits
    // the key. Place 1 gives the prefix, an underscore and BestScore_Point_1. If formatting fails,
    // the raw format serves as the name.
    const int length = std::snprintf(nullptr, 0, format.c_str(), index);
    if (length < 0) return getKeyName(format);
    std::string name(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator.
    std::snprintf(name.data(), name.size() + 1, format.c_str(), index);
    return getKeyName(name);
}

std::string PrivateUserDefault::getValue(const std::string& key, const std::string& fallback) {
    return store().getString(key, fallback);
}

// Needed because a string literal would otherwise convert to bool in preference to std::string and
// pick the wrong overload.
std::string PrivateUserDefault::getValue(const std::string& key, const char* fallback) {
    return getValue(key, std::string(fallback));
}

bool PrivateUserDefault::getValue(const std::string& key, bool fallback) {
    return store().getBool(key, fallback);
}

int64_t PrivateUserDefault::getValue(const std::string& key, int64_t fallback) {
    // The fallback is narrowed as well, so one outside the 32-bit range does not come back
    // unchanged.
    return static_cast<int64_t>(store().getInt(key, low32(fallback)));
}

int PrivateUserDefault::getValue(const std::string& key, int fallback) {
    return store().getInt(key, fallback);
}

float PrivateUserDefault::getValue(const std::string& key, float fallback) {
    return store().getFloat(key, fallback);
}

void PrivateUserDefault::setValue(const std::string& key, const std::string& value) {
    // Text is kept as a C string would hold it: up to the first NUL.
    store().setString(key, std::string(value.c_str()));
    store().flush();
}

// Keeps a literal from being stored as a bool, as in the matching getValue.
void PrivateUserDefault::setValue(const std::string& key, const char* value) {
    setValue(key, std::string(value));
}

void PrivateUserDefault::setValue(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, int64_t value) {
    store().setInt(key, low32(value));
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void PrivateUserDefault::setValue(const std::string& key, float value) {
    store().setFloat(key, value);
    store().flush();
}

int PrivateUserDefault::getPlayCount() {
    return getValue(getKeyName(kPlayCount), 0);
}

void PrivateUserDefault::setPlayCount(int count) {
    setValue(getKeyName(kPlayCount), count);
}

int PrivateUserDefault::getLastViewDateMoreApps() {
    return getValue(getKeyName(kLastViewDateMoreApps), 0);
}

void PrivateUserDefault::setLastViewDateMoreApps(int seconds) {
    setValue(getKeyName(kLastViewDateMoreApps), seconds);
}

bool PrivateUserDefault::getSound() {
    return getValue(getKeyName(kSound), true);
}

void PrivateUserDefault::setSound(bool on) {
    setValue(getKeyName(kSound), on);
}

float PrivateUserDefault::getNormalBestScore(int place) {
    // The f suffix matters: a plain 0 would choose the int overload and read the score as the
    // wrong type.
    return getValue(getKeyName(kNormalBestScore, place), 0.0f);
}

void PrivateUserDefault::setNormalBestScore(int place, float distance) {
    setValue(getKeyName(kNormalBestScore, place), distance);
}

float PrivateUserDefault::getPremiumBestScore(int place) {
    return getValue(getKeyName(kPremiumBestScore, place), 0.0f);
}

void PrivateUserDefault::setPremiumBestScore(int place, float distance) {
    setValue(getKeyName(kPremiumBestScore, place), distance);
}
