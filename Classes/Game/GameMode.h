#pragma once

// Which best-distance table a run uses.
enum class GameMode { Normal = 0, Premium = 1 };
