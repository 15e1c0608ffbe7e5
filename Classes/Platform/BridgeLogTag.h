#pragma once

// The Android log tag of the bridge's own lines.
inline constexpr const char* kBridgeLogTag = "NativeInterface";
