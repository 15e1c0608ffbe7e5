/*
 * Hands startPage the command line and spokeGameInit, and returns its status.
 */
#include "browser/PageLauncher.h"
#include "runtime/Application.h"

int main(int argc, char** argv) {
    return web::startPage(argc, argv, spokeGameInit);
}
