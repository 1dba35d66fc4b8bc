/*
 * Turns a JSON description of icons into texture atlases, kept in memory as files for the caller.
 * Each icon's parts are read into meshes, transforms, colours and textures, and rendered once at
 * the full cell size. The pictures are then shrunk for the smaller variants and packed into a
 * grid, with a JSON file naming each sprite's rectangle. The helpers report failure through a
 * shared error string, to which the bake adds the description's file name and, for a bad part, the
 * icon's name.
 */
#include "tools/bake/IconAtlasBaker.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <span>

#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "tools/bake/IconRenderer.h"
#include "tools/bake/TextureGenerator.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

// A missing key counts as success and leaves `out` alone, so the caller's default stands. Only a
// value that is present but not three numbers fails, and `out` may then be partly overwritten.
bool Numbers(const nlohmann::json& j, const char* key, rt::Vec3& out) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return false;
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

std::optional<nlohmann::json> ReadJson(const fs::path& path, std::string& error) {
    auto text = rt::ReadFile(path);
    if (!text) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = path.string() + ": not JSON";
        return std::nullopt;
    }
    return doc;
}

// Textures are decoded once, however many icons use them.
std::shared_ptr<rt::Texture2D> Texture(const fs::path& assets, const std::string& rel,
                                       std::map<std::string, std::shared_ptr<rt::Texture2D>>& cache, std::string& error) {
    if (auto it = cache.find(rel); it != cache.end()) return it->second;
    std::optional<std::string> png;
    if (rel.ends_with(kTextureSuffix)) {
        // A texture description is generated into PNG bytes first, so generated and ready-made
        // pictures go through the same decoding below.
        auto desc = ReadJson(assets / rel, error);
        if (!desc) return nullptr;
        png = GeneratePng(*desc, &error);
    } else {
        png = rt::ReadFile(assets / rel);
        if (!png) error = "cannot read " + (assets / rel).string();
    }
    if (!png) return nullptr;
    auto texture = std::make_shared<rt::Texture2D>(1, 1);
    if (!rt::ImageConversion::LoadImage(*texture, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()))) {
        error = rel + ": not a readable picture";
        return nullptr;
    }
    // Stored only after a successful decode, so the cache never holds a broken texture.
    cache[rel] = texture;
    return texture;
}

bool ReadPart(const fs::path& assets, const nlohmann::json& p, IconPart& part,
              std::map<std::string, std::shared_ptr<rt::Texture2D>>& textures, std::string& error) {
    // The comma expression sets the message and yields false, which lets a failure fit in one
    // return statement.
    if (!p.is_object() || !p.contains("mesh")) return (error = "a part needs a mesh", false);
    // The mesh is either described in place or named by a path, relative to the assets folder, to
    // a JSON file with the same kind of description.
    nlohmann::json desc = p["mesh"];
    if (desc.is_string()) {
        auto read = ReadJson(assets / desc.get<std::string>(), error);
        if (!read) return false;
        desc = *read;
    }
    auto mesh = GenerateMesh(desc, &error);
    if (!mesh) return false;
    part.mesh = std::move(*mesh);
    rt::Vec3 position(0), rotation(0), scale(1);
    if (!Numbers(p, "position", position) || !Numbers(p, "rotation", rotation) || !Numbers(p, "scale", scale))
        return (error = "position, rotation and scale: expected three numbers", false);
    // Euler degrees applied Z, then X, then Y, as everywhere in the game.
    rt::Mat4 m = glm::translate(rt::Mat4(1.0f), position);
    // Each glm call multiplies on the right, so the calls stand in the reverse of the order in
    // which they act on a vertex: scale first, then Z, X and Y, and the translation last.
    // Reordering them changes the pose of every icon that combines rotations.
    m = glm::rotate(m, glm::radians(rotation.y), rt::Vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(rotation.x), rt::Vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(rotation.z), rt::Vec3(0, 0, 1));
    part.model = glm::scale(m, scale);
    if (p.contains("color")) {
        std::array<uint8_t, 4> c{};
        if (!ReadColor(p["color"], c)) return (error = "color: expected \"#RRGGBB\"", false);
        part.color = rt::Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    }
    // Gloss is lenient: a value that is not a number is passed over and the part keeps its
    // default.
    if (p.contains("gloss") && p["gloss"].is_number()) part.gloss = p["gloss"].get<float>();
    if (p.contains("texture")) {
        if (!p["texture"].is_string()) return (error = "texture: expected a path", false);
        part.texture = Texture(assets, p["texture"].get<std::string>(), textures, error);
        if (!part.texture) return false;
    }
    return true;
}

