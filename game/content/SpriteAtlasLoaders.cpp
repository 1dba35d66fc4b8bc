/*
 * Lists which image gets which atlas sprite for three screens. Each FillImageSettings pairs image
 * references with sprite names in the _imageSettings list inherited from the base loader, so a
 * name here has to match the one in the atlas. The start screen also collects digit sprites once
 * its atlas has arrived and passes them to its number gauge.
 */
#include "game/content/SpriteAtlasLoaders.h"

#include <string>

#include "game/menus/GaugeNumber.h"

namespace sushi {

void LoadingSpriteAtlasLoader::FillImageSettings() {
    _imageSettings = {{loading1, "loading_01"}, {loading2, "loading_02"}, {loading3, "loading_03"}};
}

void ConfirmDialogSpriteAtlasLoader::FillImageSettings() {
    _imageSettings = {{frame, "dialog_frame"},
                      {coin, "dialog_coinicon"},
                      {priceArrow, "dialog_allow"},
                      {yesButton, "button_dialog_yes"},
                      {noButton, "button_dialog_no"},
                      {textRestartJ, "dialog_text_restart_j"},
                      {textRestartE, "dialog_text_restart_e"},
                      {textEndAppJ, "dialog_text_endapp_j"},
                      {textEndAppE, "dialog_text_endapp_e"},
                      {textRetryJ, "dialog_text_tryagain_j"},
                      {textRetryE, "dialog_text_tryagain_e"}};
}

void StartSpriteAtlasLoader::FillImageSettings() {
    _imageSettings = {{logo_e, "logo_e"},           {logo_j, "logo_j"},
                      {startButton, "btn_start"},   {downloadMsg_e, "downloading_e"},
                      {downloadMsg_j, "downloading_j"}, {percent, "DL_%"}};
}

void StartSpriteAtlasLoader::OnSpriteAtlasLoaded(rt::SpriteAtlas& spriteAtlas) {
    // Cleared first so that a second call cannot leave twenty entries. The loop keeps digit d at
    // index d, DL_0 to DL_9.
    _numberSprites.clear();
    for (int i = 0; i <= 9; ++i) _numberSprites.push_back(spriteAtlas.GetSprite("DL_" + std::to_string(i)));
    if (auto* gauge = dynamic_cast<GaugeNumber*>(gaugeNumber.get())) {
        gauge->numberImages = _numberSprites;
        // Redrawn only after the new sprites are set, so a number already on show picks them up.
        gauge->Redraw();
    }
}

RT_REGISTER_COMPONENT(LoadingSpriteAtlasLoader);
RT_REGISTER_COMPONENT(ConfirmDialogSpriteAtlasLoader);
RT_REGISTER_COMPONENT(StartSpriteAtlasLoader);

}  // namespace sushi
