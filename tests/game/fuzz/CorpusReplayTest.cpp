#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzEntries.h"
#include "tests/support/World.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Every input that once crashed a parser goes back through the same entry point the fuzzer
// calls; under the sanitizers any bad read, overflow or hang shows here again.
TEST(FuzzCorpus, EveryFixedCrashInputIsHandled) {
    const fs::path root = fs::path(SUSHI_FUZZ_DIR) / "regressions";
    ASSERT_TRUE(fs::is_directory(root));
    int replayed = 0;
    for (const auto& dir : fs::directory_iterator(root)) {
        const std::string name = dir.path().filename().string();
        const auto* target = sushi::fuzz::FindTarget(name);
        ASSERT_NE(target, nullptr) << "a folder for no target: " << name;
        for (const auto& f : fs::directory_iterator(dir.path())) {
            SCOPED_TRACE(f.path().string());
            rt::testing::World world;
            const std::string bytes = ReadAll(f.path());
            ASSERT_LE(bytes.size(), target->maxLen);
            target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

// The hand-written seeds are good inputs; they run through their targets as well.
TEST(FuzzCorpus, SeedsRunThroughTheirTargets) {
    for (const auto& dir : fs::directory_iterator(fs::path(SUSHI_FUZZ_DIR) / "seeds")) {
        const auto* target = sushi::fuzz::FindTarget(dir.path().filename().string());
        ASSERT_NE(target, nullptr) << dir.path();
        for (const auto& f : fs::directory_iterator(dir.path())) {
            SCOPED_TRACE(f.path().string());
            rt::testing::World world;
            const std::string bytes = ReadAll(f.path());
            target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
}

TEST(FuzzCorpus, EveryTargetHasAName) {
    for (const auto& t : sushi::fuzz::Targets()) EXPECT_EQ(sushi::fuzz::FindTarget(t.name), &t);
}
