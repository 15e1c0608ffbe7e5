#pragma once

// Which screen is showing, as told to the host activity.
enum class GameSceneCode { Play = 0, Title = 1, Result = 2, Help = 3, Pause = 4 };
