#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/content/Sha256.h"

namespace rt {

// The transfer codes the poll tells apart, libcurl's numbers (the browser's fetch reports the same).
constexpr int kTransferTimedOut = 28;
constexpr int kTransferTooLarge = 63;

// What the download thread owns of one request. The main thread reads the atomics at any
// time and the rest only after the transfer came back through the finished list.
struct WebTransfer {
    // Set before the hand-over to the worker; afterwards only the worker changes them (a
    // followed redirect).
    std::string url;
    bool post = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeout = 0, stall = 0;
    uint64_t maxBytes = 0;
    std::string outputPath;  // when set, the body goes to this file instead of `data`
    std::function<std::string(const std::filesystem::path&, const std::string&)> check;  // of the whole file

    std::atomic<uint64_t> received{0};
    std::atomic<uint64_t> expected{0};
    std::atomic<bool> abort{false};

    // Worker side.
    void* easy = nullptr;
    void* headerList = nullptr;
    std::chrono::steady_clock::time_point lastData;
    std::string data;
    void* out = nullptr;  // the open output file (a FILE*)
    uint64_t written = 0;
    Sha256 digest;  // of what went into the file, as it went
    std::string sha256;  // its hex, once the transfer ended
    bool checked = false;
    std::string checkFailure;
    bool writeFailed = false;
    bool tooLarge = false;
    bool stalled = false;
    bool aborted = false;
    int curlCode = 0;
    long status = 0;
    std::string curlError;
    int redirects = 0;
    std::string redirectRefused;  // why a redirect was not followed; empty when none was refused
};

}  // namespace rt
