/*
 * Holds the table of downloadable scenes, finds a scene by its name inside the archive, and turns
 * the shared enumerations into text through their registered names.
 */
#include "game/app/AppConst.h"

namespace sushi {

using ST = AppConst::SceneType;

// Only scenes listed here can be found by name; the built-in ones and EndingScene are absent. The
// counter alone is not additive.
const std::map<AppConst::SceneType, AppConst::AssetBundleScene> AppConst::ABScenes = {
    {ST::CounterScene, {"counter_scene", "Counter", false}},
    {ST::NigiriAquariumScene, {"aquarium_scene", "Aquarium", true}},
    {ST::NigiriKitchenScene, {"nigiri_scene", "Nigiri", true}},
    {ST::NigiriKappaCutScene, {"transition_scene", "Transition_kappa", true}},
    {ST::GunkanKitchenScene, {"gunkan_scene", "Gunkan", true}},
    {ST::MakiKitchenScene, {"maki_scene", "Maki", true}},
    {ST::CompleteScene, {"completion_scene", "Completion", true}},
    {ST::CollectionsScene, {"collections_scene", "Collections", true}},
    {ST::ThemeShopScene, {"themeshop_scene", "ThemeShop", true}},
    {ST::CustomerSyncopeCutScene, {"customersyncopecut_scene", "CustomerSyncopeCut", true}},
};

AppConst::SceneType AppConst::GetSceneTypeFromAssetBundleSceneName(std::string_view sceneName) {
    // Compares the second string of each row, not the archive's name: "Nigiri" gives
    // NigiriKitchenScene, but "nigiri_scene" gives Invalid.
    for (const auto& [type, scene] : ABScenes)
        if (scene.ABSceneName == sceneName) return type;
    return SceneType::Invalid;
}

namespace {
template <typename E>
std::string NameOf(E v) {
    // A value without a registered name comes back null and falls through to its digits, so 10009
    // becomes "10009".
    if (const char* n = rt::EnumTraits<E>::Info().NameOf(static_cast<int>(v))) return n;
    return std::to_string(static_cast<int>(v));
}
}  // namespace

std::string EnumName(AppConst::SceneType v) { return NameOf(v); }
std::string EnumName(AppConst::KitchenType v) { return NameOf(v); }
std::string EnumName(AppConst::CharacterType v) { return NameOf(v); }
std::string EnumName(AppConst::CharacterReaction v) { return NameOf(v); }

}  // namespace sushi
