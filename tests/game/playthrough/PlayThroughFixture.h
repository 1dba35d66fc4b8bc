#pragma once
// Whole play-throughs of the built game: started headless as a child process against a loopback
// content server, its progress read back from the data directory it leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace sushi::playthrough {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int code = -1;          // exit code; 128 when a signal ended it
    bool killed = false;    // it reached its kill point
    std::string killLine;   // "kill-point: ..." as the game said it
    std::string output;
};

// Runs the game headless with these options and waits for it (bounded).
inline GameRun RunGame(const std::vector<std::string>& options, const fs::path& log, double seconds = 240) {
    std::vector<std::string> args{SUSHI_GAME_EXE};
    args.insert(args.end(), options.begin(), options.end());
    fs::remove(log);
    GameRun run;
    {
        rt::testing::ChildProcess game(args, {"DISPLAY=", "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}, log);
        if (!game.started()) return run;
        run.code = game.Wait(seconds).value_or(-1);
    }
    run.output = ReadAll(log);
    if (auto at = run.output.find("kill-point: "); at != std::string::npos) {
        run.killed = true;
        run.killLine = run.output.substr(at, run.output.find('\n', at) - at);
    }
    return run;
}

struct ThemeRow {
    int id = 0;
    std::string name;
    int price = 0;
};

// The theme table the game was baked from.
inline const std::vector<ThemeRow>& Themes() {
    static const std::vector<ThemeRow> rows = [] {
        std::vector<ThemeRow> out;
        std::istringstream in(ReadAll(fs::path(SUSHI_ASSETS_DIR) / "MasterData" / "Theme.csv"));
        std::string line;
        std::getline(in, line);  // header: id,name,price
        while (std::getline(in, line)) {
            std::istringstream cells(line);
            std::string id, name, price;
            if (std::getline(cells, id, ',') && std::getline(cells, name, ',') && std::getline(cells, price, ','))
                out.push_back({std::stoi(id), name, std::stoi(price)});
        }
        return out;
    }();
    return rows;
}

inline int PriceOf(const std::string& theme) {
    for (const auto& t : Themes())
        if (t.name == theme) return t.price;
    ADD_FAILURE() << "no theme " << theme;
    return 0;
}

// The player's progress: coins, owned themes (table order), the current theme, collected entries.
struct Progress {
    int coins = 0;
    std::vector<std::string> themes;
    std::string current;
    std::set<int> collected;

    // In the game's own words (PlayThrough::ProgressLine).
    std::string Line() const {
        auto join = [](const auto& items, const char* none) {
            std::string out;
            for (const auto& i : items) {
                std::ostringstream s;
                s << i;
                out += (out.empty() ? "" : ",") + s.str();
            }
            return out.empty() ? std::string(none) : out;
        };
        return "coins " + std::to_string(coins) + "; themes " + join(themes, "Default") + "; current " + current +
               "; collected " + join(collected, "none");
    }
    // What the player owns, in coins: the balance and the price of every theme bought.
    int Worth() const {
        int worth = coins;
        for (const auto& t : themes) worth += PriceOf(t);
        return worth;
    }
    bool Owns(const std::string& theme) const {
        return std::find(themes.begin(), themes.end(), theme) != themes.end();
    }
};

// Parses a line of Progress::Line's form; false when it is not one.
inline bool ParseProgress(const std::string& text, Progress& out) {
    const auto at = text.find("coins ");
    if (at == std::string::npos) return false;
    std::istringstream in(text.substr(at));
    std::string word, themes, current, collected;
    char semi = 0;
    if (!(in >> word >> out.coins >> semi >> word >> themes >> word >> current >> word >> collected)) return false;
    if (!themes.empty() && themes.back() == ';') themes.pop_back();
    if (!current.empty() && current.back() == ';') current.pop_back();
    out.current = current;
    out.themes.clear();
    out.collected.clear();
    std::istringstream t(themes);
    for (std::string name; std::getline(t, name, ',');) out.themes.push_back(name);
    if (collected != "none") {
        std::istringstream c(collected);
        for (std::string id; std::getline(c, id, ',');) out.collected.insert(std::stoi(id));
    }
    return true;
}

// What the data directory holds; the preference store is read as the game would on its next launch.
struct Storage {
    Progress progress;
    std::map<int, std::string> photoKeys;  // the file names the store records
    std::set<int> photos;                  // entries whose photo on disk is a PNG
    bool readable = false;
};

inline Storage ReadStorage(const fs::path& dataDir) {
    Storage s;
    s.progress.current = "Default";
    const fs::path db = dataDir / "prefs.sqlite";
    std::map<std::string, std::string> values;
    if (fs::exists(db)) {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
                s.readable = true;
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    values[k ? k : ""] = v ? v : "";
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
    } else {
        s.readable = true;  // a first launch not far enough to store anything
    }
    auto get = [&](const std::string& key) { return values.count(key) ? values[key] : std::string(); };
    if (auto c = get("PLOVE6_COIN"); !c.empty()) s.progress.coins = std::stoi(c);
    const std::string current = get("PREFS_CURRENT_THEME");
    for (const auto& t : Themes()) {
        // The first theme is everyone's from the start.
        if (t.id == 0 || get("PREFS_PREFIX_KEY_THEME_" + t.name) == "1") s.progress.themes.push_back(t.name);
        if (!current.empty() && std::stoi(current) == t.id) s.progress.current = t.name;
    }
    const std::string match = "PREFS_PREFIX_KEY_COLLECTION_MATCH_", file = "PREFS_PREFIX_KEY_COLLECTION_FILE_";
    for (const auto& [k, v] : values) {
        if (k.rfind(match, 0) == 0 && v == "1") s.progress.collected.insert(std::stoi(k.substr(match.size())));
        if (k.rfind(file, 0) == 0 && !v.empty()) s.photoKeys[std::stoi(k.substr(file.size()))] = v;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir / "collection", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("collection_", 0) != 0 || e.path().extension() != ".png") continue;
        const std::string bytes = ReadAll(e.path());
        if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
            s.photos.insert(std::stoi(name.substr(11)));
    }
    return s;
}

// Preference values a play-through starts from (a player who has saved some coins).
inline void SeedStore(const fs::path& dataDir, int coins) {
    fs::create_directories(dataDir);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &h), SQLITE_OK);
    const std::string sql = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                            "INSERT OR REPLACE INTO prefs VALUES('PLOVE6_COIN', 0, " + std::to_string(coins) + ");";
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// Every entry the store counts as collected has its photo, named as the store says.
inline void ExpectPhotosOfEveryEntry(const Storage& s) {
    for (int id : s.progress.collected) {
        EXPECT_TRUE(s.photos.count(id)) << "entry " << id << " is collected but its photo is missing";
        EXPECT_EQ(s.photoKeys.count(id) ? s.photoKeys.at(id) : "", "collection_" + std::to_string(id) + ".png");
    }
}

}  // namespace sushi::playthrough
