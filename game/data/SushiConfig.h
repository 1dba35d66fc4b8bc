/*
 * Fixes the integer ids that stand for toppings and decorations, split into enumerations by
 * kitchen and kind, next to two game constants. Code casts them to int where they meet table rows
 * or counters keyed by id, as the order logic does when it fills its map of excluded toppings.
 * Below the class, each enumeration has a hand-written list pairing its names with the same
 * numbers, so adding, renaming or renumbering an enumerator means editing both places. Many names
 * recur with different numbers, so the enumeration has to be chosen along with the name.
 */
#pragma once
#include "runtime/core/Fields.h"

namespace sushi {

// Topping and decoration identifiers. They are the ids of the topping table's rows; the
// thousands digit names the kitchen (1 nigiri, 2 gunkan, 3 maki); x999 means "no topping".
class SushiConfig {
public:
    static constexpr int NUMBER_OF_CUSTOMERS = 6;
    static constexpr float DELAY_TO_SHOW_GUIDE = 3.0f;

    // The values are written out because they must equal ids in the topping table; changing one
    // cuts its link to the row. They have gaps, such as 1006 to 1008 and 1012 to 1101, so counting
    // through the range meets numbers without an enumerator.
    enum class NigiriNetaType : int {
        Wasabi = 1001, Tuna = 1002, Hamachi = 1003, Salmon = 1004, Shrimp = 1005, Octopus = 1006,
        Aji = 1008, Snapper = 1009, Eel = 1010, Scallop = 1011, Squid = 1012,
        Crab = 1101, Hirame = 1102, Kawahagi = 1103, Jellyfish = 1104, Harisenbon = 1105, Kasago = 1106,
        Ankou = 1201, Blobfish = 1202, BobbitWorm = 1203, Viperfish = 1204, GiantIsopod = 1205,
        Piranha = 1301, Pirarucu = 1302, AlligatorGar = 1303, RedtailCatfish = 1304, ElectricEel = 1305,
        Budai = 1401, Gurukun = 1402, Mibai = 1403, Kahaja = 1404, Kure = 1405,
        AncientFish1 = 1501, AncientFish2 = 1502, AncientFish3 = 1503, AncientFish4 = 1504, AncientFish5 = 1505,
        // Not zero, so a test against 0 does not detect the absence of a topping.
        None = 1999,
    };

    // Decorations count from 0 here, outside the four-digit ids, and None is 0 instead of 1999.
    // Wasabi the decoration is 1, while Wasabi the topping is 1001.
    enum class NigiriDecoType : int { None = 0, Wasabi = 1, Aburi = 2, Negi = 3, Onion = 4, Mayonnaise = 5 };

    // Wasabi and Photo also exist in other kitchens under other ids, which is why DetermineOrder
    // lists the ids of each kitchen separately when it excludes them.
    enum class GunkanNetaType : int {
        Natto = 2001, Ikura = 2002, Wasabi = 2003, Popcorn = 2004, Photo = 2005, Cornmayo = 2006,
        Banana = 2007, Okura = 2008, Kimchi = 2009, Gummi = 2010, Tobikko = 2011,
        Negitoro = 2101, Sakuraebi = 2102, Uni = 2103, Takoyaki = 2104, Shirasu = 2105,
        Larva = 2201, Mealworm = 2202, Scorpion = 2203, Spider = 2204, Grasshopper = 2205,
        Beef = 2301, Caviar = 2302, Truffle = 2303, Lobster = 2304, Gold = 2305,
        Fishcanning = 2401, Shutofu = 2402, Coriander = 2403, Cheese = 2404, Dorian = 2405,
        Mango = 2501, Coconut = 2502, Tapioka = 2503, Starfruit = 2504, Pineapple = 2505,
        Doritos = 2601, MnM = 2602, Nut = 2603, Sunflower = 2604, Konpeto = 2605,
        Sun = 2701, Earth = 2702, Moon = 2703, Jupiter = 2704, Saturn = 2705,
        // Camera is an id of its own, distinct from Photo at 2005.
        Camera = 2998, None = 2999,
        // These three have five digits: 20003 / 1000 is 20, not 2, so a kitchen worked out by that
        // division does not come out as gunkan. Their last digits equal the NigiriDecoType values
        // of the same names, 3 to 5.
        Negi = 20003, Onion = 20004, Mayonnaise = 20005,
    };

