/*
 * Checks that a LocalizedText looks up its key as it wakes and writes the result into the Text
 * beside it, with the question marks for an unknown key.
 */
#include <gtest/gtest.h>

#include "game/l10n/LocalizeManager.h"
#include "game/l10n/LocalizedText.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/ui/Text.h"
#include "tests/support/World.h"

namespace sushi {

TEST(LocalizedText, FillsItsLabelInTheDeviceLanguageWhenCreated) {
    struct Case { const char* language; const char* key; const char* text; };
    const Case cases[] = {
        {"Japanese", "hello", "こんにちは"},
        {"English", "hello", "Hello"},
        {"English", "missing", "????????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        rt::testing::World world;
        rt::DeviceFacts facts = rt::DeviceInfo::Get();
        facts.systemLanguage = c.language;
        rt::DeviceInfo::Set(facts);
        LocalizeManager::Instance()->LoadFromJsonText(
            R"([{"key": "hello", "English": "Hello", "ChineseSimplified": "你好", "Japanese": "こんにちは"}])");

        // The template is detached, so it stays asleep while its key is set. Instantiate makes a
        // copy that carries the key and wakes at once, which is why the label can be checked
        // without stepping the World.
        auto* go = rt::GameObject::CreateDetached("Label");
        auto* label = go->AddComponent<rt::Text>();
        auto* localized = go->AddComponent<LocalizedText>();
        localized->key = c.key;
        auto* shown = rt::Instantiate(go);  // created: Awake fills the label
        EXPECT_EQ(shown->GetComponent<rt::Text>()->text(), c.text);
        EXPECT_EQ(label->text(), "") << "the template itself never wakes";
    }
}

}  // namespace sushi
