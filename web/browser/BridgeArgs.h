#pragma once
#include <cstdarg>
#include <string>

namespace web {

// The arguments of a static void call as a JSON array, in the way the desktop host writes them:
// ints and longs as integers, floats in the fewest digits that read back as the same float,
// as plain decimals between 1e-3 and 1e7 ("320.0", "0.1"), booleans as true / false, strings quoted with everything outside printable
// ASCII escaped as \uXXXX (null stays null). `signature` is the JNI method signature, e.g.
// "(IJLjava/lang/String;)V", and `args` holds the values it names, as C passes them on. False,
// with `json` untouched, for a signature with a kind of argument the bridge never passes.
// `textOf` reads the UTF-8 text of a string object (null for a null string).
using StringText = const char* (*)(const void* string);
bool bridgeArgsJson(const std::string& signature, va_list args, StringText textOf, std::string& json);

// One float in the form bridgeArgsJson gives it.
std::string floatText(float value);

// One string as bridgeArgsJson quotes it: the text is UTF-8 (JNI's modified UTF-8 alike).
std::string quotedText(const char* text);

} // namespace web
