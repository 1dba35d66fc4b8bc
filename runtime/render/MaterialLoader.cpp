// Material files (".mat"): a shader by name and the values it reads, so content can author
// materials instead of code making them.
//   {"shader": "Standard", "color": "#A33B2E", "floats": {"_Glossiness": 0.3}, "mainTexture": "textures/wood.png",
//    "textures": {"_BumpMap": "textures/wood_normal.png"}}
#include <nlohmann/json.hpp>

#include "runtime/core/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/Texture.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

// `out` is written only once every part has been accepted, so a false return leaves the caller's
// colour as it was.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // Two digits per channel: "#A33B2E" gives 163, 59 and 46, and alpha keeps its preset 255,
        // which becomes 1.0.
        for (size_t i = 0; 1 + 2 * i < s.size(); ++i) {
            const std::string pair = s.substr(1 + 2 * i, 2);
            // Checked before std::stoul, which throws when it finds no digits and would accept a
            // sign or leading space.
            if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            v[i] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    // Array components are taken as they stand, neither divided by 255 nor clamped; with three of
    // them alpha stays 1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// Any failed step logs the source and path and returns null, which also destroys the half-filled
// material, so callers never get a partial one.
std::unique_ptr<Object> LoadMaterial(const AssetLoadRequest& r) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Object> {
        Log::Error("{}/{}: {}", r.source.name(), r.path, why);
        return nullptr;
    };
    // With exceptions off, malformed JSON comes back as a discarded value, which is not an object,
    // so the next check refuses it too.
    const auto j = nlohmann::json::parse(r.bytes, nullptr, false);
    if (!j.is_object()) return fail("a material file is a JSON object");
    auto m = std::make_unique<Material>(j.value("shader", std::string("Standard")));
    // "materials/wood.mat" is named "wood"; without a slash, npos + 1 wraps to 0 and the whole
    // path is used.
    const std::string name = r.path.substr(r.path.find_last_of('/') + 1);
    m->set_name(name.substr(0, name.find_last_of('.')));
    if (j.contains("color")) {
        Color c;
        if (!ReadColor(j["color"], c)) return fail("\"color\" is \"#RRGGBB[AA]\" or [r, g, b(, a)]");
        m->set_color(c);
    }
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) return fail("\"floats\" is an object of numbers");
        for (const auto& [key, value] : j["floats"].items()) {
            if (!value.is_number()) return fail("\"floats\"/" + key + " is not a number");
            m->SetFloat(key, value.get<float>());
        }
    }
    if (j.contains("mainTexture")) {
        if (!j["mainTexture"].is_string()) return fail("\"mainTexture\" is a content path");
        // Loaded through the material's own source, so the path is looked up there; a missing
        // texture refuses the whole material.
        Texture* t = r.source.Load<Texture>(j["mainTexture"].get<std::string>());
        if (!t) return fail("its texture " + j["mainTexture"].get<std::string>() + " is not there");
        m->set_mainTexture(t);
    }
    // Runs after "mainTexture", so a "_MainTex" entry here is set last.
    if (j.contains("textures")) {
        if (!j["textures"].is_object()) return fail("\"textures\" is an object of content paths");
        for (const auto& [key, value] : j["textures"].items()) {
            if (!value.is_string()) return fail("\"textures\"/" + key + " is not a content path");
            Texture* t = r.source.Load<Texture>(value.get<std::string>());
            if (!t) return fail("its texture " + value.get<std::string>() + " is not there");
            m->SetTexture(key, t);
        }
    }
    return m;
}

RT_REGISTER_ASSET_LOADER(Material, ".mat", LoadMaterial);

}  // namespace
}  // namespace rt
