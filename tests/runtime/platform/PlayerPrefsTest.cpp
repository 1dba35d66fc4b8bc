/*
 * Exercises the preference store through its public calls and through the SQLite file beneath
 * them. The usual path is to set values, call Save, then Relaunch, which drops the in-memory state
 * so that the next read has to come from disk. The fixture supplies a data directory and a
 * captured log, while the byte and SQL helpers put the file into states that the preference calls
 * would not produce. Cases that need a process to be killed or shut out of the disk run in a
 * forked child, and the parent judges them by the child's status and by what it then reads from
 * the store.
 */
#include "runtime/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <variant>

#include "runtime/core/Application.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/support/World.h"

namespace fs = std::filesystem;
using rt::PlayerPrefs;

namespace {

// What a fresh launch sees: the in-memory state is dropped and the store read again from disk.
void Relaunch(const fs::path& dir) {
    // The reset has to come first. It discards unsaved changes, whereas changing the directory
    // while changes are pending sends them to the old directory's store, as
    // UnsavedValuesFollowTheirDirectoryWhenItChanges expects.
    rt::Application::ResetForTests();
    rt::DataDirectory::Set(dir);
}

fs::path StoreFile(const fs::path& dir) { return dir / "prefs.sqlite"; }

// The parent folders are made first because ofstream creates a file but not its directory.
// Existing content is truncated, and the temporary stream closes at the end of its statement, so
// the bytes are written out before the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that needs the file to exist must also check for emptiness.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs raw SQL against the store, outside the preference code.
void RawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the test that called it. sqlite3_open creates a
    // missing file, though not a missing folder, so the caller makes the parent directory first
    // when it may be absent.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

using Stored = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so just one of the three branches runs and the value
// is stored under its own kind.
void Put(const std::string& key, const Stored& v) {
    if (auto* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) PlayerPrefs::SetString(key, *s);
}

// The fallbacks -7 and "default" match no value in kRoundTrips, so a getter that wrongly returns
// its default cannot pass for a stored value.
void ExpectStored(const std::string& key, const Stored& v) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    if (auto* i = std::get_if<int>(&v)) {
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), *i);
    }
    if (auto* f = std::get_if<float>(&v)) {
        float got = PlayerPrefs::GetFloat(key, -7);
        // NaN compares unequal even to itself, so it needs its own test. Other floats are compared
        // without tolerance, so 0.1f and the smallest denormal must come back exactly.
        EXPECT_TRUE(std::isnan(*f) ? std::isnan(got) : got == *f) << got;
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
    }
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    rt::testing::World world;
    // Members are initialised in declaration order, so world must stay above dir, which is read
    // from it.
    fs::path dir = world.dataDir();
};

struct RoundTrip {
    const char* key;
    Stored value;
};

// Keys must stay distinct, because the whole table is stored before the first value is checked.
// The explicit length 3 keeps the null inside "a\0b"; without it the string would end after "a".
const RoundTrip kRoundTrips[] = {
    {"int.zero", 0},
    {"int.max", std::numeric_limits<int>::max()},
    {"int.min", std::numeric_limits<int>::min()},
    {"float.fraction", 0.1f},
    {"float.negative", -123.456f},
    {"float.tiny", std::numeric_limits<float>::denorm_min()},
    {"float.inf", std::numeric_limits<float>::infinity()},
    {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    {"string.empty", std::string()},
    {"string.utf8", std::string("まぐろ 🍣 Ωmega")},
    {"string.nul", std::string("a\0b", 3)},
    {"string.long", std::string(100000, 'x')},
    // Keys are outside input: they must land verbatim, never as SQL.
    {"it's", 1},
    {"\"quoted\" key", 2},
    {"x'); DROP TABLE prefs; --", 3},
    {"'; DELETE FROM prefs WHERE '1'='1", std::string("still here")},
    {"", 4},
    {"ключ/with/slashes and spaces", 5.5f},
};

TEST_F(PlayerPrefsTest, EveryKindRoundTripsInMemoryAndAcrossALaunch) {
    // Storing the full table before reading any of it exposes a key that disturbs other rows: had
    // the DROP or DELETE key run as SQL, entries stored earlier would be missing.
    for (const auto& c : kRoundTrips) Put(c.key, c.value);
    for (const auto& c : kRoundTrips) ExpectStored(c.key, c.value);
    ASSERT_TRUE(PlayerPrefs::Save());

    Relaunch(dir);
    for (const auto& c : kRoundTrips) ExpectStored(c.key, c.value);
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherKindsReadAsTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("none", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetString("none", "fallback"), "fallback");

    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "7");
    // The first pass reads from memory and ends with a save and a relaunch, so the second reads
    // from disk. The second pass then saves with nothing changed, which must also succeed. The
    // string "7" must not be parsed into an int or a float in either pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after a launch");
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
        ASSERT_TRUE(PlayerPrefs::Save());
        Relaunch(dir);
    }
}

