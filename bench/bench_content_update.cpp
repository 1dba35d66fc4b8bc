// The launch's content update: the check of a large cached manifest on the main thread, and a
// cold download over loopback compared with plain libcurl fetching the same files.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <time.h>

#include <chrono>

#include "game/app/AppConfig.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "runtime/content/ArchiveCache.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/Sha256.h"
#include "runtime/platform/BackgroundWrites.h"
#include "runtime/platform/DataDirectory.h"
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

struct PeerFile {
    std::string url, name;
    fs::path out;
    rt::ArchiveCache::Expected expected;
    std::FILE* f = nullptr;
    std::unique_ptr<rt::Sha256> digest;
    uint64_t written = 0;
};

size_t ToFile(char* p, size_t size, size_t n, void* user) {
    auto* pf = static_cast<PeerFile*>(user);
    const size_t bytes = size * n;
    pf->digest->Update(p, bytes);
    pf->written += bytes;
    return std::fwrite(p, 1, bytes, pf->f);
}

// The same files with libcurl alone, at its fastest for this: the multi interface, every
// transfer at once over at most 6 connections, each body into a file as it comes with its
// SHA-256, then the same checks as the game's (size, checksum, every entry read back) and the
// rename into place. The floor for the update.
void BM_CurlFetchOfTheSameFiles(benchmark::State& state) {
    std::unique_ptr<ServerContent> keep;
    const fs::path root = ContentRoot(static_cast<int>(state.range(0)), keep);
    rt::testing::TestHttpServer server(root, 600);
    const fs::path dir = root / "quillamber" / "assets" / "v6" / "Linux";
    // What the game fetches: its manifest and the archives one launch put in its cache.
    std::vector<std::string> names{"Linux"};
    {
        const fs::path data = MakeTempDir("bench-data");
        bool ok = false;
        RunLaunchUpdate(data, server.Url(), &ok);
        rt::BackgroundWrites::WaitIdle();
        // The manifest ("Linux") is cached under a name of its own, which the server lacks.
        for (const auto& e : fs::directory_iterator(data / "ContentCache" / "main" / "archives"))
            if (fs::exists(dir / e.path().filename())) names.push_back(e.path().filename().string());
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::vector<PeerFile> files;
    uint64_t bytes = 0;
    for (const auto& name : names) {
        PeerFile pf;
        pf.name = name;
        pf.url = server.Url("quillamber/assets/v6/Linux/" + name);
        auto body = rt::ReadFile(dir / name, 1u << 30);
        if (!body) {
            state.SkipWithError(("the game fetched " + name + ", which is not in the content folder").c_str());
            return;
        }
        bytes += body->size();
        if (name != "Linux") {  // an archive: what the manifest says of it
            pf.expected.size = body->size();
            pf.expected.sha256 = rt::Sha256::HexOf(*body);
        }
        files.push_back(std::move(pf));
    }
    state.counters["files"] = static_cast<double>(files.size());
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    for (auto _ : state) {
        const fs::path to = MakeTempDir("bench-peer");
        std::vector<CURL*> easies;
        for (auto& pf : files) {
            pf.out = to / (pf.name + ".part");
            pf.f = std::fopen(pf.out.c_str(), "wb");
            pf.digest = std::make_unique<rt::Sha256>();
            pf.written = 0;
            CURL* e = curl_easy_init();
            curl_easy_setopt(e, CURLOPT_URL, pf.url.c_str());
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, ToFile);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &pf);
            curl_easy_setopt(e, CURLOPT_PRIVATE, &pf);
            curl_multi_add_handle(multi, e);
            easies.push_back(e);
        }
        int running = 1;
        bool failed = false;
        while (running) {
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                PeerFile* pf = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &pf);
                std::fclose(pf->f);
                pf->f = nullptr;
                if (m->data.result != CURLE_OK) failed = true;
                if (pf->expected.size &&
                    !rt::ArchiveCache::CheckFile(pf->name, pf->out, pf->expected, rt::Sha256::ToHex(pf->digest->Finish()))
                         .empty())
                    failed = true;
                std::error_code ec;
                fs::rename(pf->out, to / pf->name, ec);
            }
            if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        uint64_t got = 0;
        for (const auto& pf : files) got += pf.written;
        for (CURL* e : easies) {
            curl_multi_remove_handle(multi, e);
            curl_easy_cleanup(e);
        }
        if (failed || got != bytes) {
            state.SkipWithError("a transfer or a check failed");
            break;
        }
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(to, ec);
        state.ResumeTiming();
    }
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_CurlFetchOfTheSameFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
