/*
 * Lets a test work the counter's screens through the input layer: CounterButton or One finds a
 * control, Tap presses it, and WaitFor steps the world until the state manager reports the
 * expected scene. A reported scene may still need a frame or more before its objects are read.
 */
#pragma once
// The counter with the screens it opens: a finger on their buttons and the back key, as a
// player would press them.
#include <string>

#include "game/counter/CounterUIHandler.h"
#include "game/menus/CollectionsUIHandler.h"
#include "game/menus/ThemeShopPanel.h"
#include "game/menus/ThemeShopUIHandler.h"
#include "runtime/input/Input.h"
#include "runtime/ui/RectTransform.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi::testing {

class CounterScreens {
public:
    CounterWorld w;

    // Steps the 30 settling frames only if the counter opened; the comma then yields true.
    bool Open() { return w.OpenCounter() && (w.world.Step(30), true); }

    // The first instance that belongs to a scene, or null. With several, the search order decides.
    template <typename T>
    static T* One() {
        auto all = rt::Object::FindAllOfType<T>();
        for (T* t : all)
            if (t->gameObject() && t->gameObject()->scene()) return t;
        return nullptr;
    }
    static ST Current() { return StateManager::Instance()->GetCurrentScene(); }
    bool WaitFor(ST scene, int frames = 600) {
        return w.world.RunUntil([scene] { return Current() == scene; }, frames);
    }

    // A finger down and up on the centre of what `c` draws.
    void Tap(const rt::Component* c) {
        // A failed assertion leaves only Tap; the calling test runs on.
        ASSERT_NE(c, nullptr);
        auto* rect = c->GetComponent<rt::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const rt::Vec2 at = rect->ScreenRect().center();
        rt::Input::FeedPointerDown(0, at);
        // Holds the finger down for two frames so that the press is seen before the release.
        w.world.Step(2);
        rt::Input::FeedPointerUp(0, at);
        w.world.Step(1);
    }
    void PressBack() {
        rt::Input::FeedKey(rt::KeyCode::Escape, true);
        w.world.Step(1);
        // Releasing the key lets the next PressBack count as a new press.
        rt::Input::FeedKey(rt::KeyCode::Escape, false);
        w.world.Step(1);
    }
    // An unknown name or an absent counter gives null, which Tap reports as a failure.
    static rt::Button* CounterButton(const char* name) {
        auto* ui = One<CounterUIHandler>();
        rt::GameObject* go = nullptr;
        if (ui && std::string(name) == "Button_Zukan") go = ui->collectionButtonObject.get();
        if (ui && std::string(name) == "Button_ThemeShop") go = ui->themeShopButtonObject.get();
        if (ui && std::string(name) == "Button_Home") go = ui->homeButtonObject.get();
        return go ? go->GetComponent<rt::Button>() : nullptr;
    }
    static ThemeShopPanel* Panel(ThemeManager::ThemeType theme) {
        for (auto* p : rt::Object::FindAllOfType<ThemeShopPanel>())
            if (p->gameObject()->scene() && p->themeId == theme) return p;
        return nullptr;
    }
};

}  // namespace sushi::testing