TEST_F(PlayerPrefsTest, SettingAnotherKindReplacesTheValue) {
    PlayerPrefs::SetInt("k", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The int is already on disk at this point, so the second save must replace a stored row of
    // another kind, not just a pending value.
    PlayerPrefs::SetString("k", "one");
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch(dir);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "one");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was never set must not make the following Save fail.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    // A key set again after DeleteAll is the only one that survives it.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // On disk c is still 3 and the clear is still pending. The save has to apply the clear before
    // this new value; the other way round, 30 would be wiped as well.
    PlayerPrefs::SetInt("c", 30);
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 30);
}

TEST_F(PlayerPrefsTest, UnsavedChangesDoNotReachTheDisk) {
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetInt("unsaved", 3);
    // Three sorts of unsaved change are now pending: an overwrite, a new key and a clear. After
    // the relaunch the store must still hold 1 for "saved", so none of them may have been written.
    PlayerPrefs::DeleteAll();
    Relaunch(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, ASavedValueSurvivesTheProcessBeingKilled) {
    // The parent never touches the store before the child is gone: what it reads came from disk.
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PlayerPrefs::SetInt("coins", 1234);
        PlayerPrefs::SetString("name", "tuna");
        bool first = PlayerPrefs::Save();
        PlayerPrefs::SetInt("coins", 1500);
        bool second = PlayerPrefs::Save();
        PlayerPrefs::SetInt("coins", 9999);  // never saved
        // _exit skips destructors and exit handlers, so the child neither tidies up nor runs the
        // rest of the test program. Status 3 means that a save reported failure; status 4 is
        // reached only if the kill did not end the process.
        if (!first || !second) ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    // The child saved 1234, then 1500, and set 9999 without saving, so the last completed save is
    // the one that must be found.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1500);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "tuna");
}

struct Damage {
    const char* name;
    // Receives the path of the store file, not its directory, and must create the parent folder
    // itself because the subdirectory may not exist yet.
    void (*make)(const fs::path& file);
    bool keptVerbatim;  // a readable database is switched to WAL before its table is read
};

// The length 16 counts the null that ends the header text, giving 16 + 4080 = 4096 bytes. The last
// entry is a valid database whose table has the wrong columns, so its bytes may change before it
// is set aside.
const Damage kDamages[] = {
    {"garbage bytes", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }, true},
    {"a database header over garbage",
     [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\xff')); }, true},
    {"a table of another shape",
     [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         RawSql(f, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, blob BLOB)");
     },
     false},
};

TEST_F(PlayerPrefsTest, ADamagedStoreIsSetAsideAndReplacedByAnEmptyOne) {
    for (const auto& d : kDamages) {
        SCOPED_TRACE(d.name);
        // A directory for each kind of damage means the file set aside is numbered 1 every time.
        fs::path sub = dir / d.name;
        rt::DataDirectory::Set(sub);
        d.make(StoreFile(sub));
        // The copy is taken before the first preference call, since that call opens the store and
        // moves the damaged file.
        std::string before = ReadBytes(StoreFile(sub));

        world.log().Clear();
        EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "prefs.sqlite.corrupt-1"));
        // The += operator joins text directly to the file name, where / would add a further path
        // component.
        std::string aside = ReadBytes(fs::path(StoreFile(sub)) += ".corrupt-1");
        EXPECT_FALSE(aside.empty());
        EXPECT_TRUE(!d.keptVerbatim || aside == before);

        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        Relaunch(sub);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    }
}

