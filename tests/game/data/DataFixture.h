/*
 * Gives the data tests a world and a quick way to fill the master tables from CSV text. A test
 * calls Tables with the rows it cares about, and the other tables fall back to small defaults. The
 * text goes through the real parser before it is installed, so the fixture rows obey the same
 * format rules as the game's files.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/data/MasterTableParser.h"
#include "game/data/ScriptableAssetManager.h"
#include "tests/support/World.h"

namespace sushi::testing {

// A world whose master tables are small hand-written ones, so each rule reads its own rows.
class DataTest : public ::testing::Test {
protected:
    rt::testing::World world;

    // The ASSERT lines return only from this function. If a table fails to parse, the failure is
    // recorded and nothing is installed, but the calling test carries on. SetTables takes the
    // collection before the pack, unlike the order of the parameters here.
    void Tables(const std::string& neta, const std::string& character = kCharacters,
                const std::string& pack = kPacks, const std::string& collection = kCollections,
                const std::string& theme = kThemes) {
        Character c;
        Neta n;
        Pack p;
        Collection col;
        Theme t;
        std::string err;
        ASSERT_TRUE(MasterTableParser::Parse(character, "Character.csv", c, err)) << err;
        ASSERT_TRUE(MasterTableParser::Parse(neta, "Neta.csv", n, err)) << err;
        ASSERT_TRUE(MasterTableParser::Parse(pack, "Pack.csv", p, err)) << err;
        ASSERT_TRUE(MasterTableParser::Parse(collection, "Collection.csv", col, err)) << err;
        ASSERT_TRUE(MasterTableParser::Parse(theme, "Theme.csv", t, err)) << err;
        ScriptableAssetManager::Instance()->SetTables(c, n, col, p, t);
    }

    // These are static because default arguments cannot use non-static members, and inline so that
    // several test files can include the header.
    static inline const std::string kNetaHeader =
        "id,packid,name,baseprice,orderprice,hotamount,smell,surprise,surpriseamount,faintamount\n";
    static inline const std::string kCharacters =
        "id,name,hot,smell\n1,Cat,1.5,2\n2,Penguin,0,0\n3,Fox,1.25,0\n";
    // Kitchen 2 owns packs 16 and 2, and kitchen 3 owns 17 and 7 under different sub-kitchens; the
    // lookup tests depend on this layout.
    static inline const std::string kPacks =
        "id,kitchenid,subkitchenid,name,stage,price,base_coin,order\n"
        "1,1,1,StandardSushi,s,0,0,1\n16,2,1,StandardGunkan,s,0,0,2\n17,3,1,StandardMaki,s,0,0,3\n"
        "2,2,1,JapaneseFoods,s,0,0,4\n7,3,2,MakiDecoration,s,0,0,5\n9999,0,0,Invalid,s,0,0,0\n";
    static inline const std::string kCollections = "id,neta1,neta2,neta3\n";
    static inline const std::string kThemes =
        "id,name,price\n0,Default,0\n1,Sushi,500\n2,Freedom,800\n";
};

}  // namespace sushi::testing
