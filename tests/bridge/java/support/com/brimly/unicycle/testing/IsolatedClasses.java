package com.brimly.unicycle.testing;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;

// Loads a class from a folder through a loader of its own, the way an Android app's classes are
// loaded: the system class loader, and so FindClass on a newly attached thread, cannot see them.
public final class IsolatedClasses {
    private IsolatedClasses() {}

    public static Class<?> load(String folder, String className) throws Exception {
        URL[] path = {Paths.get(folder).toUri().toURL()};
        return Class.forName(className, true, new URLClassLoader(path, null));
    }
}
