/*
 * Checks where the data directory lies, which relative names may be joined to it, and that
 * WriteFileAtomic replaces a file completely or leaves it as it was. The join cases run from a
 * table and the accepted paths are resolved again for comparison. The write tests provoke failures
 * through the temporary file or the directory's permissions, then read the old content back.
 */
#include "runtime/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/World.h"

namespace fs = std::filesystem;

namespace {

struct JoinCase {
    const char* name;
    bool accepted;
};

// A name is refused even when its ".." would end at the directory itself, as in "a/..".
// Backslashes count as separators here, and a control character or an empty name is refused as
// well.
const JoinCase kJoins[] = {
    {"collection/collection_3.png", true},
    {"prefs.sqlite", true},
    {"./cache/a.zip", true},
    {"..x/file", true},  // only a whole ".." part leaves
    {"../x", false},
    {"/etc/passwd", false},
    {"a/../../b", false},
    {"a/..", false},
    {"..", false},
    {"", false},
    {"a\\..\\..\\b", false},
    {"bad\nname", false},
};

TEST(DataDirectory, JoinKeepsNamesInsideTheDirectory) {
    rt::testing::World world;
    for (const auto& c : kJoins) {
        SCOPED_TRACE(c.name);
        auto joined = rt::DataDirectory::Join(c.name);
        ASSERT_EQ(joined.has_value(), c.accepted);
        if (!c.accepted) continue;
        // weakly_canonical also accepts paths that do not exist yet. Both sides are resolved, so a
        // symlink above the data directory does not distort the comparison.
        fs::path inside = fs::weakly_canonical(*joined);
        fs::path root = fs::weakly_canonical(world.dataDir());
        auto rel = inside.lexically_relative(root);
        EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << inside;
    }
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "/etc/passwd"));
}

TEST(DataDirectory, DefaultFollowsXdgDataHome) {
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Kept apart from the value, because a variable that is set but empty must be restored
    // differently from one that was unset.
    bool had = std::getenv("XDG_DATA_HOME") != nullptr;
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(rt::DataDirectory::Default(), fs::path("/srv/data/sushi-lane"));
    ::unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME"); home && *home) {
        EXPECT_EQ(rt::DataDirectory::Default(), fs::path(home) / ".local/share/sushi-lane");
    }
    if (had) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An empty directory also returns true, so callers read the file itself as well.
bool OnlyFileIn(const fs::path& dir, const fs::path& file) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != file) return false;
    return true;
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporary) {
    rt::testing::World world;
    fs::path file = world.dataDir() / "sub" / "save.json";
    // The test does not create "sub", so the write has to.
    ASSERT_TRUE(rt::WriteFileAtomic(file, "first"));
    // The explicit length of 15 keeps the part after the NUL; without it the string would end
    // after "second".
    ASSERT_TRUE(rt::WriteFileAtomic(file, std::string("second\0with nul", 15)));
    EXPECT_EQ(Read(file), std::string("second\0with nul", 15));
    EXPECT_TRUE(OnlyFileIn(file.parent_path(), file));
}

// The write can fail in a few ways; the old file must survive each and no temporary stay behind.
TEST(WriteFileAtomic, AFailedWriteKeepsTheOldFile) {
    rt::testing::World world;
    fs::path dir = world.dataDir() / "w";
    fs::path file = dir / "save.json";
    ASSERT_TRUE(rt::WriteFileAtomic(file, "old"));
    fs::path tmp = file;
    // Must match the temporary name that WriteFileAtomic uses, since the cases below block exactly
    // that path. Under another name the writes would succeed and the test would fail.
    tmp += ".tmp" + std::to_string(::getpid());

    if (fs::exists("/dev/full")) {
        SCOPED_TRACE("the disk is full");
        // /dev/full can be opened, but writing to it fails as on a full disk, so the failure comes
        // after the temporary was opened.
        fs::create_symlink("/dev/full", tmp);
        EXPECT_FALSE(rt::WriteFileAtomic(file, std::string(1 << 16, 'n')));
        EXPECT_EQ(Read(file), "old");
        // symlink_status looks at the link itself and not at its target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        EXPECT_TRUE(OnlyFileIn(dir, file));
    }
    {
        SCOPED_TRACE("the temporary cannot be created");
        fs::create_directory(tmp);
        EXPECT_FALSE(rt::WriteFileAtomic(file, "new"));
        EXPECT_EQ(Read(file), "old");
        fs::remove(tmp);
    }
}

TEST(WriteFileAtomic, AReadOnlyDirectoryKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    rt::testing::World world;
    fs::path dir = world.dataDir() / "w";
    fs::path file = dir / "save.json";
    ASSERT_TRUE(rt::WriteFileAtomic(file, "old"));
    {
        // Without write permission no entry can be created or renamed here, while existing files
        // stay readable.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        bool wrote = rt::WriteFileAtomic(file, "new");
        // Restored before the checks, so the directory can be cleaned up whatever they find.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_FALSE(wrote);
        EXPECT_EQ(Read(file), "old");
        EXPECT_TRUE(OnlyFileIn(dir, file));
    }
}

}  // namespace
