/*
 * Sets the shared settings store's folder and its saved handler, which calls persist on the page's
 * unicycleHost and does nothing without one.
 */
#include "browser/PageStorage.h"

#include "storage/SettingsStore.h"

#include <emscripten.h>

namespace web {
namespace {

constexpr const char* kDataFolder = "/data";

EM_JS(void, persistDataFolder, (), {
    if (globalThis.unicycleHost) globalThis.unicycleHost.persist();
});

} // namespace

void keepSettingsOnPage() {
    spoke::SettingsStore& store = spoke::SettingsStore::shared();
    store.setDataFolder(kDataFolder);
    store.setSavedHandler(persistDataFolder);
}

} // namespace web
