#include <gtest/gtest.h>

#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/World.h"

namespace {

std::string Wav(int frames) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string b = "RIFF";
    u32(b, static_cast<uint32_t>(36 + frames * 2));
    b += "WAVEfmt ";
    u32(b, 16);
    u16(b, 1);
    u16(b, 1);
    u32(b, 22050);
    u32(b, 22050 * 2);
    u16(b, 2);
    u16(b, 16);
    b += "data";
    u32(b, static_cast<uint32_t>(frames * 2));
    b.append(static_cast<size_t>(frames) * 2, '\0');
    return b;
}

}  // namespace

TEST(AssetLoaders, TemplatesGetTheirSoundsAndAnimatorControllersByContentPath) {
    rt::testing::World world;
    rt::MemoryAssetSource assets("archive test");
    assets.Add("clips/coin.wav", Wav(2205));
    assets.Add("animators/customer.json",
               R"({"parameters": [{"name": "Walk", "type": "trigger"}],
                   "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}],
                               "transitions": [{"from": "Idle", "to": "Walk",
                                                "conditions": [{"parameter": "Walk", "mode": "if"}]}]}]})");
    const char* file = R"({"name": "Cat", "components": [
        {"type": "AudioSource", "fields": {"clip": "clips/coin.wav"}},
        {"type": "Animator", "fields": {"controller": "animators/customer.json"}}]})";
    rt::GameObject* cat = rt::SceneFile::LoadTemplate(file, "templates/customer_cat.json", &assets, false);
    ASSERT_NE(cat, nullptr);
    auto* source = cat->GetComponent<rt::AudioSource>();
    ASSERT_NE(source->clip.get(), nullptr);
    EXPECT_NEAR(source->clip->length(), 0.1f, 1e-4f);
    auto* animator = cat->GetComponent<rt::Animator>();
    ASSERT_NE(animator->controller.get(), nullptr);
    EXPECT_TRUE(animator->HasParameter("Walk"));
}

TEST(AssetLoaders, ABrokenSoundRefusesTheFileThatUsesIt) {
    rt::testing::World world;
    rt::MemoryAssetSource assets("archive test");
    assets.Add("clips/bad.wav", "RIFF....not a wav");
    const char* file = R"({"name": "Cat", "components": [{"type": "AudioSource", "fields": {"clip": "clips/bad.wav"}}]})";
    EXPECT_EQ(rt::SceneFile::LoadTemplate(file, "templates/x.json", &assets, false), nullptr);
    EXPECT_EQ(rt::FindGameObject("Cat"), nullptr);
}
