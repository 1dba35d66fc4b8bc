/*
 * Declares the loaders that fill the pictures of the loading scene, the confirmation dialog and
 * the start scene. Each has image references set from scene data through Describe, an atlas name,
 * and a FillImageSettings that pairs the references with sprite names. The base class drives them
 * all, so the references must be set before its Start runs.
 */
#pragma once
#include <memory>
#include <vector>

#include "game/content/SpriteAtlasLoaderBase.h"

namespace sushi {

// The Loading scene's three pictures.
class LoadingSpriteAtlasLoader : public SpriteAtlasLoaderBase {
public:
    // Image references may be empty: the base class skips an image it can't reach and goes on with
    // the next.
    rt::Ref<rt::Image> loading1, loading2, loading3;  // serialized

    static void Describe(rt::Fields<LoadingSpriteAtlasLoader>& f) {
        // Each string is the name under which the scene data refers to the field, so it has to
        // stay in step with that data when a member is renamed.
        f.Field("loading1", &LoadingSpriteAtlasLoader::loading1)
            .Field("loading2", &LoadingSpriteAtlasLoader::loading2)
            .Field("loading3", &LoadingSpriteAtlasLoader::loading3);
    }
    // Becomes part of the path, as in "SpriteAtlases/Loading.{variant}", so it must match the
    // atlas's name.
    std::string GetAtlasName() const override { return "Loading"; }

protected:
    void FillImageSettings() override;
};

// The confirmation dialog's frame, buttons and texts.
class ConfirmDialogSpriteAtlasLoader : public SpriteAtlasLoaderBase {
public:
    rt::Ref<rt::Image> frame, coin, priceArrow, yesButton, noButton;                                 // serialized
    // Each text comes as a pair of images, one ending in J and one in E. The loader fills and
    // shows both; choosing between them is not done here.
    rt::Ref<rt::Image> textRestartJ, textRestartE, textEndAppJ, textEndAppE, textRetryJ, textRetryE;  // serialized

    static void Describe(rt::Fields<ConfirmDialogSpriteAtlasLoader>& f) {
        using C = ConfirmDialogSpriteAtlasLoader;
        f.Field("frame", &C::frame).Field("coin", &C::coin).Field("priceArrow", &C::priceArrow)
            .Field("yesButton", &C::yesButton).Field("noButton", &C::noButton)
            .Field("textRestartJ", &C::textRestartJ).Field("textRestartE", &C::textRestartE)
            .Field("textEndAppJ", &C::textEndAppJ).Field("textEndAppE", &C::textEndAppE)
            .Field("textRetryJ", &C::textRetryJ).Field("textRetryE", &C::textRetryE);
    }
    std::string GetAtlasName() const override { return "ConfirmDialog"; }

protected:
    void FillImageSettings() override;
};

// The start scene's logo, start button, download message and the gauge's number pictures.
class StartSpriteAtlasLoader : public SpriteAtlasLoaderBase {
public:
    rt::Ref<rt::Image> logo_e, logo_j, startButton, downloadMsg_e, downloadMsg_j, percent;  // serialized
    // Only held here for the scene's wiring; it is not an image, so FillImageSettings leaves it
    // out.
    rt::Ref<rt::Component> gaugeNumber;  // serialized: the percentage display; may be absent

    static void Describe(rt::Fields<StartSpriteAtlasLoader>& f) {
        using C = StartSpriteAtlasLoader;
        f.Field("logo_e", &C::logo_e).Field("logo_j", &C::logo_j).Field("startButton", &C::startButton)
            .Field("downloadMsg_e", &C::downloadMsg_e).Field("downloadMsg_j", &C::downloadMsg_j)
            .Field("percent", &C::percent).Field("gaugeNumber", &C::gaugeNumber);
    }
    std::string GetAtlasName() const override { return "Start"; }
    // "DL_0" … "DL_9", once the atlas has arrived: the gauge's digits.
    const std::vector<std::shared_ptr<rt::Sprite>>& NumberSprites() const { return _numberSprites; }

protected:
    void FillImageSettings() override;
    // Picks out the digit sprites, which have no image of their own in the list.
    void OnSpriteAtlasLoaded(rt::SpriteAtlas& spriteAtlas) override;

private:
    // Empty until the atlas arrives, and it stays empty if loading fails. The shared pointers keep
    // the digits alive as long as this loader.
    std::vector<std::shared_ptr<rt::Sprite>> _numberSprites;
};

}  // namespace sushi
