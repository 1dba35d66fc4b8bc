#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/MasterTables.h"

namespace sushi {

// Reads the master tables from their CSV text (a header row naming the columns, then one row per
// line). A malformed file fills nothing and says why, with the file and line: "Neta.csv:12: ...".
// Given `rowErrors`, a bad row is left out and told there instead, and the rest of the table
// loads; the header must still be right. Kept free of the engine so the baker checks the same
// rules at build time (strictly: it passes no `rowErrors`).
class MasterTableParser {
public:
    static bool Parse(std::string_view text, const std::string& file, Character& out, std::string& error,
                      std::vector<std::string>* rowErrors = nullptr);
    static bool Parse(std::string_view text, const std::string& file, Neta& out, std::string& error,
                      std::vector<std::string>* rowErrors = nullptr);
    static bool Parse(std::string_view text, const std::string& file, Pack& out, std::string& error,
                      std::vector<std::string>* rowErrors = nullptr);
    static bool Parse(std::string_view text, const std::string& file, Collection& out, std::string& error,
                      std::vector<std::string>* rowErrors = nullptr);
    static bool Parse(std::string_view text, const std::string& file, Theme& out, std::string& error,
                      std::vector<std::string>* rowErrors = nullptr);

    // Cross-table rules: every topping names an existing pack; every recipe names existing toppings.
    static bool CheckNeta(const Neta& neta, const Pack& pack, std::string& error);
    static bool CheckCollection(const Collection& collection, const Neta& neta, std::string& error);
    // The same rules, leaving out each row that breaks them and telling it in `rowErrors`.
    static void DropUnknownReferences(Neta& neta, const Pack& pack, Collection& collection,
                                      std::vector<std::string>& rowErrors);
};

}  // namespace sushi
