/*
 * Checks the JSON text made from a bridge call's arguments, whole calls first and then the float
 * and string forms on their own. The json helper turns its variadic arguments into the va_list
 * that bridgeArgsJson reads, with textOfCString as the string reader. Expected texts are compared
 * exactly, down to digits and escapes.
 */
#include "browser/BridgeArgs.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace web {
namespace {

// The page's string objects are C strings here.
const char* textOfCString(const void* string) {
    return static_cast<const char*>(string);
}

bool json(std::string& out, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    const bool made = bridgeArgsJson(signature, args, textOfCString, out);
    va_end(args);
    return made;
}

TEST(BridgeArgsTest, EachKindOfArgumentAsTheDesktopHostWritesIt) {
    std::string out;
    ASSERT_TRUE(json(out, "(FF)V", 320.0f, 480.5f));
    EXPECT_EQ(out, "[320.0,480.5]");
    ASSERT_TRUE(json(out, "(JI)V", 27043LL, 1));
    EXPECT_EQ(out, "[27043,1]");
    ASSERT_TRUE(json(out, "(IJLjava/lang/String;)V", 2, -5LL, "m"));
    EXPECT_EQ(out, R"([2,-5,"m"])");
    ASSERT_TRUE(json(out, "(Ljava/lang/String;)V", static_cast<const char*>(nullptr)));
    EXPECT_EQ(out, "[null]");
    ASSERT_TRUE(json(out, "(Z)V", 1));
    EXPECT_EQ(out, "[true]");
    ASSERT_TRUE(json(out, "()V"));
    EXPECT_EQ(out, "[]");
}

TEST(BridgeArgsTest, AKindTheBridgeNeverPassesMakesNoCall) {
    std::string out = "untouched";
    EXPECT_FALSE(json(out, "(D)V", 1.0));
    EXPECT_FALSE(json(out, "(Ljava/lang/Object;)V", "x"));
    EXPECT_FALSE(json(out, "I)V", 1));
    // The array is built apart and assigned only on success, so refused calls leave the text
    // alone.
    EXPECT_EQ(out, "untouched");
}

// 208.137665f needs eight digits; with an exponent of 2 that leaves five decimals, 208.13766. 1e7f
// is past the plain range, so %g writes it.
TEST(BridgeArgsTest, FloatsInTheFewestDigitsThatReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},   {320.0f, "320.0"},        {0.1f, "0.1"},
        {-2.5f, "-2.5"}, {1.0f / 3, "0.33333334"}, {208.137665f, "208.13766"},
        {1e7f, "1e+07"}, {1e-4f, "0.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = floatText(c.value);
        EXPECT_EQ(std::stof(text), c.value);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(floatText(1.0f / 0.0f), "null");
}

// The last case lies above 0xffff, so it takes two escapes, a surrogate pair.
TEST(BridgeArgsTest, StringsQuotedWithEverythingOutsidePrintableAsciiEscaped) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"brimly_appinfo", R"("brimly_appinfo")"}, {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"a\nb\tc\r", R"("a\nb\tc\r")"},           {"\x01", R"("\u0001")"},
        {"caf\xc3\xa9", R"("caf\u00e9")"},         {"\xe2\x82\xac", R"("\u20ac")"},
        {"\xf0\x9f\x9a\xb2", R"("\ud83d\udeb2")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(quotedText(c.text), c.quoted);
    }
    EXPECT_EQ(quotedText(nullptr), "null");
}

} // namespace
} // namespace web
