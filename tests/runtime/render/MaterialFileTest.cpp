/*
 * Loads materials from small JSON texts held in memory, checking the values read from good files
 * and that each bad one gives null and a logged error.
 */
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/render/Material.h"
#include "runtime/scenefile/AssetSource.h"
#include "tests/support/World.h"

namespace rt {
namespace {

TEST(MaterialFile, ReadsShaderColourAndFloats) {
    testing::World world;
    MemoryAssetSource source;
    // The colour is in RRGGBBAA order: FF is 255, 80 is 128 and the alpha 40 is 64, each divided
    // by 255.
    source.Add("materials/door.mat", R"({"shader": "Unlit", "color": "#FF800040", "floats": {"_Glossiness": 0.25}})");
    source.Add("materials/wall.mat", R"({"color": [0.5, 0.25, 1]})");
    auto* door = source.Load<Material>("materials/door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->shader(), "Unlit");
    EXPECT_NEAR(door->color().r, 1.0f, 1e-6);
    EXPECT_NEAR(door->color().g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(door->color().a, 64 / 255.0f, 1e-6);
    EXPECT_NEAR(door->GetFloat("_Glossiness"), 0.25f, 1e-6);
    auto* wall = source.Load<Material>("materials/wall.mat");
    ASSERT_NE(wall, nullptr);
    // The file names no shader, so it gets this default.
    EXPECT_EQ(wall->shader(), "Standard");
    EXPECT_NEAR(wall->color().b, 1.0f, 1e-6);
}

TEST(MaterialFile, RefusesWhatIsNotAMaterial) {
    // The cases cover a wrong root, broken JSON, bad colour digits, wrong value types and textures
    // the source doesn't hold.
    const char* bad[] = {"[1, 2]", "not json", R"({"color": "#12345"})", R"({"color": "#GG0000"})",
                         R"({"floats": {"_Glossiness": "shiny"}})", R"({"mainTexture": "textures/none.png"})",
                         R"({"textures": ["textures/n.png"]})", R"({"textures": {"_BumpMap": 3}})",
                         R"({"textures": {"_BumpMap": "textures/none.png"}})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A fresh world for each text starts a fresh log, so the error counted below belongs to
        // this text.
        testing::World world;
        MemoryAssetSource source;
        source.Add("materials/bad.mat", text);
        EXPECT_EQ(source.Load<Material>("materials/bad.mat"), nullptr);
        EXPECT_GE(world.log().Count(LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace rt
