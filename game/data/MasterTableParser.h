#pragma once
#include <string>
#include <string_view>

#include "game/data/MasterTables.h"

namespace sushi {

// Reads the master tables from their CSV text (a header row naming the columns, then one row per
// line). A malformed file fills nothing and says why, with the file and line: "Neta.csv:12: ...".
// Kept free of the engine so the baker checks the same rules at build time.
class MasterTableParser {
public:
    static bool Parse(std::string_view text, const std::string& file, Character& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, Neta& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, Pack& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, Collection& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, Theme& out, std::string& error);

    // Cross-table rules: every topping names an existing pack; every recipe names existing toppings.
    static bool CheckNeta(const Neta& neta, const Pack& pack, std::string& error);
    static bool CheckCollection(const Collection& collection, const Neta& neta, std::string& error);
};

}  // namespace sushi
