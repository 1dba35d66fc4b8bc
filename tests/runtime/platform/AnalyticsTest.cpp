/*
 * Sends custom events and checks both outputs, the JSON lines in the data directory and the
 * listeners called in process. Each test has its own World, whose directory holds the log and
 * whose captured messages show the warnings and errors. The cases cover plain events, a removed
 * listener, malformed input and a log that cannot be written.
 */
#include "runtime/platform/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/Time.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/support/World.h"

using nlohmann::json;
using rt::Analytics;

namespace {

// A file that cannot be opened gives an empty vector, and the newline ending the last line adds no
// extra entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Analytics, EachEventIsOneJsonLine) {
    rt::testing::World world;
    world.Step(3);
    Analytics::CustomEvent("round_end", {{"score", 120}, {"stage", "maki"}, {"combo", json::array({1, 2})}});
    Analytics::CustomEvent("quit");

    auto lines = Lines(world.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    json first = json::parse(lines[0]);
    EXPECT_EQ(first["event"], "round_end");
    // No step runs after the events, so the clock still shows the time stamped on them.
    EXPECT_FLOAT_EQ(first["time"].get<float>(), rt::Time::unscaledTime());
    EXPECT_EQ(first["score"], 120);
    EXPECT_EQ(first["stage"], "maki");
    EXPECT_EQ(first["combo"], json::array({1, 2}));
    EXPECT_EQ(json::parse(lines[1]), (json{{"event", "quit"}, {"time", rt::Time::unscaledTime()}}));
}

TEST(Analytics, ListenersSeeWhatIsWritten) {
    rt::testing::World world;
    std::vector<json> seen;
    int id = Analytics::AddListener([&](const json& e) { seen.push_back(e); });
    Analytics::CustomEvent("a", {{"n", 1}});
    Analytics::RemoveListener(id);
    // This event reaches the log but no longer the removed listener, so the log's first line is
    // still the one to compare.
    Analytics::CustomEvent("b");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], json::parse(Lines(world.dataDir() / "analytics.jsonl").at(0)));
}

TEST(Analytics, BadInputNeverBreaksTheLog) {
    rt::testing::World world;
    std::vector<json> seen;
    Analytics::AddListener([&](const json& e) { seen.push_back(e); });
    // Not UTF-8, a field that would overwrite the name, and no name at all.
    Analytics::CustomEvent("name", {{"player", std::string("caf\xe9")}, {"event", "forged"}, {"newline", "a\nb"}});
    Analytics::CustomEvent("");

    auto lines = Lines(world.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    json e = json::parse(lines[0]);
    EXPECT_EQ(e["event"], "name");
    EXPECT_EQ(e["newline"], "a\nb");
    EXPECT_EQ(e["player"], "caf\xef\xbf\xbd");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "'event'"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "without a name"));
}

TEST(Analytics, AFailingWriteIsLoggedAndListenersStillHearIt) {
    rt::testing::World world;
    // The log's name is taken by a directory.
    std::filesystem::create_directories(world.dataDir() / "analytics.jsonl");
    int heard = 0;
    Analytics::AddListener([&](const json&) { ++heard; });
    // The log cannot be opened as a file now, yet the listener must still be called once.
    Analytics::CustomEvent("lost");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "analytics.jsonl"));
}

}  // namespace
