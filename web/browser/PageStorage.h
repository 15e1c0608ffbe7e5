#pragma once

namespace web {

// The settings store lives in /data, which the page keeps in the browser's IndexedDB: every
// write the store commits, and every flush, has the page copy the folder there (page/host.js
// also does so when the page is hidden or closed), so a reload finds the settings again.
void keepSettingsOnPage();

} // namespace web