    // Toppings only; the maki decorations have their own enumeration, although both use ids in the
    // 3000s.
    enum class MakiNetaType : int {
        Salmon = 3001, Avocado = 3002, RedPepper = 3003, KaniKama = 3004, Okura = 3005, Cucumber = 3006,
        Sausage = 3007, Tuna = 3008, Egg = 3009, FriedPrawn = 3010, Eel = 3011, Photo = 3012,
        Churros = 3201, Chocolate = 3202, Gummi = 3203, Strawberry = 3204, Kimchi = 3205,
        Pencil = 3401, Sanma = 3402, Pocky = 3403, StickCandy = 3404,
        Camera = 3998, None = 3999,
    };

    // These ids lie between the topping ids: 3115 is a decoration, 3201 a topping, 3301 a
    // decoration and 3401 a topping again. A single threshold therefore cannot separate the two
    // kinds.
    enum class MakiDecoType : int {
        Tobikko = 3101, Nori = 3102, Ketchup = 3103, Ikura = 3104, Caviar = 3105, Sakuradenbu = 3106,
        ChocoSpray = 3107, SoySauce = 3108, AuroraSauce = 3109, Sesame = 3110, WhippedCream = 3111,
        Tabasco = 3112, Blueberry = 3113, ChocoSauce = 3114, KiwiSauce = 3115,
        StrawberrySauce = 3301, GrapeSauce = 3302, MilkSauce = 3303, BananaSauce = 3304, BlueberrySauce = 3305,
        // The roll sheets sit at 3991 to 3995, just below Camera at 3998 and None at 3999.
        NoriRollSheet = 3991, TobikkoRollSheet = 3992, AvocadoRollSheet = 3993, SalmonRollSheet = 3994,
        WhippedCreamRollSheet = 3995,
        // The same number as MakiNetaType::None, so a bare 3999 does not tell which kind is
        // absent.
        None = 3999,
    };

    // Every topping and decoration id a kitchen can put on a plate, for checks of the tables.
    static const int* AllNetaIds(int& count);
};

}  // namespace sushi

// The lists stand outside the namespace and so spell the types in full. This one has a pair for
// each nigiri topping, None included, and skips 1007 just as the enumeration does.
RT_ENUM_NAMES(sushi::SushiConfig::NigiriNetaType,
              {{"Wasabi", 1001}, {"Tuna", 1002}, {"Hamachi", 1003}, {"Salmon", 1004}, {"Shrimp", 1005},
               {"Octopus", 1006}, {"Aji", 1008}, {"Snapper", 1009}, {"Eel", 1010}, {"Scallop", 1011},
               {"Squid", 1012}, {"Crab", 1101}, {"Hirame", 1102}, {"Kawahagi", 1103}, {"Jellyfish", 1104},
               {"Harisenbon", 1105}, {"Kasago", 1106}, {"Ankou", 1201}, {"Blobfish", 1202}, {"BobbitWorm", 1203},
               {"Viperfish", 1204}, {"GiantIsopod", 1205}, {"Piranha", 1301}, {"Pirarucu", 1302},
               {"AlligatorGar", 1303}, {"RedtailCatfish", 1304}, {"ElectricEel", 1305}, {"Budai", 1401},
               {"Gurukun", 1402}, {"Mibai", 1403}, {"Kahaja", 1404}, {"Kure", 1405}, {"AncientFish1", 1501},
               {"AncientFish2", 1502}, {"AncientFish3", 1503}, {"AncientFish4", 1504}, {"AncientFish5", 1505},
               {"None", 1999}});
