#pragma once

namespace spoke {

// Target platforms by code. The desktop launcher stands in for the Android host, so the query
// answers Android there.
enum class Platform { Windows = 0, Linux = 1, Mac = 2, Android = 3, IPhone = 4, IPad = 5 };

// The platform the game runs on.
Platform targetPlatform();
// Lets a test or a launcher pretend to be another platform.
void setTargetPlatform(Platform platform);

} // namespace spoke