// A picture a whole number of times smaller, each pixel the alpha-weighted mean of its block.
Picture Shrink(const Picture& p, int factor) {
    if (factor <= 1) return p;
    // The division drops any remainder, so edge pixels would be lost if the factor did not divide
    // the size. The cell check in BakeIconAtlas rules that out for the factors used there.
    Picture out{p.width / factor, p.height / factor, {}};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const uint8_t* c = &p.rgba[(static_cast<size_t>(y * factor + sy) * p.width + x * factor + sx) * 4];
                    // Weighting by alpha keeps transparent pixels from darkening the edges. For a
                    // 2 x 2 block with one opaque red pixel and three clear ones, r is 255 and a
                    // is 1, so the colour stays 255 while alpha becomes 1 / 4 of 255, rounded to
                    // 64.
                    const float w = c[3] / 255.0f;
                    r += c[0] * w, g += c[1] * w, b += c[2] * w, a += w;
                }
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            // A fully clear block keeps the zeros from the assign above; dividing by its alpha sum
            // would be a division by zero.
            if (a > 0) o[0] = static_cast<uint8_t>(std::lround(r / a)), o[1] = static_cast<uint8_t>(std::lround(g / a)),
                       o[2] = static_cast<uint8_t>(std::lround(b / a));
            o[3] = static_cast<uint8_t>(std::lround(a / (factor * factor) * 255));
        }
    return out;
}

}  // namespace

// Every error return comes before the first file is added, so a failed bake leaves `byVariant` as
// it was, though `out.archive` may already be set.
bool BakeIconAtlas(const fs::path& assets, const fs::path& description, IconAtlasFiles& out, std::string& error) {
    auto doc = ReadJson(description, error);
    if (!doc) return false;
    const std::string where = description.filename().string() + ": ";
    // On a mutable object, operator[] adds a null for a missing key, so missing and mistyped
    // entries fail the same checks. is_object has to come first, because a string key on an array
    // would throw.
    if (!doc->is_object() || !(*doc)["archive"].is_string() || !(*doc)["atlas"].is_string() || !(*doc)["icons"].is_array())
        return (error = where + "expected {\"archive\", \"atlas\", \"cell\", \"icons\": [...]}", false);
    out.archive = (*doc)["archive"].get<std::string>();
    const std::string atlas = (*doc)["atlas"].get<std::string>();
    const int cell = doc->value("cell", 160);
    // A multiple of 4 divides evenly by each variant's factor: the default 160 gives cells of 160,
    // 80 and 40.
    if (cell < 8 || cell % 4 != 0 || cell > 512) return (error = where + "cell: a multiple of 4 from 8 to 512", false);

    auto renderer = IconRenderer::Create(&error);
    if (!renderer) return (error = where + error, false);
    // Shared by all icons of this bake and dropped at its end.
    std::map<std::string, std::shared_ptr<rt::Texture2D>> textures;
    // Keeps the order of the description, which decides the cell each icon gets.
    std::vector<std::pair<std::string, Picture>> icons;
    for (const auto& icon : (*doc)["icons"]) {
        if (!icon.is_object() || !icon["name"].is_string() || !icon["parts"].is_array())
            return (error = where + "every icon needs a name and parts", false);
        const std::string name = icon["name"].get<std::string>();
        std::vector<IconPart> parts;
        for (const auto& p : icon["parts"]) {
            IconPart part;
            if (!ReadPart(assets, p, part, textures, error)) return (error = where + name + ": " + error, false);
            parts.push_back(std::move(part));
        }
        icons.emplace_back(name, renderer->Render(parts, cell));
    }

    // The grid is as near to square as the count allows. Ten icons give ceil(3.16) = 4 columns and
    // (10 + 3) / 4 = 3 rows. With no icons there is 1 column and 0 rows, and the sheet below is
    // still made one clear cell high.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(icons.size())))));
    const int rows = (static_cast<int>(icons.size()) + columns - 1) / columns;
    // The JSON names its texture by file name only, while both output keys carry the full atlas
    // path, so the two files belong in the same folder.
    const std::string stem = fs::path(atlas).filename().string();
    const std::pair<const char*, int> variants[] = {{"hd", 1}, {"sd", 2}, {"ld", 4}};
    for (const auto& [variant, factor] : variants) {
        const int size = cell / factor;
        Picture sheet{size * columns, size * std::max(rows, 1), {}};
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
        // The ordered type writes sprites in the order they are added. A repeated name keeps the
        // rectangle of the later icon.
        nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
        for (size_t i = 0; i < icons.size(); ++i) {
            const Picture small = Shrink(icons[i].second, factor);
            // With ten icons at 160 the sheet is 640 x 480. Icon 1 falls in column 1, row 0, so
            // its pixels start at the top row, but its rectangle is {160, 320, 160, 160}, as 480 -
            // 160 = 320 counted from the bottom.
            const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
            // Copied row by row, since a row of the sheet is as wide as all the columns together.
            for (int y = 0; y < size; ++y)
                std::copy_n(&small.rgba[static_cast<size_t>(y) * size * 4], size * 4,
                            &sheet.rgba[(static_cast<size_t>(row * size + y) * sheet.width + col * size) * 4]);
            // Pictures are written top row first; sprite rectangles count from the bottom.
            sprites[icons[i].first] = {col * size, sheet.height - (row + 1) * size, size, size};
        }
        // File names are the same in each variant; only this key keeps them apart.
        auto& files = out.byVariant[variant];
        files[atlas + "_picture.png"] = EncodePng(sheet);
        files[atlas + ".json"] =
            nlohmann::ordered_json{{"texture", stem + "_picture.png"}, {"sprites", sprites}}.dump(1) + "\n";
    }
    return true;
}

}  // namespace bake
