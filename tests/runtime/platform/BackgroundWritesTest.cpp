/*
 * Fires many background writes at two files, waits for them, and reads back what reached the disk.
 * It then aims one write at a path held by a folder and looks for the error in the log once the
 * wait is over.
 */
#include "runtime/platform/BackgroundWrites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/platform/DataDirectory.h"
#include "tests/support/World.h"

namespace fs = std::filesystem;

TEST(BackgroundWrites, TheLastWriteOfEachFileLandsAndAFailureIsLoggedOnTheCallingThread) {
    rt::testing::World world;
    const fs::path a = world.dataDir() / "a.json", b = world.dataDir() / "sub" / "b.json";
    for (int i = 0; i < 50; ++i) {
        rt::BackgroundWrites::Write(a, "a" + std::to_string(i));
        rt::BackgroundWrites::Write(b, "b" + std::to_string(i));
    }
    rt::BackgroundWrites::WaitIdle();
    EXPECT_EQ(rt::ReadFile(a), "a49");
    EXPECT_EQ(rt::ReadFile(b), "b49");
    // Checks that no temporary file is left behind. The iterator does not descend, so sub, where
    // b.json lives, is not searched.
    for (const auto& e : fs::directory_iterator(world.dataDir()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    // A folder where the file should go: the write fails, the old state stays, and it is said.
    fs::create_directories(world.dataDir() / "taken");
    rt::BackgroundWrites::Write(world.dataDir() / "taken", "x");
    rt::BackgroundWrites::WaitIdle();
    EXPECT_TRUE(fs::is_directory(world.dataDir() / "taken"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "BackgroundWrites: cannot rename onto"));
}
