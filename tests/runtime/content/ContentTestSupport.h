#pragma once
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/support/World.h"

// Builds a zip in memory from entry names and bytes.
inline std::string MakeZip(const std::map<std::string, std::string>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    std::string out;
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<size_t>(size));
        zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

// Steps frames, with a short real pause each, until a request or download is done (at most
// about 30 s of real time: the other side is a real thread or server).
template <typename Request>
bool WaitDone(rt::testing::World& world, const Request& r) {
    for (int i = 0; i < 3000 && !r.isDone(); ++i) {
        world.Step();
        if (!r.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return r.isDone();
}
