/*
 * Stores shader values in separate maps by kind, keyed by property name, and answers reads with a
 * default when a name is unset. Setters create the entry they write and raise the version, so a
 * reader can notice a change by comparing numbers. Copying goes through
 * CopyPropertiesFromMaterial, with the shader and the queue added by assignment.
 */
#include "runtime/render/Material.h"

#include <algorithm>

namespace rt {

// The name is taken from _shader, because the parameter has already been moved from.
Material::Material(std::string shaderName) : _shader(std::move(shaderName)) { set_name(_shader); }

Material::Material(const Material& other) : Object(other) { *this = other; }

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    Object::operator=(other);
    _shader = other._shader;
    // Also raises the version, which covers the shader change above; the version itself is not
    // copied, as it counts this object's own changes.
    CopyPropertiesFromMaterial(other);
    _renderQueue = other._renderQueue;
    return *this;
}

bool Material::HasProperty(std::string_view n) const {
    return _floats.count(n) || _vectors.count(n) || _colors.count(n) || _textures.count(n);
}

void Material::SetFloat(std::string_view n, float v) { _floats[std::string(n)] = v, ++_version; }
float Material::GetFloat(std::string_view n) const {
    auto it = _floats.find(n);
    return it == _floats.end() ? 0.0f : it->second;
}
void Material::SetVector(std::string_view n, const Vec4& v) { _vectors[std::string(n)] = v, ++_version; }
// A value stored as a colour can be read as a vector and the reverse: after SetColor with (1, 0,
// 0, 1), GetVector gives (1, 0, 0, 1). If both maps hold the name, the getter's own kind wins.
Vec4 Material::GetVector(std::string_view n) const {
    if (auto it = _vectors.find(n); it != _vectors.end()) return it->second;
    if (auto it = _colors.find(n); it != _colors.end()) return {it->second.r, it->second.g, it->second.b, it->second.a};
    return Vec4(0);
}
void Material::SetColor(std::string_view n, const Color& c) { _colors[std::string(n)] = c, ++_version; }
Color Material::GetColor(std::string_view n) const {
    if (auto it = _colors.find(n); it != _colors.end()) return it->second;
    if (auto it = _vectors.find(n); it != _vectors.end()) return {it->second.x, it->second.y, it->second.z, it->second.w};
    // Shaders tint with white unless told otherwise.
    return n == "_Color" ? Color::White() : Color::Clear();
}

// A null texture still leaves an entry, so HasProperty then answers true.
void Material::SetTexture(std::string_view n, Texture* t) { _textures[std::string(n)].texture = t, ++_version; }
Texture* Material::GetTexture(std::string_view n) const {
    auto it = _textures.find(n);
    return it == _textures.end() ? nullptr : it->second.texture.get();
}
// Setting a scale first creates an entry without a texture, so callers walking
// GetTexturePropertyNames must expect GetTexture to return null.
void Material::SetTextureScale(std::string_view n, const Vec2& s) { _textures[std::string(n)].scale = s, ++_version; }
Vec2 Material::GetTextureScale(std::string_view n) const {
    auto it = _textures.find(n);
    return it == _textures.end() ? Vec2(1, 1) : it->second.scale;
}
void Material::SetTextureOffset(std::string_view n, const Vec2& o) { _textures[std::string(n)].offset = o, ++_version; }
Vec2 Material::GetTextureOffset(std::string_view n) const {
    auto it = _textures.find(n);
    return it == _textures.end() ? Vec2(0, 0) : it->second.offset;
}
std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _textures) out.push_back(k);
    return out;
}

void Material::EnableKeyword(std::string_view k) {
    if (k.empty() || IsKeywordEnabled(k)) return;
    _keywords.emplace_back(k);
    ++_version;
}
void Material::DisableKeyword(std::string_view k) {
    auto it = std::find(_keywords.begin(), _keywords.end(), k);
    if (it != _keywords.end()) _keywords.erase(it), ++_version;
}
bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(_keywords.begin(), _keywords.end(), k) != _keywords.end();
}
// Going through EnableKeyword drops empty names and repeats: A, "", B, A becomes A, B. The last
// increment makes an empty list count as a change too.
void Material::set_shaderKeywords(std::vector<std::string> k) {
    _keywords.clear();
    for (auto& s : k) EnableKeyword(s);
    ++_version;
}

int Material::renderQueue() const {
    if (_renderQueue >= 0) return _renderQueue;
    // Without an explicit queue the shader's name decides, by case-sensitive substring:
    // "Mobile/Particles/Alpha Blended" gives 3000, "Standard" gives 2000.
    std::string_view s = _shader;
    bool transparent = s.find("Transparent") != s.npos || s.find("Alpha") != s.npos || s.find("UI") != s.npos ||
                       s.find("Sprite") != s.npos || s.find("Particles") != s.npos;
    return transparent ? 3000 : 2000;
}

void Material::CopyPropertiesFromMaterial(const Material& o) {
    _floats = o._floats;
    _vectors = o._vectors;
    _colors = o._colors;
    _textures = o._textures;
    _keywords = o._keywords;
    ++_version;
}

}  // namespace rt
