#pragma once
#include <jni.h>

namespace web {

// A Java VM of the page's own: enough of JNI for the game's bridge. Classes and static methods
// are found by name and signature, and a static void call goes to the JavaScript host on the
// page (unicycleHost.call) with its arguments as a JSON array, as the desktop host reports
// them. Only the host activity's class is known; every other class is missing, as on a phone
// without it. Nothing here throws: exceptions never become pending.
JavaVM* pageJavaVM();

} // namespace web
