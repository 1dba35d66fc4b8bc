// --album and --shop: a developer's way to the collections album or the theme shop, through the
// counter as a player goes (their buttons' own request). With --shop, --coins N first sets the
// balance to N, to look at what N coins can buy.
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/data/CoinManager.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

void Walk(rt::Engine& engine, const char* name, ST destination) {
    DeveloperLaunch::Walk(engine, name, [destination](ST current, const rt::Component& caller) {
        if (current == destination) return DeveloperLaunch::Step::Done;
        if (current == ST::SplashScene || current == ST::StartScene) {
            StateManager::Instance()->Request(API::GoToNextScene, &caller);
            return DeveloperLaunch::Step::Asked;
        }
        if (current != ST::CounterScene) return DeveloperLaunch::Step::Wait;
        StateManager::Instance()->Request(API::PushScene, &caller, TransitionParam{{"SceneType", destination}});
        return DeveloperLaunch::Step::Asked;
    });
}

void Install(rt::Engine& engine) {
    if (rt::CommandLine::Has("album")) Walk(engine, "AlbumLaunch", ST::CollectionsScene);
    if (!rt::CommandLine::Has("shop")) return;
    if (auto coins = rt::CommandLine::Get("coins")) {
        auto hook = std::make_shared<int>(-1);
        *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, text = *coins] {
            engine.RemoveHook(*hook);
            try {
                const int n = std::stoi(text);
                if (n < 0) throw std::out_of_range(text);
                rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, n);
                rt::PlayerPrefs::Save();
            } catch (const std::exception&) {
                rt::Log::Warning("--coins: '{}' is not a balance", text);
            }
        });
    }
    Walk(engine, "ShopLaunch", ST::ThemeShopScene);
}
RT_ENGINE_MODULE("MenuLaunch", Install);

}  // namespace
}  // namespace sushi
