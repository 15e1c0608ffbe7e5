#pragma once

namespace launcher {

// Keeps the GL driver that the window's renderer loaded in memory until the process exits. Mesa
// unloads its DRI driver when the display closes; what the driver holds for the life of the
// process then reads, at the leak check on exit, as a leak of an unknown module that no
// suppression can name. Kept loaded, the driver is named (scripts/lsan.supp) like every other
// library the game loads.
void keepGraphicsDriverLoaded();

} // namespace launcher
