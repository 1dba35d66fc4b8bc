#include <gtest/gtest.h>

#include <set>

#include "game/data/MasterTableParser.h"
#include "runtime/core/Application.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/scenefile/Resources.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/SushiConfig.h"
#include "game/data/SushiPackManager.h"
#include "game/data/ThemeManager.h"
#include "tests/game/data/DataFixture.h"

using namespace sushi;
using sushi::testing::DataTest;

TEST(AuthoredTables, CoverEveryToppingPackCharacterAndThemeAndEveryReaction) {
    rt::testing::World world;
    auto* m = ScriptableAssetManager::Instance();
    m->InitLoad();
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);

    int count = 0;
    const int* ids = SushiConfig::AllNetaIds(count);
    for (int i = 0; i < count; ++i) EXPECT_NO_THROW(m->Neta().FindById(ids[i])) << ids[i];
    for (int pack = 1; pack <= 18; ++pack) {
        ASSERT_NE(m->Pack().FindById(pack), nullptr) << pack;
        EXPECT_FALSE(m->Neta().FindByPackId(pack).empty()) << "pack " << pack << " has no toppings";
    }
    for (int c = 1; c <= 7; ++c) EXPECT_NE(m->Character().FindById(c), nullptr) << c;
    for (int t = 0; t <= 10; ++t) EXPECT_NE(m->Theme().FindById(t), nullptr) << t;

    // Every reaction must be reachable in play.
    bool spicy = false, smelly = false, surprising = false, fainting = false, hotFaint = false;
    for (const auto& r : m->Neta().dataArray) {
        spicy |= r.hotamount > 0;
        smelly |= r.smell > 0;
        surprising |= r.surprise > 0 || r.surpriseamount > 0;
        fainting |= r.faintamount > 0 && r.smell == 0 && r.hotamount == 0;
        hotFaint |= r.faintamount > 0 && r.hotamount > 0;
    }
    EXPECT_TRUE(spicy && smelly && surprising && fainting && hotFaint);

    // Each kitchen's starting pack has something to order.
    for (int k = 1; k <= 3; ++k) {
        std::vector<int> packs{static_cast<int>(SushiPackManager::StartingPack(k))};
        EXPECT_FALSE(m->Neta().FindOrderNetaByPackIds(packs, nullptr).empty()) << k;
    }
}

