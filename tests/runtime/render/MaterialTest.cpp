/*
 * Checks materials as sets of named properties, keywords and a render queue, and then how
 * renderers share them. A material on its own is plain data that copies by value under a new
 * instance ID. A renderer starts out drawing the shared asset and switches to its own copy when
 * material() or materials() is called, so edits made through it don't reach other renderers.
 */
#include <gtest/gtest.h>

#include "runtime/core/GameObject.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace rt {
namespace {

TEST(Material, PropertiesByNameWithDefaults) {
    Material m("Unlit/Texture");
    EXPECT_FALSE(m.HasProperty("_Cutoff"));
    // Reading an unset float gives 0 rather than failing; HasProperty is what tells unset from
    // zero.
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.0f);
    EXPECT_EQ(m.color(), Color::White()) << "an unset tint is white";
    m.SetFloat("_Cutoff", 0.25f);
    m.SetInt("_Mode", 3);
    m.SetColor("_BaseColor", {1, 0.5f, 0, 1});
    m.SetVector("_Rect", {1, 2, 3, 4});
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(m.GetInt("_Mode"), 3);
    EXPECT_EQ(m.GetColor("_BaseColor"), (Color{1, 0.5f, 0, 1}));
    // A colour can also be read as a vector, with red, green, blue and alpha in x, y, z and w.
    EXPECT_EQ(m.GetVector("_BaseColor"), Vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetVector("_Rect"), Vec4(1, 2, 3, 4));

    Texture2D tex(2, 2);
    m.SetTexture("_Mask", &tex);
    EXPECT_EQ(m.GetTexture("_Mask"), &tex);
    EXPECT_EQ(m.GetTextureScale("_Mask"), Vec2(1, 1));
    m.set_mainTextureScale({0.8f, 1});
    m.set_mainTextureOffset({0.1f, 0});
    EXPECT_EQ(m.mainTextureScale(), Vec2(0.8f, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0.1f, 0));
    // Neither the mask nor the main texture's scale and offset stand in for a main texture.
    EXPECT_EQ(m.mainTexture(), nullptr);
}

TEST(Material, TextureReadsAsNullOnceDestroyed) {
    testing::World world;
    Material m;
    auto tex = std::make_unique<Texture2D>(2, 2);
    m.set_mainTexture(tex.get());
    // The material doesn't own its texture, and must notice the destruction instead of handing out
    // a dangling pointer.
    tex.reset();
    EXPECT_EQ(m.mainTexture(), nullptr);
}

TEST(Material, KeywordsAreASetInEnableOrder) {
    Material m("Paint");
    m.EnableKeyword("BLEND_ADD");
    m.EnableKeyword("BLEND_MAX");
    // Enabling a keyword again neither adds a second entry nor moves the first.
    m.EnableKeyword("BLEND_ADD");
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"BLEND_ADD", "BLEND_MAX"}));
    m.DisableKeyword("BLEND_ADD");
    // Disabling a keyword that was never on changes nothing.
    m.DisableKeyword("NEVER_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("BLEND_ADD"));
    EXPECT_TRUE(m.IsKeywordEnabled("BLEND_MAX"));
    // Turning every enabled keyword off while iterating a copy leaves none.
    for (auto k : m.shaderKeywords()) m.DisableKeyword(k);
    EXPECT_TRUE(m.shaderKeywords().empty());
}

TEST(Material, RenderQueueFollowsTheShaderUnlessSet) {
    struct Case { const char* shader; int queue; };
    const Case cases[] = {{"Standard", 2000}, {"Unlit/Transparent", 3000}, {"Mobile/Particles/Alpha Blended", 3000},
                          {"UI/Default", 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader);
        EXPECT_EQ(Material(c.shader).renderQueue(), c.queue);
    }
    Material m("Standard");
    // An explicit queue wins over the one the shader would give, here 2000.
    m.set_renderQueue(2450);
    EXPECT_EQ(m.renderQueue(), 2450);
}

TEST(Material, CopyIsANewObjectWithTheSameValues) {
    Material a("Standard");
    a.set_name("Rice");
    a.SetFloat("_Glossiness", 0.4f);
    a.EnableKeyword("K");
    Material b(a);
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_EQ(b.name(), "Rice");
    EXPECT_EQ(b.GetFloat("_Glossiness"), 0.4f);
    // Writing to the copy must leave the source at 0.4, so the property values can't be shared
    // between them.
    b.SetFloat("_Glossiness", 0.9f);
    EXPECT_EQ(a.GetFloat("_Glossiness"), 0.4f);
    EXPECT_TRUE(b.IsKeywordEnabled("K"));
}

TEST(Renderer, MaterialGivesAPerObjectCopyNamedInstance) {
    testing::World world;
    Material shared("Standard");
    shared.set_name("Salmon");
    Material second("Standard");
    second.set_name("Rice");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->set_sharedMaterials({&shared, &second});
    b->set_sharedMaterial(&shared);

    EXPECT_EQ(a->sharedMaterial(), &shared);
    // The first call makes the copy and puts it in the renderer's first slot, which the checks
    // below show from both sides.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->name(), "Salmon (Instance)");
    EXPECT_EQ(a->material(), own) << "asked again, the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws its copy";
    own->set_color({1, 0, 0, 1});
    EXPECT_EQ(shared.color(), Color::White());
    EXPECT_EQ(b->sharedMaterial(), &shared) << "other renderers keep the asset";

    // Slots that already hold a copy keep it, and only the second is copied now. Copying the first
    // again would lose the red set on it.
    auto all = a->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], own);
    EXPECT_EQ(all[1]->name(), "Rice (Instance)");

    auto* none = GameObject::Create("C")->AddComponent<MeshRenderer>();
    // With no material there is nothing to copy, so the result is null.
    EXPECT_EQ(none->material(), nullptr);
}

}  // namespace
}  // namespace rt
