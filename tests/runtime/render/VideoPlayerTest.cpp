/*
 * Tests clips cut from a single tall picture and the player that shows them. StripPng gives each
 * frame its own grey level, which lets a test tell which frame is on display from one pixel.
 * Picture and JSON description go into an in-memory source, and loading the JSON path yields the
 * clip. The player then advances with world steps, reports through its callbacks and puts the
 * current frame into the Image on the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/render/VideoPlayer.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// A clip of `frames` frames of 4×3 pixels, frame i filled with grey level 10 * (i + 1).
std::string StripPng(int frames) {
    // Frames are stacked in one column. Grey levels stay distinct up to 25 frames, where the last
    // is 250; a 26th would wrap past 255.
    Texture2D tex(4, 3 * frames);
    std::vector<Color32> px(static_cast<size_t>(4 * 3 * frames));
    // With three frames, rows 0 to 2 give 3 - 1 - 0 = frame 2 with grey 30, and rows 6 to 8 give
    // frame 0 with grey 10.
    for (int row = 0; row < 3 * frames; ++row) {
        // Rows run bottom to top here; frame 0 is the top of the picture.
        const int frame = frames - 1 - row / 3;
        const auto v = static_cast<uint8_t>(10 * (frame + 1));
        for (int x = 0; x < 4; ++x) px[static_cast<size_t>(row * 4 + x)] = Color32{v, v, v, 255};
    }
    tex.SetPixels32(px);
    auto png = ImageConversion::EncodeToPNG(tex);
    return std::string(png.begin(), png.end());
}

int GreyOf(const Sprite& s) {
    const auto& p = s.texture()->pixels();
    const int x = static_cast<int>(s.rect().x), y = static_cast<int>(s.rect().y);
    return p[static_cast<size_t>((y * s.texture()->width() + x) * 4)];
}

TEST(VideoClip, LoadsFramesTopToBottomAndRefusesWhatDoesNotFit) {
    testing::World world;
    MemoryAssetSource source;
    source.Add("m/strip.png", StripPng(3));
    source.Add("m/ok.json", R"({"frameRate": 6, "frameCount": 3, "frames": "m/strip.png"})");
    auto* clip = source.Load<VideoClip>("m/ok.json");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frameCount(), 3);
    // Three frames at 6 per second last half a second.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GreyOf(*clip->frames[static_cast<size_t>(i)]), 10 * (i + 1));

    // The strip is 9 rows high, so two frames cannot share it evenly, and four columns would leave
    // three frames short of a single row. Each remaining entry breaks one other thing, so a case
    // that loads points to a single missing check.
    const struct {
        const char* what;
        const char* json;
    } bad[] = {
        {"not split evenly", R"({"frameRate": 6, "frameCount": 2, "frames": "m/strip.png"})"},
        {"more columns than frames", R"({"frameRate": 6, "frameCount": 3, "columns": 4, "frames": "m/strip.png"})"},
        {"no picture", R"({"frameRate": 6, "frameCount": 3, "frames": "m/none.png"})"},
        {"a path out of the source", R"({"frameRate": 6, "frameCount": 3, "frames": "../strip.png"})"},
        {"no frame rate", R"({"frameCount": 3, "frames": "m/strip.png"})"},
        {"a zero frame rate", R"({"frameRate": 0, "frameCount": 3, "frames": "m/strip.png"})"},
        {"not JSON", "{"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        // b refers to an element of the array itself, so subtracting the array gives its index.
        // Every case gets its own path and cannot pick up the result of an earlier one.
        const std::string path = std::string("m/bad_") + std::to_string(&b - bad) + ".json";
        source.Add(path, b.json);
        EXPECT_EQ(source.Load<VideoClip>(path), nullptr);
    }
}

TEST(VideoPlayer, PreparesOnALaterFramePlaysByGameTimeAndReportsTheEndOnce) {
    testing::World world;
    MemoryAssetSource source;
    source.Add("m/strip.png", StripPng(3));
    source.Add("m/ok.json", R"({"frameRate": 6, "frameCount": 3, "frames": "m/strip.png"})");
    auto* go = GameObject::Create("Video");
    go->AddComponent<RectTransform>();
    // The player is given no target; it finds this Image on its own object.
    auto* image = go->AddComponent<Image>();
    auto* player = go->AddComponent<VideoPlayer>();
    player->clip = source.Load<VideoClip>("m/ok.json");
    int prepared = 0, ended = 0;
    player->prepareCompleted.Add([&](VideoPlayer*) { ++prepared; });
    player->loopPointReached.Add([&](VideoPlayer*) { ++ended; });

    player->Play();
    // Play only requests the start. Preparation finishes during the next step, so a caller must
    // not expect a picture straight after the call.
    EXPECT_FALSE(player->isPrepared());
    world.Step();
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player->isPlaying());
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(GreyOf(*image->sprite), 10);
    world.Step(12);  // 0.2 s: the second frame
    // 0.2 s at 6 frames per second is 1.2, so the index is 1, counted from 0.
    EXPECT_EQ(player->frame(), 1);
    EXPECT_EQ(GreyOf(*image->sprite), 20);
    // Another second runs far past the half-second clip, so an end reported on every later frame
    // would push the count above 1.
    world.Step(60);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(GreyOf(*image->sprite), 30) << "the last picture stays up";
}

TEST(VideoPlayer, WithoutAClipItReportsAnError) {
    testing::World world;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    std::string error;
    player->errorReceived.Add([&](VideoPlayer*, const std::string& e) { error = e; });
    // Prepare returns without a result; the missing clip is reported through the callback, checked
    // after a step.
    player->Prepare();
    world.Step();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(player->isPrepared());
}

}  // namespace
}  // namespace rt
