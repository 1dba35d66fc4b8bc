/*
 * Checks that content paths in a template file end up as live assets on the object's components: a
 * sound on an AudioSource and a controller on an Animator. Both tests fill an in-memory asset
 * source, load one template through it, then look at the object that came back or make sure there
 * is none.
 */
#include <gtest/gtest.h>

#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/WavFile.h"
#include "tests/support/World.h"

namespace {
std::string Wav(int frames) { return rt::testing::Wav(std::vector<int16_t>(static_cast<size_t>(frames), 0), 1, 22050); }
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
    // The asset is present but its bytes are no sound, and that one fault refuses the whole
    // template; the lookup below then shows that no Cat was left behind.
    EXPECT_EQ(rt::SceneFile::LoadTemplate(file, "templates/x.json", &assets, false), nullptr);
    EXPECT_EQ(rt::FindGameObject("Cat"), nullptr);
}
