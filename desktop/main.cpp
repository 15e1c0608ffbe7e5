/*
 * Hands the command line and spokeGameInit to the launcher, whose result is the exit code.
 */
#include "launcher/Launcher.h"
#include "runtime/Application.h"

int main(int argc, char** argv) {
    return launcher::launchFromCommandLine(argc, argv, spokeGameInit);
}