// Camera, None and the three five-digit ids come last, in the order of the enumeration, which
// makes the two easy to compare.
RT_ENUM_NAMES(sushi::SushiConfig::GunkanNetaType,
              {{"Natto", 2001}, {"Ikura", 2002}, {"Wasabi", 2003}, {"Popcorn", 2004}, {"Photo", 2005},
               {"Cornmayo", 2006}, {"Banana", 2007}, {"Okura", 2008}, {"Kimchi", 2009}, {"Gummi", 2010},
               {"Tobikko", 2011}, {"Negitoro", 2101}, {"Sakuraebi", 2102}, {"Uni", 2103}, {"Takoyaki", 2104},
               {"Shirasu", 2105}, {"Larva", 2201}, {"Mealworm", 2202}, {"Scorpion", 2203}, {"Spider", 2204},
               {"Grasshopper", 2205}, {"Beef", 2301}, {"Caviar", 2302}, {"Truffle", 2303}, {"Lobster", 2304},
               {"Gold", 2305}, {"Fishcanning", 2401}, {"Shutofu", 2402}, {"Coriander", 2403}, {"Cheese", 2404},
               {"Dorian", 2405}, {"Mango", 2501}, {"Coconut", 2502}, {"Tapioka", 2503}, {"Starfruit", 2504},
               {"Pineapple", 2505}, {"Doritos", 2601}, {"MnM", 2602}, {"Nut", 2603}, {"Sunflower", 2604},
               {"Konpeto", 2605}, {"Sun", 2701}, {"Earth", 2702}, {"Moon", 2703}, {"Jupiter", 2704},
               {"Saturn", 2705}, {"Camera", 2998}, {"None", 2999}, {"Negi", 20003}, {"Onion", 20004},
               {"Mayonnaise", 20005}});
// Photo at 3012 and Camera at 3998 are separate entries here as well.
RT_ENUM_NAMES(sushi::SushiConfig::MakiNetaType,
              {{"Salmon", 3001}, {"Avocado", 3002}, {"RedPepper", 3003}, {"KaniKama", 3004}, {"Okura", 3005},
               {"Cucumber", 3006}, {"Sausage", 3007}, {"Tuna", 3008}, {"Egg", 3009}, {"FriedPrawn", 3010},
               {"Eel", 3011}, {"Photo", 3012}, {"Churros", 3201}, {"Chocolate", 3202}, {"Gummi", 3203},
               {"Strawberry", 3204}, {"Kimchi", 3205}, {"Pencil", 3401}, {"Sanma", 3402}, {"Pocky", 3403},
               {"StickCandy", 3404}, {"Camera", 3998}, {"None", 3999}});
// Wasabi stands for 1 in this list and for 1001 in the nigiri topping list, so a name can be
// turned into a number only together with its type.
RT_ENUM_NAMES(sushi::SushiConfig::NigiriDecoType,
              {{"None", 0}, {"Wasabi", 1}, {"Aburi", 2}, {"Negi", 3}, {"Onion", 4}, {"Mayonnaise", 5}});
// Tobikko, Ikura and Caviar also name gunkan toppings, with other numbers: Ikura is 3104 here and
// 2002 there.
RT_ENUM_NAMES(sushi::SushiConfig::MakiDecoType,
              {{"Tobikko", 3101}, {"Nori", 3102}, {"Ketchup", 3103}, {"Ikura", 3104}, {"Caviar", 3105},
               {"Sakuradenbu", 3106}, {"ChocoSpray", 3107}, {"SoySauce", 3108}, {"AuroraSauce", 3109},
               {"Sesame", 3110}, {"WhippedCream", 3111}, {"Tabasco", 3112}, {"Blueberry", 3113},
               {"ChocoSauce", 3114}, {"KiwiSauce", 3115}, {"StrawberrySauce", 3301}, {"GrapeSauce", 3302},
               {"MilkSauce", 3303}, {"BananaSauce", 3304}, {"BlueberrySauce", 3305}, {"NoriRollSheet", 3991},
               {"TobikkoRollSheet", 3992}, {"AvocadoRollSheet", 3993}, {"SalmonRollSheet", 3994},
               {"WhippedCreamRollSheet", 3995}, {"None", 3999}});
