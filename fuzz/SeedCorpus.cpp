// fuzz_seeds OUT: writes a starting corpus for every fuzzing target into OUT/<target>/, from the
// baked content (scenes, templates, meshes, sounds, archives, the manifest), the assets (tables,
// texts), the game's fonts and the hand-written seeds of fuzz/seeds/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzEntries.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/Manifest.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"

namespace fs = std::filesystem;

namespace {

// gOut is the root under which Put makes one folder per target. gWritten counts the seeds Put has
// written, for the closing line.
fs::path gOut;
int gWritten = 0;

// Silently drops a seed whose target is unknown, that is empty, or that is longer than the
// target's maxLen, the same bound above which the libFuzzer entry point turns an input away.
// Callers can therefore hand over whatever they read without checking it. A later seed with the
// same target and flattened name replaces the earlier one.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    const auto* t = sushi::fuzz::FindTarget(target);
    if (!t || bytes.empty() || bytes.size() > t->maxLen) return;
    fs::create_directories(gOut / target);
    std::string file = name;
    // Only the target's own folder is created, so a name with folders in it must be flattened:
    // "a.zip_animators/cat.json" is written as "a.zip_animators_cat.json".
    for (char& c : file)
        if (c == '/') c = '_';
    std::ofstream(gOut / target / file, std::ios::binary) << bytes;
    ++gWritten;
}

// A file that cannot be opened yields an empty string, which Put drops, so an absent font or text
// table needs no check at the call.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The size test has to come first: for a string shorter than the tail the subtraction would
    // wrap round and compare would throw.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    gOut = argv[1];
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::Engine engine;

    const fs::path baked = rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder;
    // With an error code, opening a missing folder gives an empty range instead of an exception.
    // The code is not looked at, so the remaining sources still give their seeds.
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(baked, ec)) {
        const std::string name = f.path().filename().string();
        const std::string bytes = ReadAll(f.path());
        // The whole file becomes a zip seed before it is opened, so one that the archive reader
        // refuses still seeds that target.
        Put("zip", name, bytes);
        auto archive = rt::Archive::OpenMemory(bytes, name);
        if (!archive) continue;
        for (const auto& entry : archive->Entries()) {
            auto data = archive->Read(entry);
            if (!data) continue;
            // The first match wins, so the manifest and the "animators/" prefix are tested before
            // ".json"; otherwise "animators/x.json" would land among the scene files. The
            // archive's name goes in front to keep equal entry names from different archives
            // apart.
            if (entry == rt::Manifest::kEntryName) Put("manifest", name + "_" + entry, *data);
            else if (entry.rfind("animators/", 0) == 0) Put("animator", name + "_" + entry, *data);
            else if (EndsWith(entry, ".json")) Put("scenefile", name + "_" + entry, *data);
            else if (EndsWith(entry, ".glb")) Put("glb", name + "_" + entry, *data);
            else if (EndsWith(entry, ".png")) Put("png", name + "_" + entry, *data);
            else if (EndsWith(entry, ".wav")) Put("wav", name + "_" + entry, *data);
        }
    }
    const fs::path assets = SUSHI_ASSETS_DIR;
    for (const auto& f : fs::directory_iterator(assets / "MasterData", ec))
        Put("mastertable", f.path().filename().string(), ReadAll(f.path()));
    Put("localization", "LocalizedData.json", ReadAll(assets / "Texts" / "LocalizedData.json"));
    Put("font", "DejaVuSans.ttf", ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));

    // A small picture of our own encoder's, so the PNG target starts from a file it can open.
    rt::Texture2D tex(8, 8);
    // The first channel grows with x and the second with y, from 0 to 7/8 = 0.875, so neighbouring
    // pixels differ.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex.SetPixel(x, y, {x / 8.0f, y / 8.0f, 0.5f, 1});
    auto png = rt::ImageConversion::EncodeToPNG(tex);
    Put("png", "gradient.png", std::string(png.begin(), png.end()));

    // Seeds written by hand where the project keeps no such file, and the fixed crash inputs.
    for (const char* folder : {"seeds", "regressions"})
        for (const auto& dir : fs::directory_iterator(fs::path(SUSHI_FUZZ_DIR) / folder, ec))
            for (const auto& f : fs::directory_iterator(dir.path(), ec))
                Put(dir.path().filename().string(), f.path().filename().string(), ReadAll(f.path()));
    std::printf("fuzz_seeds: %d seeds in %s\n", gWritten, gOut.c_str());
    return 0;
}
