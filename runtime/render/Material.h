#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Texture.h"

namespace rt {

// A shader by name plus the values it reads: floats, vectors, colours and textures (with a
// texture-coordinate scale and offset), and the keywords switched on. Copying makes a new
// material with the same values.
class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other);
    Material& operator=(const Material& other);

    const std::string& shader() const { return _shader; }
    void set_shader(std::string name) { _shader = std::move(name); ++_version; }

    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const Vec4& v);
    Vec4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;

    void SetTexture(std::string_view name, Texture* t);
    Texture* GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& s);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& o);
    Vec2 GetTextureOffset(std::string_view name) const;
    // Names of every texture property set.
    std::vector<std::string> GetTexturePropertyNames() const;

    // "_Color" and "_MainTex", the names most shaders use.
    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(const Vec2& s) { SetTextureScale("_MainTex", s); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(const Vec2& o) { SetTextureOffset("_MainTex", o); }

    void EnableKeyword(std::string_view k);
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;
    // Enabled keywords in the order they were enabled.
    const std::vector<std::string>& shaderKeywords() const { return _keywords; }
    void set_shaderKeywords(std::vector<std::string> k);

    // Draw order: below 2500 opaque, from 3000 transparent. -1 means "the shader's own".
    int renderQueue() const;
    void set_renderQueue(int q) { _renderQueue = q; }

    // Takes every property and keyword of `other`, keeping this shader.
    void CopyPropertiesFromMaterial(const Material& other);

    uint64_t version() const { return _version; }

private:
    struct TexProp {
        Ref<Texture> texture;
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
    };
    std::string _shader;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Vec4, std::less<>> _vectors;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, TexProp, std::less<>> _textures;
    std::vector<std::string> _keywords;
    int _renderQueue = -1;
    uint64_t _version = 1;
};

}  // namespace rt
