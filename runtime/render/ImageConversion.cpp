/*
 * Reads and writes PNG files for textures, whose rows are stored bottom first while a PNG's run
 * top first. LoadImage has ReadPNGInfo walk the whole file, then lets libpng decode into a
 * separate buffer and hands that to the texture only on success. EncodeToPNG goes the other way:
 * it flips and filters the rows, compresses them with libdeflate and writes the chunks itself.
 * zlib serves here only for the chunk checksums.
 */
#include "runtime/render/ImageConversion.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <climits>
#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/render/Texture2D.h"


namespace rt {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before the shift, since a byte of 0x80 or more shifted left by 24 does not
// fit a signed int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24)), out.push_back(uint8_t(v >> 16)), out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v));
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, hence `start` is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t len) {
    PutBe32(out, static_cast<uint32_t>(len));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (len) out.insert(out.end(), data, data + len);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(4 + len));
    PutBe32(out, static_cast<uint32_t>(crc));
}

// The pairs of bit depth and colour type that PNG allows: 16 bits are fine for greyscale (0), for
// example, but not for a palette (3).
bool ValidDepth(int depth, int colorType) {
    switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

}  // namespace

// Checks run from cheap to costly, and `out` is written only after the last one passes. `why` may
// be null.
bool ImageConversion::ReadPNGInfo(std::span<const uint8_t> b, Info& out, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // The signature, then a header chunk of 4 length, 4 type, 13 data and 4 checksum bytes; the
    // fixed offsets below rely on these 33 bytes.
    if (b.size() < 8 + 25) return fail("too short for a PNG header");
    if (std::memcmp(b.data(), kSignature, 8) != 0) return fail("not a PNG file (bad signature)");
    const uint8_t* ihdr = b.data() + 8;
    if (Be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return fail("the first chunk is not a header");
    uint32_t w = Be32(ihdr + 8), h = Be32(ihdr + 12);
    if (w == 0 || h == 0) return fail("zero width or height");
    if (w > kMaxSide || h > kMaxSide) return fail("image larger than 4096x4096");
    int depth = ihdr[16], colorType = ihdr[17];
    // After depth and colour type come compression and filter method, where PNG defines only 0,
    // and interlacing, which is 0 or 1.
    if (!ValidDepth(depth, colorType) || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] > 1)
        return fail("unsupported header values");

    // Every chunk must fit and carry a correct checksum, up to the end chunk.
    size_t pos = 8;
    uint64_t dataBytes = 0;
    bool sawData = false, sawEnd = false;
    while (pos + 12 <= b.size()) {
        uint32_t len = Be32(b.data() + pos);
        // The loop condition keeps b.size() - pos - 12 from wrapping, so the length is compared
        // with what really remains and the checksum read below stays inside the file.
        if (len > 0x7fffffffu || len > b.size() - pos - 12) return fail("truncated chunk");
        const uint8_t* type = b.data() + pos + 4;
        uint32_t stored = Be32(b.data() + pos + 8 + len);
        uLong crc = crc32(0L, type, 4 + len);
        if (static_cast<uint32_t>(crc) != stored) return fail("chunk checksum mismatch");
        if (std::memcmp(type, "IDAT", 4) == 0) sawData = true, dataBytes += len;
        pos += 12 + len;
        // Bytes after the end chunk are ignored.
        if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
            break;
        }
    }
    if (!sawEnd) return fail("truncated file (no end chunk)");
    if (!sawData) return fail("no image data");
    // Deflate packs at most 1032 bytes into one, so a header promising far more rows than the
    // data can hold is a lie; refuse it before the decoder sizes its buffers by it.
    const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    // One filter byte per row plus the pixels rounded up to whole bytes: 10 one-bit pixels take 1
    // + 2 = 3. A 4096x4096 image of 8-bit RGBA needs 67112960 bytes, so it is refused with fewer
    // than 65016 bytes of image data. 64-bit arithmetic keeps the products from overflowing.
    const uint64_t rawBytes = uint64_t(h) * (1 + (uint64_t(w) * channels * depth + 7) / 8);
    if ((dataBytes + 16) * 1032 < rawBytes) return fail("image data too short for the header's size");
    out.width = static_cast<int>(w), out.height = static_cast<int>(h);
    return true;
}

