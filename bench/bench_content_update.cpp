// The launch's content update: the check of a large cached manifest on the main thread, and a
// cold download over loopback compared with plain libcurl fetching the same files.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <time.h>

#include <chrono>

#include "game/app/AppConfig.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/platform/BackgroundWrites.h"
#include "tests/game/content/ContentFixture.h"

namespace {

using namespace sushi::testing;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs the launch's update to its end; returns the main thread's CPU seconds spent in frames.
double RunLaunchUpdate(const fs::path& data, const std::string& url, bool* ok) {
    Launch launch(data, url);
    double cpu = 0;
    // Bounded by the clock, not by frames: frames here are as fast as the main thread can go,
    // so a count of them says nothing about how long the downloads may take on a busy machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (launch.finished.empty() && std::chrono::steady_clock::now() < giveUp) {
        const double t0 = ThreadSeconds();
        launch.world.Step();
        cpu += ThreadSeconds() - t0;
    }
    *ok = launch.finished == std::vector<bool>{false};
    return cpu;
}

// 500 archives, every one already cached: what a normal launch costs the main thread.
void BM_UpdateCheckOf500CachedArchives(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Warning);
    ServerContent content;
    for (int i = 0; i < 500; ++i)
        content.Put("archive_" + std::to_string(i), {{"x.txt", std::to_string(i)}});
    content.Publish();
    const fs::path data = MakeTempDir("bench-data");
    const std::string url = rt::ContentPaths::FileUrl(content.root);
    bool ok = false;
    RunLaunchUpdate(data, url, &ok);  // the first launch fills the cache
    for (auto _ : state) {
        const double cpu = RunLaunchUpdate(data, url, &ok);
        if (!ok) state.SkipWithError("the update failed");
        state.SetIterationTime(cpu);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_UpdateCheckOf500CachedArchives)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

uint64_t ContentBytes(const fs::path& dir) {
    uint64_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.file_size();
    return n;
}

// A content folder: the baked one (arg 0), or 8 archives of 2 MiB each (arg 1).
fs::path ContentRoot(int which, std::unique_ptr<ServerContent>& keep) {
    if (which == 0) return rt::ContentPaths::BakedServerDir();
    keep = std::make_unique<ServerContent>();
    for (int i = 0; i < 8; ++i)
        keep->Put("big_" + std::to_string(i), {{"blob.bin", ServerContent::Pad(2u << 20, static_cast<unsigned>(i))}});
    keep->Publish();
    return keep->root;
}

void BM_ColdDownloadOverLoopback(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Warning);
    std::unique_ptr<ServerContent> keep;
    const fs::path root = ContentRoot(static_cast<int>(state.range(0)), keep);
    rt::testing::TestHttpServer server(root, 600);
    const uint64_t bytes = ContentBytes(root / "quillamber" / "assets" / "v6" / "Linux");
    for (auto _ : state) {
        const fs::path data = MakeTempDir("bench-data");
        bool ok = false;
        RunLaunchUpdate(data, server.Url(), &ok);
        if (!ok) state.SkipWithError("the update failed");
        state.PauseTiming();
        rt::BackgroundWrites::WaitIdle();  // the index's sync belongs to no launch's time
        std::error_code ec;
        fs::remove_all(data, ec);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ColdDownloadOverLoopback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

// The same files fetched one after another by libcurl alone: the floor for the update.
void BM_CurlFetchOfTheSameFiles(benchmark::State& state) {
    std::unique_ptr<ServerContent> keep;
    const fs::path root = ContentRoot(static_cast<int>(state.range(0)), keep);
    rt::testing::TestHttpServer server(root, 600);
    const fs::path dir = root / "quillamber" / "assets" / "v6" / "Linux";
    std::vector<std::string> urls;
    for (const auto& e : fs::directory_iterator(dir))
        urls.push_back(server.Url("quillamber/assets/v6/Linux/" + e.path().filename().string()));
    const uint64_t bytes = ContentBytes(dir);
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        for (const auto& u : urls) {
            curl_easy_setopt(curl, CURLOPT_URL, u.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
            curl_easy_perform(curl);
        }
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_CurlFetchOfTheSameFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
