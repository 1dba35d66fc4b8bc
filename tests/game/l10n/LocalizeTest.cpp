/*
 * Tests how texts and pictures are chosen by language. The text tests load a JSON table into the
 * LocalizeManager, look keys up and check the result, the table's size or the log. The language
 * comes from the device facts unless a test sets it on the manager, and the manager keeps the
 * first one it reads, so a test must set the device language before it first uses the manager. The
 * picture components ask the device directly and show one picture of a pair.
 */
#include <gtest/gtest.h>

#include "game/l10n/LocalizeManager.h"
#include "game/l10n/LocalizedSprite.h"
#include "runtime/platform/DeviceInfo.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// Changes the language alone: the other facts are read first and written back as they were.
void SetDeviceLanguage(const std::string& language) {
    rt::DeviceFacts facts = rt::DeviceInfo::Get();
    facts.systemLanguage = language;
    rt::DeviceInfo::Set(facts);
}

// Besides good rows it holds a repeated key, a row with no texts, a row with no key, a text that
// is a number and an entry that is not an object. The loader must get past each of them and still
// keep the rows around it.
const char* kTable = R"([
  {"key": "hello", "English": "Hello", "ChineseSimplified": "你好", "Japanese": "こんにちは"},
  {"key": "hello", "English": "Second", "ChineseSimplified": "第二", "Japanese": "二番目"},
  {"key": "only_english", "English": "Only English"},
  {"key": "no_texts"},
  {"English": "a row without a key"},
  {"key": "odd", "English": 7, "Japanese": "奇妙"},
  "not a row"
])";

TEST(LocalizeManager, ChoosesTheTextByLanguage) {
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // The fallback works on the language, not on the single text. French and Unknown use the
    // English column and ChineseTraditional the simplified one, but a known language whose text is
    // missing from the row gives an empty string. Only a key that is not in the table gives the
    // question marks.
    const Case cases[] = {
        {"English", "hello", "Hello"},
        {"Japanese", "hello", "こんにちは"},
        {"ChineseSimplified", "hello", "你好"},
        {"ChineseTraditional", "hello", "你好"},
        {"French", "hello", "Hello"},
        {"Unknown", "hello", "Hello"},
        {"Japanese", "only_english", ""},  // a text the row lacks is empty, not English
        {"ChineseSimplified", "only_english", ""},
        {"Japanese", "no_texts", ""},
        {"English", "odd", ""},  // a text that is not a string is absent
        {"Japanese", "odd", "奇妙"},
        {"English", "missing", "????????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        // A new World for each case, so that the language read in one case does not carry over to
        // the next.
        rt::testing::World world;
        SetDeviceLanguage(c.language);
        auto* localize = LocalizeManager::Instance();
        localize->LoadFromJsonText(kTable);
        EXPECT_EQ(localize->Text(c.key), c.text);
    }
}

TEST(LocalizeManager, TheFirstRowOfAKeyWinsAcrossLoads) {
    rt::testing::World world;
    auto* localize = LocalizeManager::Instance();
    localize->set_Language("English");
    localize->LoadFromJsonText(kTable);
    localize->LoadFromJsonText(R"([{"key": "hello", "English": "Later"}, {"key": "new", "English": "New"}])");
    EXPECT_EQ(localize->Text("hello"), "Hello");
    EXPECT_EQ(localize->Text("new"), "New");
    // hello, only_english, no_texts and odd from the first load, and new from the second. The
    // repeated hello rows, the row without a key and the bare string add nothing.
    EXPECT_EQ(localize->localizedMap().size(), 5u);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "rows have no key"));
}

TEST(LocalizeManager, UnknownKeysAreLogged) {
    rt::testing::World world;
    auto* localize = LocalizeManager::Instance();
    localize->LoadFromJsonText(kTable);
    EXPECT_EQ(localize->Text("nope"), "????????");
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Unknown localized key: nope"));
}

TEST(LocalizeManager, ABrokenTableLeavesAnEmptyTable) {
    // The object and the bare number are valid JSON but not a list of rows. The last table breaks
    // off inside its first row, and even that row's key must not get in.
    const char* tables[] = {"", "{not json", R"({"key": "hello"})", "42", R"([{"key": "hello")"};
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        rt::testing::World world;
        auto* localize = LocalizeManager::Instance();
        localize->LoadFromJsonText(t);
        // A failed load still counts as initialized, so lookups go on working and answer as for an
        // unknown key.
        EXPECT_TRUE(localize->isInitialized());
        EXPECT_TRUE(localize->localizedMap().empty());
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "LocalizeManager"));
        EXPECT_EQ(localize->Text("hello"), "????????");
    }
}

TEST(LocalizeManager, TheShippedTableHasEveryTextInEveryLanguage) {
    rt::testing::World world;
    auto* localize = LocalizeManager::Instance();
    localize->LoadFromJson();
    // Without this an empty table would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(localize->localizedMap().empty());
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    for (const auto& [key, row] : localize->localizedMap()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(row.en && !row.en->empty());
        EXPECT_TRUE(row.ch && !row.ch->empty());
        EXPECT_TRUE(row.ja && !row.ja->empty());
    }
    localize->set_Language("Japanese");
    EXPECT_EQ(localize->Text("button_yes"), "はい");
}

TEST(LocalizeManager, TheLanguageIsReadOnceFromTheDevice) {
    rt::testing::World world;
    SetDeviceLanguage("Japanese");
    auto* localize = LocalizeManager::Instance();
    EXPECT_EQ(localize->Language(), "Japanese");
    SetDeviceLanguage("English");
    // A later change of the device's language is not picked up; only set_Language changes it.
    EXPECT_EQ(localize->Language(), "Japanese");
    localize->set_Language("ChineseSimplified");
    EXPECT_EQ(localize->Language(), "ChineseSimplified");
}

TEST(LocalizedPictures, ShowTheJapanesePictureOnlyOnAJapaneseDevice) {
    const std::pair<const char*, bool> cases[] = {
        {"Japanese", true}, {"English", false}, {"French", false}, {"ChineseSimplified", false}};
    for (const auto& [language, japanese] : cases) {
        SCOPED_TRACE(language);
        rt::testing::World world;
        SetDeviceLanguage(language);
        // The manager's own language does not matter: the pictures ask the device.
        LocalizeManager::Instance()->set_Language("Japanese");

        auto* sprite = rt::GameObject::Create("Sprite")->AddComponent<LocalizedSprite>();
        sprite->ja = rt::GameObject::Create("ja");
        sprite->en = rt::GameObject::Create("en");
        // The sprite's object is active from the start, so its pictures are assigned before the
        // first frame, in which it makes its choice.
        world.Step();
        EXPECT_EQ(sprite->ja->activeSelf(), japanese);
        EXPECT_EQ(sprite->en->activeSelf(), !japanese);

        // The switcher decides when it is created.
        auto* holder = rt::GameObject::Create("Switcher");
        // Kept inactive until both pictures are assigned, because the switcher chooses on
        // activation, with no frame in between.
        holder->SetActive(false);
        auto* sw = holder->AddComponent<ImgSwitcher>();
        sw->img_j = rt::GameObject::Create("img_j");
        sw->img_e = rt::GameObject::Create("img_e");
        holder->SetActive(true);
        EXPECT_EQ(sw->img_j->activeSelf(), japanese);
        EXPECT_EQ(sw->img_e->activeSelf(), !japanese);
    }
}

}  // namespace
}  // namespace sushi