bool ImageConversion::LoadImage(Texture2D& tex, std::span<const uint8_t> bytes, bool markNonReadable) {
    Info info;
    std::string why;
    if (!ReadPNGInfo(bytes, info, &why)) {
        Log::Warning("LoadImage: refused ({}); the texture keeps its pixels", why);
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The pixel buffer below is sized from `info`, while libpng writes by its own idea of the
    // size, so the two must agree.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) ||
        static_cast<int>(image.width) != info.width || static_cast<int>(image.height) != info.height) {
        why = image.warning_or_error ? std::string("the decoder does not accept the header: ") + image.message
                                     : "the decoder does not accept the header";
        png_image_free(&image);
        Log::Warning("LoadImage: refused ({}); the texture keeps its pixels", why);
        return false;
    }
    // 16-bit samples scale down as they are, like 8-bit ones; nothing is taken as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    // The one full-size buffer: decoded bottom row first (a negative stride), then handed to the
    // texture without a copy. Until then the texture keeps its own pixels.
    std::vector<Color32> pixels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // libpng writes r, g, b, a bytes straight into the Color32 array. With a negative stride the
    // pointer still names the lowest address, and the image's top row ends up last.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        why = std::string("image data could not be decoded: ") + image.message;
        png_image_free(&image);
        Log::Warning("LoadImage: refused ({}); the texture keeps its pixels", why);
        return false;
    }
    png_image_free(&image);
    tex.AdoptPixels(info.width, info.height, std::move(pixels));
    tex.Apply(false, markNonReadable);
    return true;
}

// Returns an empty vector when the texture is empty or unreadable, or when compression fails.
std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& tex) {
    std::vector<uint8_t> out;
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0) {
        Log::Warning("EncodeToPNG: texture {} is empty", tex.name());
        return out;
    }
    if (!tex.isReadable()) {
        Log::Error("EncodeToPNG: texture {} is not readable", tex.name());
        return out;
    }
    // Rows top to bottom, each with the "up" filter (the first with none): cheap and close to the
    // best filter on photos.
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw((stride + 1) * h);
    const auto* px = reinterpret_cast<const uint8_t*>(tex.pixels().data());
    for (int y = 0; y < h; ++y) {
        // Image row y is texture row h - 1 - y, and the image row above it is texture row h - y.
        // With h = 3, y = 1 takes row 1 and subtracts row 2.
        const uint8_t* row = px + static_cast<size_t>(h - 1 - y) * stride;
        uint8_t* dst = raw.data() + static_cast<size_t>(y) * (stride + 1);
        if (y == 0) {
            dst[0] = 0;
            std::memcpy(dst + 1, row, stride);
        } else {
            const uint8_t* above = px + static_cast<size_t>(h - y) * stride;
            dst[0] = 2;
            // The difference wraps modulo 256, as the decoder's addition does: 10 - 250 is stored
            // as 16, and 250 + 16 gives 10 again.
            for (size_t i = 0; i < stride; ++i) dst[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
        }
    }
    // libdeflate at level 1: several times faster than zlib on photos, and no larger.
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    if (!c) {
        Log::Error("EncodeToPNG: compression failed");
        return {};
    }
    std::vector<uint8_t> z(libdeflate_zlib_compress_bound(c, raw.size()));
    // The zlib form, not raw deflate, is what an IDAT chunk holds. The buffer has worst-case size,
    // so only its first zlen bytes are written out.
    const size_t zlen = libdeflate_zlib_compress(c, raw.data(), raw.size(), z.data(), z.size());
    libdeflate_free_compressor(c);
    if (zlen == 0) {
        Log::Error("EncodeToPNG: compression failed");
        return {};
    }
    out.insert(out.end(), kSignature, kSignature + 8);
    uint8_t ihdr[13];
    auto be = [](uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v); };
    be(ihdr, static_cast<uint32_t>(w)), be(ihdr + 4, static_cast<uint32_t>(h));
    // 8 bits per channel, RGBA, with the standard compression and filtering and no interlacing.
    ihdr[8] = 8, ihdr[9] = 6, ihdr[10] = 0, ihdr[11] = 0, ihdr[12] = 0;
    PutChunk(out, "IHDR", ihdr, 13);
    PutChunk(out, "IDAT", z.data(), zlen);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace rt
