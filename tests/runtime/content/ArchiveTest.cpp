/*
 * Opens small zips through Archive, from memory and from a file, and checks listing, lookup, plain
 * reads, reads that finish on a later frame and reads prepared by a worker. Opening looks at the
 * zip's directory, while an entry's data is judged when it is read, so a zip with one bad entry
 * still opens. Asynchronous requests finish only when World::Step runs a frame. Failures show up
 * twice, as an empty result and as a message in the world's log, and the tests look at both.
 */
#include <gtest/gtest.h>

#include "runtime/content/Archive.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/World.h"

using rt::Archive;

namespace {
// The entries are deliberately out of alphabetical order, so a sorted listing cannot come from the
// order in which they were written. Counter.json has to stay first, because the tests that flip
// byte 45 aim at its data.
std::string SampleZip() {
    return MakeZip({{"Counter.json", R"({"name":"Counter","children":[]})"},
                    {"meshes/plate.glb", std::string(300, 'p')},
                    {"meshes/lane.glb", std::string(200, 'l')},
                    {"master.json", "{}"}});
}
}  // namespace

TEST(Archive, ListsFindsAndReadsEntries) {
    rt::testing::World world;
    auto a = Archive::OpenMemory(SampleZip(), "counter_scene");
    ASSERT_TRUE(a);
    // The order is by character code: the capital C comes before the small m, and "master" before
    // "meshes".
    EXPECT_EQ(a->Entries(), (std::vector<std::string>{"Counter.json", "master.json", "meshes/lane.glb", "meshes/plate.glb"}));
    EXPECT_EQ(a->FindEntry("plate").value_or(""), "meshes/plate.glb");
    EXPECT_EQ(a->FindEntry("meshes/lane.glb").value_or(""), "meshes/lane.glb");
    EXPECT_FALSE(a->FindEntry("nothing"));
    // A name that matches nothing is an ordinary answer and logs no error. This has to stand
    // before the missing read further down, which does leave a warning.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    EXPECT_EQ(a->SceneEntry("Counter").value_or(""), "Counter.json");
    // Scene names are the .json entries without their extension, so master counts as one although
    // it holds only an empty object.
    EXPECT_EQ(a->SceneNames(), (std::vector<std::string>{"Counter", "master"}));
    EXPECT_EQ(a->Read("meshes/plate.glb").value_or(""), std::string(300, 'p'));
    EXPECT_FALSE(a->Read("missing.glb"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "no entry 'missing.glb'"));
}

TEST(Archive, ALookupByStemThatMatchesTwoEntriesFindsNeither) {
    rt::testing::World world;
    auto a = Archive::OpenMemory(MakeZip({{"master.json", "{}"}, {"master.sqlite", "SQLite format 3"},
                                          {"textures/plate.png", "t"}, {"meshes/plate.glb", "m"}}),
                                 "data");
    ASSERT_TRUE(a);
    // The two stems clash in different ways: "master" within one folder by extension, "plate"
    // across two folders. Neither may quietly resolve to the first match.
    for (const char* stem : {"master", "plate"}) {
        SCOPED_TRACE(stem);
        EXPECT_FALSE(a->FindEntry(stem));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, std::string("'") + stem + "' names both"));
    }
    EXPECT_EQ(a->FindEntry("master.sqlite").value_or(""), "master.sqlite") << "the full name still works";
}

TEST(Archive, OpensFromAFile) {
    rt::testing::World world;
    auto path = world.dataDir() / "x.zip";
    ASSERT_TRUE(rt::WriteFileAtomic(path, SampleZip()));
    auto a = Archive::OpenFile(path, "x");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Read("master.json").value_or(""), "{}");
}

TEST(Archive, AsyncReadsCompleteOnALaterFrame) {
    rt::testing::World world;
    auto a = Archive::OpenMemory(SampleZip(), "counter_scene");
    ASSERT_TRUE(a);
    auto one = a->ReadAsync("plate");
    auto all = a->ReadAllAsync(".glb");
    // A request for an entry that does not exist is still handed out, and reports its failure on
    // completion like the others.
    auto missing = a->ReadAsync("nothing");
    int callbacks = 0;
    one->OnComplete([&](rt::ArchiveRequest& r) {
        ++callbacks;
        EXPECT_TRUE(r.ok());
    });
    // Nothing may finish inside the call that asks for it, so there is always time to attach a
    // callback before the next Step.
    EXPECT_FALSE(one->isDone());
    EXPECT_FALSE(all->isDone());
    world.Step();
    ASSERT_TRUE(one->isDone());
    EXPECT_EQ(callbacks, 1);
    ASSERT_TRUE(one->first());
    EXPECT_EQ(one->first()->name, "meshes/plate.glb");
    ASSERT_TRUE(all->ok());
    ASSERT_EQ(all->entries().size(), 2u);
    // Several results come in the order of the listing, lane before plate, not in the order of the
    // zip.
    EXPECT_EQ(all->entries()[0].name, "meshes/lane.glb");
    // Done and ok are separate: a failed request is done too, so code that waits for isDone does
    // not hang on it.
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->ok());
}

