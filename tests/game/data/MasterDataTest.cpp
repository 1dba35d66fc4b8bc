/*
 * Checks the master data tables at three levels. The authored tables are loaded as the game loads
 * them and searched for gaps that would stop play, such as an order that cannot be served.
 * MasterTableParser is fed broken text to see what it refuses and how it names the place.
 * ScriptableAssetManager is then given tables whose rows point at each other, to see that bad rows
 * are dropped, good ones stay and look-ups follow the rows that remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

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
    // Bad rows are dropped with an error line rather than stopping the load, so a clean log is
    // what shows that no authored row was lost.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);

    int count = 0;
    const int* ids = SushiConfig::AllNetaIds(count);
    // A topping look-up throws when the id is unknown, while the pack, character and theme
    // look-ups return null; hence the two kinds of check.
    for (int i = 0; i < count; ++i) EXPECT_NO_THROW(m->Neta().FindById(ids[i])) << ids[i];
    for (int pack = 1; pack <= 18; ++pack) {
        ASSERT_NE(m->Pack().FindById(pack), nullptr) << pack;
        EXPECT_FALSE(m->Neta().FindByPackId(pack).empty()) << "pack " << pack << " has no toppings";
    }
    for (int c = 1; c <= 7; ++c) EXPECT_NE(m->Character().FindById(c), nullptr) << c;
    // Themes count from 0, unlike packs and characters, so this loop covers eleven rows.
    for (int t = 0; t <= 10; ++t) EXPECT_NE(m->Theme().FindById(t), nullptr) << t;

    // Every reaction must be reachable in play.
    bool spicy = false, smelly = false, surprising = false, fainting = false, hotFaint = false;
    for (const auto& r : m->Neta().dataArray) {
        spicy |= r.hotamount > 0;
        smelly |= r.smell > 0;
        surprising |= r.surprise > 0 || r.surpriseamount > 0;
        // Fainting must be possible without heat or smell, and separately together with heat. A
        // topping that both smells and makes a customer faint, without heat, satisfies neither
        // flag.
        fainting |= r.faintamount > 0 && r.smell == 0 && r.hotamount == 0;
        hotFaint |= r.faintamount > 0 && r.hotamount > 0;
    }
    EXPECT_TRUE(spicy && smelly && surprising && fainting && hotFaint);

    // Each kitchen's starting pack has something to order.
    for (int k = 1; k <= 3; ++k) {
        // The null passed below means that no topping is excluded from the search.
        std::vector<int> packs{static_cast<int>(SushiPackManager::StartingPack(k))};
        EXPECT_FALSE(m->Neta().FindOrderNetaByPackIds(packs, nullptr).empty()) << k;
    }
}

TEST(AuthoredTables, EveryOrderCanBeServedAwesomeAndPaysSomething) {
    rt::testing::World world;
    auto* m = ScriptableAssetManager::Instance();
    m->InitLoad();
    // Never a counted piece on a plate: empty slots, camera entries, sauces only painted, outer sheets.
    const std::set<int> neverOnAPlate{1999, 2998, 2999, 3998, 3999, 3103, 3108, 3109, 3112, 3114,
                                      3115, 3301, 3302, 3303, 3304, 3305, 3991, 3992, 3993, 3994, 3995};
    // These may lie on a plate but must not be asked for. None of them is in the set above, so
    // each still needs an order price: on an Awesome plate it may be the greatest id and set the
    // price.
    const std::set<int> neverOrdered{1001, 2003, 20003, 20004, 20005};
    for (const auto& row : m->Neta().dataArray) {
        SCOPED_TRACE(row.id);
        const bool onAPlate = !neverOnAPlate.count(row.id);
        // The greatest id on a plate prices it, so whatever can sit beside an order has a price.
        if (onAPlate) {
            EXPECT_GT(row.orderprice, 0) << row.name;
        } else {
            // An order price of 0 keeps a row out of FindOrderNetaByPackIds, so a topping that is
            // never served cannot be ordered through that search.
            EXPECT_EQ(row.orderprice, 0) << row.name << " can be ordered but never served";
        }
    }
    // The first round draws from the whole starting pack: only rows that can be served.
    for (int k = 1; k <= 3; ++k)
        for (const auto& row : m->Neta().FindByPackId(static_cast<int>(SushiPackManager::StartingPack(k)))) {
            SCOPED_TRACE(row.id);
            // Both sets matter here, because this draw takes the pack's rows as they are and does
            // not go through the search that skips an order price of 0.
            EXPECT_FALSE(neverOnAPlate.count(row.id) || neverOrdered.count(row.id)) << row.name;
        }
    // Later rounds draw from every pack of the kitchen; what must never be ordered is in none.
    for (int k = 1; k <= 3; ++k)
        for (int pack : SushiPackManager::Instance()->GetTargetPacksToOrder(k))
            for (const auto& row : m->Neta().FindByPackId(pack)) EXPECT_FALSE(neverOrdered.count(row.id)) << row.id;
}

TEST(AuthoredTables, EveryAlbumPageHasTwelveEntries) {
    rt::testing::World world;
    auto* m = ScriptableAssetManager::Instance();
    m->InitLoad();
    const auto byId = m->Collection().GetDictionaryByOrder();
    ASSERT_FALSE(byId.empty());
    // The map is sorted by id, so its last key is the greatest. Adding 11 rounds up to whole
    // pages: 24 entries give 35 / 12 = 2 pages, 25 give 36 / 12 = 3.
    const int pages = (byId.rbegin()->first + 11) / 12;
    // Finds gaps, including empty places at the end of the last page.
    for (int id = 1; id <= pages * 12; ++id) EXPECT_EQ(byId.count(id), 1u) << "no row for entry " << id;
    // A map holds one entry per id and hides duplicates. Comparing the number of rows with the
    // number of places reveals a repeated id.
    EXPECT_EQ(m->Collection().dataArray.size(), static_cast<size_t>(pages * 12)) << "one row per entry";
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
        // A row already in the table shows whether a refused file leaves the old contents alone;
        // the parser must not clear or half fill the table before it knows the text is good.
        t.dataArray.push_back({99, "kept", 1});
        std::string err;
        EXPECT_FALSE(MasterTableParser::Parse(c.text, "Theme.csv", t, err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        ASSERT_EQ(t.dataArray.size(), 1u) << "a refused file changes nothing";
    }
    Theme ok;
    std::string err;
    // One good file with three things a spreadsheet may add: a UTF-8 byte order mark, CRLF line
    // ends and a comma inside quotes. If the mark were kept, the first column would not be called
    // "id" and the header would be refused.
    EXPECT_TRUE(MasterTableParser::Parse("\xEF\xBB\xBFid,name,price\r\n0,\"Default, the one\",0\r\n", "Theme.csv", ok, err));
    ASSERT_EQ(ok.dataArray.size(), 1u);
    EXPECT_EQ(ok.dataArray[0].name, "Default, the one");
}

// The largest accepted factor is 1000. 1e30 still fits in a float and needs the limit to be
// refused, while 1e39 is already beyond what a float can hold.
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

TEST_F(DataTest, ARowNamingAMissingPackOrToppingIsLeftOutAlone) {
    // Pack 42 does not exist, so topping 1003 goes; collection 2 uses 1003 and goes in turn. That
    // works only if the collections are checked against the toppings that are left. The zeros in
    // collections 1 and 3 are empty places and do not count as missing toppings.
    Tables(kNetaHeader + "1002,1,Tuna,10,20,0,0,0,0,0\n1003,42,Ghost,1,1,0,0,0,0,0\n1004,1,Salmon,10,20,0,0,0,0,0\n",
           kCharacters, kPacks, "id,neta1,neta2,neta3\n1,1002,0,0\n2,1002,1003,0\n3,1004,0,0\n");
    const auto* m = ScriptableAssetManager::Instance();
    ASSERT_EQ(m->Neta().dataArray.size(), 2u);
    EXPECT_THROW(m->Neta().FindById(1003), KeyNotFoundException);
    EXPECT_NO_THROW(m->Neta().FindById(1004));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "topping 1003 names pack 42"));
    // The recipe that needs the dropped topping goes too; the others stay.
    EXPECT_EQ(m->Collection().GetDictionaryByOrder().size(), 2u);
    // The ids that remain are 1 and 3: dropping a row does not renumber the others.
    EXPECT_EQ(m->Collection().GetDictionaryByOrder().count(2), 0u);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "collection 2 names topping 1003"));
}

TEST_F(DataTest, ATableLookedUpBeforeItsCheckForgetsTheRowsTheCheckDropped) {
    // Looked up once (the indexes are built), then handed over and checked: the bad row goes.
    std::string err;
    Neta neta;
    // The parser looks at cells and not at references between tables, so the row naming pack 42
    // still passes here.
    ASSERT_TRUE(MasterTableParser::Parse(kNetaHeader + "1002,1,Tuna,10,20,0,0,0,0,0\n1003,42,Ghost,1,1,0,0,0,0,0\n"
                                                       "1004,1,Salmon,10,20,0,0,0,0,0\n",
                                         "Neta.csv", neta, err)) << err;
    Pack pack;
    ASSERT_TRUE(MasterTableParser::Parse(kPacks, "Pack.csv", pack, err)) << err;
    Character ch;
    Collection col;
    Theme theme;
    // These look-ups matter for more than their results: they build the indexes by id and by pack
    // that the check must later make obsolete.
    EXPECT_EQ(neta.FindById(1003).name, "Ghost");
    EXPECT_EQ(neta.FindById(1004).name, "Salmon");
    EXPECT_EQ(neta.FindByPackId(42).size(), 1u);
    EXPECT_EQ(pack.FindByKitchenId(2).size(), 2u);
    // The packs are handed over together with the toppings, which lets the check find that 42 is
    // missing.
    ScriptableAssetManager::Instance()->SetTables(ch, neta, col, pack, theme);

    const auto& checked = ScriptableAssetManager::Instance()->Neta();
    ASSERT_EQ(checked.dataArray.size(), 2u);
    EXPECT_THROW(checked.FindById(1003), KeyNotFoundException) << "the dropped row is not found";
    // Salmon moves from the third place to the second when Ghost is dropped, so row positions
    // remembered from before the check would no longer lead to it.
    EXPECT_EQ(checked.FindById(1004).name, "Salmon");
    EXPECT_TRUE(checked.FindByPackId(42).empty());
    ASSERT_EQ(checked.FindByPackId(1).size(), 2u);
    EXPECT_EQ(checked.FindByPackId(1)[1].name, "Salmon");

    // Rows edited by hand after a look-up: the index follows them.
    Neta edited = checked;
    // Erasing changes the number of rows, and the look-ups below follow without a call to
    // RowsChanged.
    edited.dataArray.erase(edited.dataArray.begin());
    EXPECT_THROW(edited.FindById(1002), KeyNotFoundException);
    EXPECT_EQ(edited.FindById(1004).name, "Salmon");
    edited.dataArray[0].id = 1005;
    // Changing an id in place leaves the number of rows as it was, so the table is told explicitly
    // before the next look-up.
    edited.RowsChanged();
    EXPECT_EQ(edited.FindById(1005).name, "Salmon");
    EXPECT_THROW(edited.FindById(1004), KeyNotFoundException);
}

TEST(ScriptableAssetManager, ABadRowOfABuiltInTableIsLeftOutWithAnErrorLine) {
    rt::testing::World world;
    std::filesystem::create_directories(world.dataDir() / "MasterData");
    // The other four tables are copied unchanged, so the error lines counted at the end can come
    // from the topping table alone.
    for (const char* t : {"Character.csv", "Pack.csv", "Collection.csv", "Theme.csv"})
        std::filesystem::copy_file(rt::Resources::DefaultFolder() / "MasterData" / t, world.dataDir() / "MasterData" / t);
    auto neta = rt::ReadFile(rt::Resources::DefaultFolder() / "MasterData/Neta.csv");
    ASSERT_TRUE(neta);
    // Counted before the broken rows go in: the line ends less one for the header. This relies on
    // the file ending with a line break.
    const size_t rows = static_cast<size_t>(std::count(neta->begin(), neta->end(), '\n')) - 1;
    // Three broken rows in the middle: a word for a number, a short row, an open quote.
    const size_t firstRowEnd = neta->find('\n', neta->find('\n') + 1) + 1;
    neta->insert(firstRowEnd, "1777,1,Broken,ten,20,0,0,0,0,0\n1778,1,Short\n1779,1,\"Open,1,1,0,0,0,0,0\n");
    rt::WriteFileAtomic(world.dataDir() / "MasterData/Neta.csv", *neta);
    // The folder must be switched before InitLoad, which reads the tables from it.
    rt::Resources::SetFolder(world.dataDir());
    ScriptableAssetManager::Instance()->InitLoad();
    // The open quote is in the last of the three broken rows, so this count also shows that it
    // ends with its own line and does not swallow the good rows after it.
    EXPECT_EQ(ScriptableAssetManager::Instance()->Neta().dataArray.size(), rows) << "every good row loads";
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "MasterData/Neta.csv:3: bad value 'ten' for baseprice"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "MasterData/Neta.csv:4: has 3 cells"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "MasterData/Neta.csv:5: unterminated quote"));
    // One line per broken row and nothing more.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 3);
}

// The optional last argument chooses between two ways of parsing. Without it, one bad row refuses
// the file; with it, the bad row is left out, its message goes into the list and the parse
// succeeds.
TEST(MasterTableParser, WithoutARowListABadRowStillRefusesTheFile) {
    // The baker checks the authored tables strictly.
    Theme t;
    std::string err;
    std::vector<std::string> bad;
    const std::string text = "id,name,price\n0,Default,0\n1,Sushi,lots\n2,Freedom,800\n";
    EXPECT_FALSE(MasterTableParser::Parse(text, "Theme.csv", t, err));
    EXPECT_TRUE(MasterTableParser::Parse(text, "Theme.csv", t, err, &bad));
    // Rows 0 and 2 are kept; the row between them is the one reported in the list.
    EXPECT_EQ(t.dataArray.size(), 2u);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_NE(bad[0].find("Theme.csv:3: bad value 'lots' for price"), std::string::npos) << bad[0];
    EXPECT_FALSE(MasterTableParser::Parse("id,title,price\n0,Default,0\n", "Theme.csv", t, err, &bad))
        << "a wrong header still refuses the file";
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
    // The later row wins the look-up by id only. Both rows stay in the table, which is why 2002
    // appears twice in the list further down.
    EXPECT_EQ(neta.FindById(2002).name, "IkuraLater") << "a later row with the same id wins";
    EXPECT_THROW(neta.FindById(9), KeyNotFoundException);
    EXPECT_TRUE(neta.FindByPackId(77).empty());

    std::map<int, int> none;
    auto rows = neta.FindOrderNetaByPackIds({2, 16}, &none);
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.id);
    // Pack 2 was asked for first, so 2101 leads although its row stands third. 2003 is missing
    // because its order price is 0.
    EXPECT_EQ(ids, (std::vector<int>{2101, 2001, 2002, 2002})) << "pack order first, table order second";
    // The key alone excludes a topping; its count of 0 makes no difference. Without 2001, and with
    // 2003 skipped for its price, the two rows of 2002 remain.
    std::map<int, int> excluded{{2001, 0}};
    EXPECT_EQ(neta.FindOrderNetaByPackIds({16}, &excluded).size(), 2u);

    // 16 comes before 2, so the packs are not sorted by number.
    EXPECT_EQ(SushiPackManager::Instance()->GetTargetPacksToOrder(2), (std::vector<int>{16, 2}));
    const auto& pack = ScriptableAssetManager::Instance()->Pack();
    struct SubCase { int kitchen, sub; std::vector<int> ids; };
    // For kitchen 3, sub 1 gives pack 17 and sub 2 gives pack 7; 0 or a negative number gives
    // both. A sub without a pack, such as 5, and an unknown kitchen give an empty list and no
    // error.
    for (const SubCase& c : {SubCase{3, 1, {17}}, SubCase{3, 2, {7}}, SubCase{3, 0, {17, 7}}, SubCase{3, -1, {17, 7}},
                            SubCase{3, 5, {}}, SubCase{9, 0, {}}}) {
        SCOPED_TRACE(std::to_string(c.kitchen) + "/" + std::to_string(c.sub));
        std::vector<int> got;
        for (const auto& r : pack.FindByKitchenId(c.kitchen, c.sub)) got.push_back(r.id);
        EXPECT_EQ(got, c.ids);
    }
    EXPECT_TRUE(SushiPackManager::Instance()->GetTargetPacksToOrder(9).empty());
    const auto& theme = ScriptableAssetManager::Instance()->Theme();
    // Comparing addresses shows that ListTheme returns the table's own array and not a copy.
    EXPECT_EQ(&theme.ListTheme(), &theme.dataArray);
}

TEST_F(DataTest, CollectionRowsMatchOnTheFirstToppingOnly) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n1003,1,Hamachi,1,1,0,0,0,0,0\n",
           kCharacters, kPacks, "id,neta1,neta2,neta3\n1,1002,0,0\n2,1003,1002,0\n");
    const auto& col = ScriptableAssetManager::Instance()->Collection();
    // 1002 is also the second topping of row 2, yet only row 1 is found. A match on any place
    // would return two rows here.
    EXPECT_EQ(col.GetCollectionData(1002).size(), 1u);
    EXPECT_EQ(col.GetCollectionData(1003).size(), 1u);
    // An unknown topping gives an empty list; unlike Neta's FindById, this look-up does not throw.
    EXPECT_TRUE(col.GetCollectionData(1004).empty());
    EXPECT_EQ(col.GetDictionaryByOrder().size(), 2u);
}
