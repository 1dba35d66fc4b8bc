#pragma once
#include <filesystem>
#include <string>

namespace bake {

// Checks the master tables (assets/MasterData/*.csv) with the game's own rules and writes them as
// one SQLite database. False with a message naming the file and line when a table is broken.
bool BakeMasterDatabase(const std::filesystem::path& assets, std::string& databaseBytes, std::string& error);

}  // namespace bake
