// The scene files' JSON reader gives the document nlohmann's own parser gives, and tells a text
// that is not JSON from one with a number out of reach.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/scenefile/JsonRead.h"

using rt::scenefile::JsonFault;

TEST(JsonRead, GivesTheSameDocumentAsNlohmann) {
    const char* texts[] = {
        R"({"name": "Row", "children": [{"name": "A", "transform": {"position": [1, -2, 3.5]}}]})",
        R"({"a": 1, "a": 2})",  // a repeated key keeps its last value
        R"([0, 18446744073709551615, -9223372036854775808, 1e-300, 2.5e10, true, false, null])",
        R"({"text": "caf\u00e9 \ud83c\udf63 \"q\" \\ \n", "empty": {}, "none": []})",
        R"("just a string")",
        R"(  7  )",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json ours;
        std::string why;
        ASSERT_EQ(rt::scenefile::ReadJson(text, ours, why), JsonFault::None) << why;
        const nlohmann::json theirs = nlohmann::json::parse(text);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.dump(), theirs.dump());  // same number kinds, same key order
    }
}

TEST(JsonRead, RefusesWhatIsNotADocument) {
    struct Case {
        const char* text;
        JsonFault fault;
    };
    const Case cases[] = {
        {"", JsonFault::Malformed},
        {R"({"children": [)", JsonFault::Malformed},
        {R"({"a": 1,})", JsonFault::Malformed},
        {"{\"a\": \"\xff\"}", JsonFault::Malformed},  // not UTF-8
        {R"({"a": 1} trailing)", JsonFault::Malformed},
        {R"([8E888])", JsonFault::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json out;
        std::string why;
        EXPECT_EQ(rt::scenefile::ReadJson(c.text, out, why), c.fault);
        EXPECT_FALSE(why.empty());
    }
}
