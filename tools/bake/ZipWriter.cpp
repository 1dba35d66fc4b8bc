/*
 * Builds a zip in memory with libzip and returns its bytes, or an empty string and a reason on
 * failure. Entries are added to an archive that lives in a buffer source, closing the archive
 * makes libzip write it there, and the buffer is then read back. Time, compression and permissions
 * are set on each entry instead of left to defaults.
 */
#include "tools/bake/ZipWriter.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

namespace bake {

std::string WriteZip(const std::map<std::string, std::string>& entries, std::string* error) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    std::string out;
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return std::string();
    };
    if (!src) return fail("cannot make a buffer");
    // The archive takes one reference and gives it up in zip_close or zip_discard; this extra one
    // keeps the buffer alive for reading back.
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(src);
        zip_error_fini(&err);
        return fail("cannot start a zip");
    }
    bool ok = true;
    // 2020-01-01 00:00 in DOS form.
    const zip_uint16_t dosTime = 0, dosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
    for (const auto& [name, bytes] : entries) {  // std::map: sorted
        // With the last argument 0 libzip doesn't take ownership of the bytes, so they must stay
        // in place until zip_close has read them.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_int64_t idx = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // zip_file_add takes over the source only when it succeeds.
            if (s) zip_source_free(s);
            ok = false;
            break;
        }
        auto i = static_cast<zip_uint64_t>(idx);
        ok = zip_file_set_dostime(z, i, dosTime, dosDate, 0) == 0 &&
             zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 9) == 0 &&
             zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) == 0;
        if (!ok) break;
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(src);
        zip_error_fini(&err);
        return fail("libzip could not write the archive");
    }
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<size_t>(size));
        if (zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size)) != size) out.clear();
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    if (out.empty()) return fail("cannot read the written archive back");
    return out;
}

}  // namespace bake