TEST_F(PlayerPrefsTest, ASecondDamageIsKeptBesideTheFirst) {
    WriteBytes(StoreFile(dir), "junk one");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    // The first HasKey left a fresh store in place of the junk. The reset lets go of it before the
    // file is overwritten with the second junk.
    rt::Application::ResetForTests();
    rt::DataDirectory::Set(dir);
    WriteBytes(StoreFile(dir), "junk two");
    // These side files belong to the replaced database and must not be paired with the new bytes.
    // fs::remove just returns false when a file is absent.
    for (const char* side : {"-wal", "-shm"}) fs::remove(fs::path(StoreFile(dir)) += side);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(ReadBytes(fs::path(StoreFile(dir)) += ".corrupt-1"), "junk one");
    EXPECT_EQ(ReadBytes(fs::path(StoreFile(dir)) += ".corrupt-2"), "junk two");
}

TEST_F(PlayerPrefsTest, RowsThatDoNotMatchTheirKindAreSkipped) {
    PlayerPrefs::SetInt("good", 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    rt::Application::ResetForTests();
    // Each row gives a key, a kind and a value, with 0 marking an int and 2 a string. The value
    // 99999999999 fits an SQLite integer but exceeds the int maximum of 2147483647, so it must be
    // refused rather than cut down.
    RawSql(StoreFile(dir),
           "INSERT INTO prefs VALUES ('bad-kind', 9, 1);"
           "INSERT INTO prefs VALUES ('int-as-text', 0, 'five');"
           "INSERT INTO prefs VALUES ('int-too-big', 0, 99999999999);"
           "INSERT INTO prefs VALUES ('string-as-blob', 2, x'00ff');");
    rt::DataDirectory::Set(dir);

    world.log().Clear();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 7);
    for (const char* key : {"bad-kind", "int-as-text", "int-too-big", "string-as-blob"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, key));
    }
    // Bad rows are dropped one at a time; they must not cause the whole store to be set aside,
    // which would lose "good" too.
    EXPECT_FALSE(fs::exists(fs::path(StoreFile(dir)) += ".corrupt-1"));
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheValuesForTheNextSave) {
    PlayerPrefs::SetInt("before", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Another writer holds the store.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the Save
    // below is refused until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    PlayerPrefs::SetInt("during", 2);
    PlayerPrefs::DeleteKey("before");
    world.log().Clear();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GE(world.log().Count(rt::LogLevel::Error), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);
    // A locked store is not a damaged one, so it must stay where it is.
    EXPECT_FALSE(fs::exists(fs::path(StoreFile(dir)) += ".corrupt-1"));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set or deleted again before this call, so the retry must still carry both the new
    // value and the deletion from the failed save.
    EXPECT_TRUE(PlayerPrefs::Save());
    Relaunch(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedKeepsValuesInMemoryUntilItCan) {
    // The data directory's place is taken by a file: nothing can be created there.
    fs::path blocked = dir / "blocked";
    WriteBytes(blocked, "a file");
    rt::DataDirectory::Set(blocked);
    world.log().Clear();
    PlayerPrefs::SetInt("kept", 8);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 8);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GE(world.log().Count(rt::LogLevel::Error), 1);
    // Said once; the retries after it are quiet.
    world.log().Clear();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    EXPECT_EQ(ReadBytes(blocked), "a file");

    // With the file gone the directory can be created, and the next Save must write the 8 held in
    // memory since the first attempt.
    fs::remove(blocked);
    EXPECT_TRUE(PlayerPrefs::Save());
    Relaunch(blocked);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 8);
}

// A disk that will not take writes, made in a child process: a data directory it may only
// read (as an unprivileged user), or a disk with no room (a file size limit of 0).
struct Unwritable {
    const char* what;
    // Both functions run in the child, and lift must work with whatever rights restrict left it.
    void (*restrict)(const fs::path& dir);
    void (*lift)(const fs::path& dir);
};