TEST(Archive, ClosingKeepsWhatWasReadAndFailsLaterReads) {
    rt::testing::World world;
    auto a = Archive::OpenMemory(SampleZip(), "counter_scene");
    ASSERT_TRUE(a);
    auto read = a->ReadAsync("Counter");
    world.Step();
    // Asked before the close but not yet stepped, so this request meets a closed archive on its
    // frame.
    auto pending = a->ReadAsync("plate");
    a->Close();
    a.reset();  // the pending read still holds the (closed) archive
    // The finished request owns its bytes, which therefore outlast both the close and the last
    // outside reference to the archive.
    EXPECT_FALSE(read->first()->bytes.empty());
    world.Step();
    EXPECT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->ok());
    EXPECT_EQ(pending->error(), "the archive was closed");
}

TEST(Archive, RefusesDamagedZips) {
    rt::testing::World world;
    const std::string good = SampleZip();
    std::string flipped = good;
    // A zip's local header takes 30 bytes and the name Counter.json another 12. Without extra
    // fields the data starts at 42, and byte 45 falls inside it.
    flipped[45] = static_cast<char>(flipped[45] ^ 0xff);  // inside the first entry's data
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A zip is read from its end, where the directory and a 22-byte closing record lie. Half a
    // file loses both, and taking off 10 bytes leaves that record incomplete.
    const Case cases[] = {
        {"empty", ""},
        {"not a zip", std::string(500, 'x')},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no end record", good.substr(0, good.size() - 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, the message of an earlier case would satisfy the check for this one.
        world.log().Clear();
        EXPECT_FALSE(Archive::Verify(c.bytes));
        EXPECT_FALSE(Archive::OpenMemory(c.bytes, "bad"));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Archive bad"));
    }
    // Damaged data inside an intact directory: the zip opens, the entry is refused when read.
    EXPECT_FALSE(Archive::Verify(flipped));
    auto a = Archive::OpenMemory(flipped, "flipped");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->Read(a->Entries()[0]));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "is damaged"));
}

TEST(Archive, SkipsEntriesWithUnsafeNames) {
    rt::testing::World world;
    auto a = Archive::OpenMemory(MakeZip({{"../evil.json", "x"}, {"ok.json", "y"}, {"/abs.json", "z"}}), "mixed");
    ASSERT_TRUE(a);
    // The bad names are left out one by one, and the rest of the archive stays usable.
    EXPECT_EQ(a->Entries(), std::vector<std::string>{"ok.json"});
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "unsafe name"));
}

// Reading ahead on a worker must not change what a read returns: not the bytes, not a damaged
// entry's refusal, not a second read of the same entry; and closing mid-way must be safe.
TEST(Archive, ReadsAheadOnAWorkerAndHandsOverWhatAPlainReadWouldReturn) {
    rt::testing::World world;
    std::string flipped = SampleZip();
    flipped[45] = static_cast<char>(flipped[45] ^ 0xff);  // inside the first entry's data
    auto path = world.dataDir() / "ahead.zip";
    ASSERT_TRUE(rt::WriteFileAtomic(path, SampleZip()));
    struct Case {
        const char* what;
        std::shared_ptr<Archive> archive;
        size_t readAhead;  // entries the worker could read
        std::string damaged;
    };
    // Five names are asked for below and nothing.glb does not exist, which leaves 4. With
    // Counter.json damaged as well, 3 are left.
    const Case cases[] = {
        {"from memory", Archive::OpenMemory(SampleZip(), "ahead"), 4, ""},
        {"from a file", Archive::OpenFile(path, "ahead"), 4, ""},
        {"with a damaged entry", Archive::OpenMemory(flipped, "ahead"), 3, "Counter.json"},
    };
    // Never asked to read ahead, so its reads are the yardstick for the others.
    auto plain = Archive::OpenMemory(SampleZip(), "plain");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.archive);
        world.log().Clear();
        c.archive->Prefetch({"meshes/plate.glb", "nothing.glb", "Counter.json", "master.json", "meshes/lane.glb"});
        // Taken straight after Prefetch, so the count has to be the final one and not the worker's
        // progress so far.
        EXPECT_EQ(c.archive->PrefetchedCount(), c.readAhead);
        for (const auto& e : c.archive->Entries()) {
            auto got = c.archive->Read(e);
            if (e == c.damaged) {
                EXPECT_FALSE(got);
                EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "is damaged"));
                continue;
            }
            // The first read uses up the prepared bytes; the second finds none waiting and has to
            // read the entry again, with the same outcome.
            EXPECT_EQ(got, plain->Read(e)) << e;
            EXPECT_EQ(c.archive->Read(e), plain->Read(e)) << "read again: " << e;
        }
        EXPECT_EQ(c.archive->PrefetchedCount(), 0u) << "each handed over once";
    }
    // Asked while the worker is busy elsewhere (or not), then closed while it may still be
    // reading: the same bytes, the worker stops, and later reads fail as usual.
    auto a = Archive::OpenMemory(MakeZip({{"big.bin", std::string(4 << 20, 'b')}, {"small.bin", "s"}}), "closing");
    ASSERT_TRUE(a);
    a->Prefetch(a->Entries());
    EXPECT_EQ(a->Read("small.bin").value_or(""), "s");
    a->Close();
    EXPECT_FALSE(a->Read("small.bin"));
}
