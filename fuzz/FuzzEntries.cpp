/*
 * Feeds raw bytes to the game's and the runtime's parsers, one function per kind of input, and
 * lists those functions in a table searched by name. An entry usually parses the bytes, stops if
 * they are refused, and otherwise uses the result, since damage that parsing lets through may only
 * show on use. Results are mostly thrown away: the point is to return normally. Entries whose code
 * needs a running engine build one first and drop it on return.
 */
#include "fuzz/FuzzEntries.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/data/MasterTableParser.h"
#include "game/l10n/LocalizeManager.h"
#include "game/platform_client/BridgeRecords.h"
#include "game/platform_client/HttpLogic.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/content/Archive.h"
#include "runtime/content/Manifest.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/input/InputRecording.h"
#include "runtime/input/InputScript.h"
#include "runtime/render/GlbMeshLoader.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Texture2D.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/scenefile/Template.h"
#include "runtime/ui/Font.h"

namespace sushi::fuzz {
namespace {

// A view, not a copy: it is good only while the caller's bytes are, and it is not null-terminated.
// Entries that need an owned string wrap it in std::string.
std::string_view Text(const uint8_t* d, size_t n) { return {reinterpret_cast<const char*>(d), n}; }

// Refusals are expected by the thousand; only errors reach the console.
struct Quiet {
    // There is no destructor to undo this, so the level stays in force after the entry returns.
    Quiet() { rt::Log::SetConsoleLevel(rt::LogLevel::Error); }
};
// A fresh engine per input where one is needed: nothing an input leaves behind changes the next.

void SceneFile(const uint8_t* d, size_t n) {
    Quiet q;
    auto engine = std::make_unique<rt::Engine>();
    rt::MemoryAssetSource assets;
    // The bytes must be in the asset source before the second load below, whose template reference
    // "templates/fuzz" is meant to find them.
    assets.Add("templates/fuzz.json", std::string(Text(d, n)));
    // As a scene, then as a template placed in one: both refuse or build, and objects wake after.
    rt::SceneFile::LoadScene(Text(d, n), "scenes/Fuzz.json", &assets);
    rt::SceneFile::LoadScene(R"({"children": [{"template": "templates/fuzz"}]})", "scenes/Placed.json", &assets);
    // Shares the frame below with whatever the two loads left in the engine, so a refused input
    // still has an object to run.
    rt::GameObject::Create("After");
    engine->Frame(1.0 / 60);
}

void Font(const uint8_t* d, size_t n) {
    Quiet q;
    auto font = rt::Font::FromMemory(std::vector<uint8_t>(d, d + n), 0, "fuzz.ttf");
    if (!font) return;
    // ASCII letters, a space, an accented Latin letter, a kana and a kanji, so different parts of
    // the character map are looked up.
    for (char32_t c : std::u32string_view(U"Aag \u00e9\u3053\u5bff")) {
        int g = font->GlyphIndex(c);
        (void)font->Advance(g, 24);
        (void)font->Rasterize(g, 24);
    }
    // Takes glyph numbers directly, so outlines are reached even when the map knows none of the
    // characters above. A small font may have fewer than 16 glyphs.
    for (int g = 0; g < 16; ++g) (void)font->Rasterize(g, 13);
}

void Glb(const uint8_t* d, size_t n) {
    Quiet q;
    std::string error;
    auto mesh = rt::LoadGlbMesh(Text(d, n), "fuzz", &error);
    if (mesh) (void)mesh->bounds();
}

void Animator(const uint8_t* d, size_t n) {
    Quiet q;
    auto engine = std::make_unique<rt::Engine>();
    // Ownership moves from the loader's pointer to a shared one, as SetController is given. A
    // refused input gives null, caught on the next line.
    std::shared_ptr<rt::AnimatorController> c(rt::AnimatorController::FromJson(Text(d, n), "animators/fuzz.json").release());
    if (!c) return;
    auto* go = rt::GameObject::Create("Animated");
    auto* a = go->AddComponent<rt::Animator>();
    a->SetController(c);
    // Every parameter is set both as a float and as a trigger, whatever kind it was declared as,
    // and the huge value strains whatever is computed from it.
    for (const auto& p : c->parameters) {
        a->SetFloat(p.name, 1e30f);
        a->SetTrigger(p.name);
    }
    for (int i = 0; i < 4; ++i) engine->Frame(1.0 / 60);
}

void MasterTables(const uint8_t* d, size_t n) {
    std::string error;
    Character c;
    Neta ne;
    Pack p;
    Collection col;
    Theme t;
    // The same bytes are tried as each of the five tables. Results are ignored, so the two
    // cross-checks at the end also run on records that were only partly filled or not at all.
    MasterTableParser::Parse(Text(d, n), "Fuzz.csv", c, error);
    MasterTableParser::Parse(Text(d, n), "Fuzz.csv", ne, error);
    MasterTableParser::Parse(Text(d, n), "Fuzz.csv", p, error);
    MasterTableParser::Parse(Text(d, n), "Fuzz.csv", col, error);
    MasterTableParser::Parse(Text(d, n), "Fuzz.csv", t, error);
    MasterTableParser::CheckNeta(ne, p, error);
    MasterTableParser::CheckCollection(col, ne, error);
}

void Png(const uint8_t* d, size_t n) {
    Quiet q;
    rt::Texture2D tex(2, 2);
    if (rt::ImageConversion::LoadImage(tex, std::span<const uint8_t>(d, n))) (void)rt::ImageConversion::EncodeToPNG(tex);
}

void Manifest(const uint8_t* d, size_t n) {
    Quiet q;
    auto m = rt::Manifest::Parse(Text(d, n), "fuzz");
    if (!m) return;
    // What parses writes back to a manifest that parses to the same text.
    const std::string written = m->ToJson();
    auto again = rt::Manifest::Parse(written, "written");
    // The comparison is with the written text, not the input, whose spacing may differ. The trap
    // turns a mismatch into a crash, which the fuzzer records like any other.
    if (!again || again->ToJson() != written) __builtin_trap();
    for (const auto& name : m->GetAllAssetBundles()) (void)m->GetAllDependencies(name);
}

void Zip(const uint8_t* d, size_t n) {
    Quiet q;
    auto archive = rt::Archive::OpenMemory(std::string(Text(d, n)), "fuzz");
    if (!archive) return;
    // Opening alone need not touch the entries' contents, so each one is read too.
    for (const auto& entry : archive->Entries()) (void)archive->Read(entry);
}

void Wav(const uint8_t* d, size_t n) {
    Quiet q;
    auto clip = rt::AudioClip::FromWav(std::string(Text(d, n)), "fuzz");
    if (clip) (void)clip->length();
}

void Localization(const uint8_t* d, size_t n) {
    Quiet q;
    // Declared before texts, so the engine exists when LocalizeManager is constructed and outlives
    // it.
    auto engine = std::make_unique<rt::Engine>();
    LocalizeManager texts;
    texts.LoadFromJsonText(Text(d, n));
}

void InputScript(const uint8_t* d, size_t n) {
    Quiet q;
    (void)rt::InputScript::FromJson(Text(d, n));
}

void InputRecording(const uint8_t* d, size_t n) {
    Quiet q;
    std::string error;
    if (auto r = rt::InputRecording::Parse(Text(d, n), &error)) (void)r->ToText();
}

void ServiceAnswer(const uint8_t* d, size_t n) {
    Quiet q;
    // One answer goes through two independent parsers, and the second runs whatever the first
    // returned.
    const std::string text(Text(d, n));
    ResultCreateUser user;
    (void)HttpLogic::ParseResultCreateUser(text, user);
    std::string reason;
    (void)APIResult::Parse(text, &reason);
}

}  // namespace

const std::vector<Target>& Targets() {
    // Built once on the first call and constant afterwards, so pointers into it stay good. The
    // last number is a limit in bytes: 64 << 10 is 65,536 and 2 << 20 is 2,097,152.
    static const std::vector<Target> targets = {
        {"scenefile", SceneFile, 64 << 10},  {"font", Font, 2 << 20},           {"glb", Glb, 1 << 20},
        {"animator", Animator, 16 << 10},    {"mastertable", MasterTables, 64 << 10}, {"png", Png, 1 << 20},
        {"manifest", Manifest, 64 << 10},    {"zip", Zip, 1 << 20},             {"wav", Wav, 256 << 10},
        {"localization", Localization, 64 << 10}, {"inputscript", InputScript, 16 << 10},
        {"inputrecording", InputRecording, 64 << 10},
        {"serviceanswer", ServiceAnswer, 16 << 10},
    };
    return targets;
}

// Compares the text exactly, case included, and gives null for an unknown name, which the caller
// must check. The pointer refers to the table in Targets and is not to be freed.
const Target* FindTarget(const std::string& name) {
    for (const auto& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace sushi::fuzz
