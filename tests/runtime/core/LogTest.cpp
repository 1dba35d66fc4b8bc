#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Log.h"

namespace rt {
namespace {

// The download thread checks archives while the main thread logs: every line must arrive
// whole, once, and each thread's lines in the order it wrote them.
TEST(Log, LinesFromManyThreadsArriveWholeAndInEachThreadsOrder) {
    constexpr int kThreads = 4, kLines = 2000;
    LogCapture capture;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Warning("writer {} line {} {}", t, i, std::string(40, 'a' + t));
        });
    // Reading while they write is allowed too.
    for (int i = 0; i < 50; ++i) (void)capture.Contains("writer 0 line 1999");
    for (auto& w : writers) w.join();

    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(l.text.c_str(), "writer %d line %d", &t, &i), 2) << l.text;
        ASSERT_TRUE(t >= 0 && t < kThreads) << l.text;
        EXPECT_EQ(i, next[t]++) << "thread " << t;
        EXPECT_EQ(l.text, fmt::format("writer {} line {} {}", t, i, std::string(40, 'a' + t)));
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), kThreads * kLines);
}

// A sink that goes while another thread writes stops receiving, and nothing reaches a dead one.
TEST(Log, ASinkRemovedWhileAnotherThreadWritesIsNotCalledAfterwards) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop.load()) Log::Warning("busy");
    });
    for (int round = 0; round < 200; ++round) {
        auto capture = std::make_unique<LogCapture>();
        std::this_thread::yield();
        capture.reset();  // ASan reports any line written into it after this
    }
    stop = true;
    writer.join();
}

}  // namespace
}  // namespace rt