const Unwritable kUnwritable[] = {
    {"a read-only data directory",
     [](const fs::path& dir) {
         ::chmod(dir.c_str(), 0555);
         // Root is not held back by permission bits, so the child gives up root. The group goes
         // first, because after setuid the process may no longer change it. The parent has already
         // handed the directory to this user, which lets lift restore its mode.
         if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(20);
     },
     [](const fs::path& dir) { ::chmod(dir.c_str(), 0755); }},
    {"a full disk",
     [](const fs::path&) {
         ::signal(SIGXFSZ, SIG_IGN);
         // Only the soft limit drops to 0; the hard limit stays unlimited so that lift can raise
         // the soft one again. With SIGXFSZ ignored, a write past the limit returns an error
         // instead of killing the child.
         rlimit none{0, RLIM_INFINITY};
         if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(20);
     },
     [](const fs::path&) {
         rlimit all{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &all);
     }},
};

// The player's saved progress shows though it cannot be written, and what is earned meanwhile
// is saved by the retries once the disk takes writes again.
TEST_F(PlayerPrefsTest, AnUnwritableStoreShowsTheSavedValuesAndSavesOnceItCan) {
    for (const auto& c : kUnwritable) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt("coins", 180);
        PlayerPrefs::SetString("theme", "Sushi");
        ASSERT_TRUE(PlayerPrefs::Save());
        Relaunch(dir);  // closes the store, as an ended run leaves it
        // The unprivileged user must own what it will be allowed to write once the disk lets it.
        for (const auto& e : fs::recursive_directory_iterator(dir)) ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
        // The recursive iterator yields the contents but not the directory itself, which must also
        // change owner before files can be created in it.
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        // The Relaunch above has closed the store, so no open SQLite connection is carried across
        // the fork, which SQLite does not support.
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            c.restrict(dir);
            // Relaunching after the restriction makes the store open under it, as a launch on such
            // a disk would.
            Relaunch(dir);
            world.log().Clear();
            // Test failures recorded in the child would not reach the parent, so each check has
            // its own exit code: 10 to 16 name the failed step, and 20 means that the restriction
            // could not be set up.
            if (PlayerPrefs::GetInt("coins") != 180) ::_exit(10);
            if (PlayerPrefs::GetString("theme") != "Sushi") ::_exit(11);
            if (!world.log().Contains(rt::LogLevel::Error, "progress cannot be saved")) ::_exit(12);
            PlayerPrefs::SetInt("coins", 208);
            if (PlayerPrefs::Save()) ::_exit(13);
            if (PlayerPrefs::GetInt("coins") != 208) ::_exit(14);
            world.log().Clear();
            world.Step(130);  // still unwritable: retried quietly
            if (world.log().Count(rt::LogLevel::Error) != 0) ::_exit(15);
            c.lift(dir);
            // No Save is called after the lift, so stepping the world must drive the retry that
            // writes 208.
            world.Step(130);
            if (!world.log().Contains(rt::LogLevel::Info, "can be written again")) ::_exit(16);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(dir.c_str(), 0700);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        Relaunch(dir);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 208) << "earned while the disk refused writes";
        EXPECT_FALSE(fs::exists(fs::path(StoreFile(dir)) += ".corrupt-1")) << "an unwritable store is not damaged";
        // Clears the 208 from disk so that the next pass starts from an empty store.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
        Relaunch(dir);
    }
}

TEST_F(PlayerPrefsTest, EachDataDirectoryHasItsOwnStore) {
    fs::path a = dir / "a", b = dir / "b";
    rt::DataDirectory::Set(a);
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    rt::DataDirectory::Set(b);
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    rt::DataDirectory::Set(a);
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
    EXPECT_TRUE(fs::exists(StoreFile(a)));
    EXPECT_TRUE(fs::exists(StoreFile(b)));
}

TEST_F(PlayerPrefsTest, UnsavedValuesFollowTheirDirectoryWhenItChanges) {
    fs::path a = dir / "a", b = dir / "b";
    rt::DataDirectory::Set(a);
    PlayerPrefs::SetInt("pending", 5);
    // No Save is called: the change of directory alone must get the pending 5 into the store of a.
    // The later Relaunch drops memory, so the value read there comes from disk.
    rt::DataDirectory::Set(b);
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
    Relaunch(a);
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 5);
}

TEST_F(PlayerPrefsTest, TheStoreIsInWriteAheadMode) {
    PlayerPrefs::SetInt("k", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Write-ahead mode is recorded in the database file itself, so a separate connection can see
    // it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