TEST(MasterTableParser, RefusesBrokenFilesNamingFileAndLine) {
    struct Case { const char* what; std::string text; std::string expect; };
    const std::string header = "id,name,price\n";
    const Case cases[] = {
        {"empty file", "", "Theme.csv:1: the file is empty"},
        {"wrong header", "id,title,price\n", "Theme.csv:1: column 2 is 'title'"},
        {"missing cell", header + "0,Default,0\n1,Sushi\n", "Theme.csv:3: has 2 cells"},
        {"not a number", header + "0,Default,zero\n", "Theme.csv:2: bad value 'zero' for price"},
        {"trailing junk in a number", header + "0,Default,10x\n", "Theme.csv:2: bad value"},
        {"unterminated quote", header + "0,\"Default,0\n", "Theme.csv:2: unterminated quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Theme t;
        t.dataArray.push_back({99, "kept", 1});
        std::string err;
        EXPECT_FALSE(MasterTableParser::Parse(c.text, "Theme.csv", t, err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        ASSERT_EQ(t.dataArray.size(), 1u) << "a refused file changes nothing";
    }
    Theme ok;
    std::string err;
    EXPECT_TRUE(MasterTableParser::Parse("\xEF\xBB\xBFid,name,price\r\n0,\"Default, the one\",0\r\n", "Theme.csv", ok, err));
    ASSERT_EQ(ok.dataArray.size(), 1u);
    EXPECT_EQ(ok.dataArray[0].name, "Default, the one");
}

TEST(MasterTableParser, MultipliersMustBeFiniteAndSmallEnoughToPriceWith) {
    struct Case { const char* cell; bool ok; };
    const Case cases[] = {
        {"1.5", true}, {"0", true}, {"-1", true}, {"1000", true},  // zero or below: no change
        {"inf", false}, {"-inf", false}, {"nan", false}, {"1e30", false}, {"-1e30", false}, {"1e39", false},
        {"1000.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Character ch;
        std::string err;
        const std::string text = std::string("id,name,hot,smell\n1,Cat,1.5,2\n2,Fox,") + c.cell + ",0\n";
        EXPECT_EQ(MasterTableParser::Parse(text, "Character.csv", ch, err), c.ok) << err;
        if (!c.ok) {
            EXPECT_NE(err.find(std::string("Character.csv:3: bad value '") + c.cell + "' for hot"), std::string::npos) << err;
        }
    }
}

TEST_F(DataTest, AToppingNamingAMissingPackEmptiesTheToppingTable) {
    Tables(kNetaHeader + "1002,1,Tuna,10,20,0,0,0,0,0\n1003,42,Ghost,1,1,0,0,0,0,0\n");
    EXPECT_TRUE(ScriptableAssetManager::Instance()->Neta().dataArray.empty());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Neta.csv:3: topping 1003 names pack 42"));
}

TEST(ScriptableAssetManager, AMissingTableIsLoggedAndTheGameGoesOn) {
    rt::testing::World world;
    // A resources folder holding the real tables but a broken theme table.
    std::filesystem::create_directories(world.dataDir() / "MasterData");
    for (const char* t : {"Character.csv", "Neta.csv", "Pack.csv", "Collection.csv"})
        std::filesystem::copy_file(rt::Resources::DefaultFolder() / "MasterData" / t, world.dataDir() / "MasterData" / t);
    rt::WriteFileAtomic(world.dataDir() / "MasterData/Theme.csv", "id,name\n");
    rt::Resources::SetFolder(world.dataDir());
    ScriptableAssetManager::Instance()->InitLoad();
    EXPECT_TRUE(ScriptableAssetManager::Instance()->Theme().dataArray.empty());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "MasterData/Theme.csv:1"));
    EXPECT_FALSE(ScriptableAssetManager::Instance()->Neta().dataArray.empty()) << "the other tables still load";
}

TEST_F(DataTest, LookupsFollowTheirOrderAndIndexRules) {
    Tables(kNetaHeader +
           "2001,16,Natto,10,20,0,1,0,0,0\n"
           "2003,16,Wasabi,1,0,0,0,0,0,0\n"
           "2101,2,Negitoro,10,30,0,0,0,0,0\n"
           "2002,16,Ikura,10,25,0,0,0,0,0\n"
           "2002,16,IkuraLater,11,26,0,0,0,0,0\n");
    const auto& neta = ScriptableAssetManager::Instance()->Neta();
    EXPECT_EQ(neta.FindById(2002).name, "IkuraLater") << "a later row with the same id wins";
    EXPECT_THROW(neta.FindById(9), KeyNotFoundException);
    EXPECT_TRUE(neta.FindByPackId(77).empty());

    std::map<int, int> none;
    auto rows = neta.FindOrderNetaByPackIds({2, 16}, &none);
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int>{2101, 2001, 2002, 2002})) << "pack order first, table order second";
    std::map<int, int> excluded{{2001, 0}};
    EXPECT_EQ(neta.FindOrderNetaByPackIds({16}, &excluded).size(), 2u);

    EXPECT_EQ(SushiPackManager::Instance()->GetTargetPacksToOrder(2), (std::vector<int>{16, 2}));
    EXPECT_TRUE(SushiPackManager::Instance()->GetTargetPacksToOrder(9).empty());
    const auto& theme = ScriptableAssetManager::Instance()->Theme();
    EXPECT_EQ(&theme.ListTheme(), &theme.dataArray);
}

TEST_F(DataTest, CollectionRowsMatchOnTheFirstToppingOnly) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n1003,1,Hamachi,1,1,0,0,0,0,0\n",
           kCharacters, kPacks, "id,neta1,neta2,neta3\n1,1002,0,0\n2,1003,1002,0\n");
    const auto& col = ScriptableAssetManager::Instance()->Collection();
    EXPECT_EQ(col.GetCollectionData(1002).size(), 1u);
    EXPECT_EQ(col.GetCollectionData(1003).size(), 1u);
    EXPECT_TRUE(col.GetCollectionData(1004).empty());
    EXPECT_EQ(col.GetDictionaryByOrder().size(), 2u);
}
