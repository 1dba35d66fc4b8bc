/*
 * Runs the built game as a child process to check that a recording reproduces the run it was made
 * from. The main comparison is between two state-hash logs as whole strings, so the recorded run
 * and its replay must log at the same interval. The fixture keeps recordings, logs and data in one
 * fresh folder. Further tests cover the stored settings a recording carries and the exit code and
 * message for files that cannot be played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/GameProcess.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::RunGame;

class RecordReplay : public ::testing::Test {
protected:
    // Replays `recording` headless; its state-hash log.
    std::string Replay(const fs::path& recording, const std::string& name, int* code = nullptr) {
        const fs::path hashes = dir / (name + ".hashes"), log = dir / (name + ".log");
        const int c = RunGame({"--replay", recording.string(), "--state-hash-log", hashes.string(), "--state-hash-every", "10"}, log);
        // A caller that passes `code` judges the exit code itself, as the tests of bad files do;
        // otherwise anything but 0 fails the test, with the game's log as the message.
        if (code) *code = c;
        else EXPECT_EQ(c, 0) << ReadAll(log);
        output = ReadAll(log);
        return ReadAll(hashes);
    }
    rt::testing::World world;  // only for its fresh folder
    // Members are initialised in declaration order, so `world` has to stay above `dir`.
    fs::path dir = world.dataDir();
    std::string output;
};

// The bot's game from a fresh data directory (the download, the counter, an order and the
// nigiri kitchen) is recorded, then played back from the file alone.
TEST_F(RecordReplay, ARecordedBotGamePlaysBackFrameForFrame) {
    fs::create_directories(dir / "data");
    const fs::path recording = dir / "game.rec";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seed", "11", "--frames", "2400", "--data-dir", (dir / "data").string(),
                       "--record", recording.string(), "--state-hash-log", (dir / "played.hashes").string(),
                       "--state-hash-every", "10"},
                      dir / "played.log"),
              0)
        << ReadAll(dir / "played.log");
    const std::string played = ReadAll(dir / "played.hashes");
    const std::string text = ReadAll(recording);
    // One line every 10 frames makes 240 for 2400. This check stops the test early, since two
    // empty logs would also compare equal.
    ASSERT_EQ(std::count(played.begin(), played.end(), '\n'), 240) << played;
    EXPECT_NE(text.find("\nseed 11\n"), std::string::npos);
    EXPECT_NE(text.find("\noption autoplay=\n"), std::string::npos);
    EXPECT_EQ(text.find("data-dir"), std::string::npos) << "where a run keeps its data is the replay's own business";
    EXPECT_TRUE(text.ends_with("\nend\n"));
    // Fatal because the edit further down needs this line: erasing at npos would throw.
    ASSERT_NE(text.find("\nd 0 "), std::string::npos) << "the bot's taps are in the file";

    EXPECT_EQ(Replay(recording, "replayed"), played);
    EXPECT_NE(output.find("--replay: 2400 frames"), std::string::npos) << output;

    // The file's taps drive the replay, not the bot running in it: without the first tap the
    // game goes another way.
    std::string edited = text;
    const size_t tap = edited.find("\nd 0 ");
    // Removes from the newline before the tap up to the newline that ends it, so "frame\nd 0 5
    // 5\nframe" becomes "frame\nframe" and the other lines stay whole. Searching from tap + 1
    // steps over the leading newline.
    edited.erase(tap, edited.find('\n', tap + 1) - tap);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the replay opens it.
    std::ofstream(dir / "edited.rec", std::ios::binary) << edited;
    EXPECT_NE(Replay(dir / "edited.rec", "edited"), played);
}

// A player's stored coins travel in the file: the replay starts from them, not from nothing.
TEST_F(RecordReplay, TheStoredSettingsAtTheStartTravelInTheRecording) {
    const fs::path shop = dir / "shop", player = dir / "player";
    fs::create_directories(shop);
    fs::create_directories(player);
    // This run is only there to leave a settings file with 777 coins in the shop folder.
    ASSERT_EQ(RunGame({"--headless", "--shop", "--coins", "777", "--frames", "300", "--seed", "1", "--data-dir", shop.string()},
                      dir / "shop.log"),
              0)
        << ReadAll(dir / "shop.log");
    // Only the settings file moves to the player's folder, so the coins in the next run can come
    // from nothing else left by the first.
    fs::copy_file(shop / "prefs.sqlite", player / "prefs.sqlite");
    const fs::path recording = dir / "player.rec";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--stand-in-kitchens", "--seed", "3", "--frames", "900", "--data-dir",
                       player.string(), "--record", recording.string(), "--state-hash-log", (dir / "played.hashes").string(),
                       "--state-hash-every", "10"},
                      dir / "played.log"),
              0)
        << ReadAll(dir / "played.log");
    const std::string played = ReadAll(dir / "played.hashes");
    // Shows that the recorded run really started from the stored coins; without it, matching logs
    // would say nothing about the settings.
    ASSERT_NE(played.find(" coins 777 "), std::string::npos) << played.substr(0, 300);
    EXPECT_EQ(ReadAll(recording).find("\nprefs -\n"), std::string::npos);

    EXPECT_EQ(Replay(recording, "replayed"), played);
    // A folder given is played as it stands: the recorded settings are never written over a player's.
    const fs::path hashes = dir / "given.hashes";
    // Spelled out here because Replay passes no data folder. The folder named is not created
    // beforehand, and the run must still end with 0.
    const int code = RunGame({"--replay", recording.string(), "--data-dir", (dir / "empty").string(), "--state-hash-log", hashes.string(),
                    "--state-hash-every", "10"},
                   dir / "given.log");
    EXPECT_EQ(code, 0) << ReadAll(dir / "given.log");
    EXPECT_NE(ReadAll(dir / "given.log").find("is used as it is"), std::string::npos);
    EXPECT_EQ(ReadAll(hashes).find(" coins 777 "), std::string::npos) << "an empty folder starts with no coins";
}

// Each case writes a recording that must be refused with exit code 2 and a message naming the
// cause. The cases share one file name, as opening the stream truncates the previous text.
TEST_F(RecordReplay, AFileThatCannotBePlayedEndsTheRunWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The bad event is the sixth line of its text, after the version, seed, screen, prefs and
    // frame lines, and has an x where a number belongs; the message has to point to that line.
    const Case cases[] = {
        {"an input script", "{\"events\": []}", "not an input recording"},
        {"a later version", "input-recording 9\n", "version '9' cannot be played"},
        {"a bad event", "input-recording 1\nseed 1\nscreen 64 64\nprefs -\nframe\nd 0 x 1\n", "line 6"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "bad.rec", std::ios::binary) << c.text;
        int code = 0;
        Replay(dir / "bad.rec", "bad", &code);
        EXPECT_EQ(code, 2) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.what << "\n" << output;
    }
    // No test step writes missing.rec, so this covers a file that cannot be opened, as opposed to
    // one with bad contents.
    int code = 0;
    Replay(dir / "missing.rec", "missing", &code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find("cannot be read"), std::string::npos) << output;
    EXPECT_EQ(RunGame({"--headless", "--replay", (dir / "bad.rec").string(), "--record", (dir / "x.rec").string()}, dir / "both.log"), 2);
}

}  // namespace
}  // namespace sushi
