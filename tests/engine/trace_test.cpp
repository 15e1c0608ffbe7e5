#include "base/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spoke {
namespace {

struct Quoted {
    const char* what;
    std::string text;
    std::string json;
};

// UTF-8 goes into the trace as it is; each byte that is not part of a valid sequence becomes
// U+FFFD, so a line is always valid JSON in valid UTF-8.
TEST(TraceQuoteTest, KeepsUtf8AndReplacesEveryByteThatIsNot) {
    const std::vector<Quoted> cases = {
        {"plain", "Kestrel", "\"Kestrel\""},
        {"escapes", "a\"b\\c\n\x01", "\"a\\\"b\\\\c\\n\\u0001\""},
        {"two bytes", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"three bytes", "\xe2\x82\xac 5", "\"\xe2\x82\xac 5\""},
        {"four bytes", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"highest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
        {"lone 0xff",
         "a\xff"
         "b",
         "\"a\\ufffdb\""},
        {"stray continuation", "\x80x", "\"\\ufffdx\""},
        {"overlong slash", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"overlong three bytes", "\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},
        {"surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"cut short at the end", "ok\xe2\x82", "\"ok\\ufffd\\ufffd\""},
        {"cut short by ASCII",
         "\xc3"
         "A",
         "\"\\ufffdA\""},
    };
    for (const Quoted& q : cases) {
        SCOPED_TRACE(q.what);
        EXPECT_EQ(trace::quote(q.text), q.json);
    }
}

} // namespace
} // namespace spoke
