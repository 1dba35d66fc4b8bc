/*
 * Turns the master CSV tables into the bytes of one SQLite database. The five tables are read and
 * parsed, two checks compare tables with each other, and only then is a temporary database file
 * filled inside a single transaction. The file is closed, read back into memory and deleted. A
 * failed step ends the run with a message in error, and bytes is assigned only at the very end.
 */
#include "tools/bake/MasterDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "game/data/MasterTableParser.h"
#include "runtime/platform/DataDirectory.h"

namespace fs = std::filesystem;

namespace bake {
namespace {

template <typename Table>
bool ReadTable(const fs::path& assets, const char* name, Table& table, std::string& error) {
    const fs::path file = assets / "MasterData" / (std::string(name) + ".csv");
    auto text = rt::ReadFile(file);
    if (!text) {
        error = file.string() + ": missing";
        return false;
    }
    // The label is built from the table name rather than from the real path, so it is the same
    // wherever the assets folder lies.
    return sushi::MasterTableParser::Parse(*text, "assets/MasterData/" + std::string(name) + ".csv", table, error);
}

// Owns one SQLite handle for the length of a scope. SQLite can hand out a handle even when opening
// fails, so the destructor closes it without looking at ok; closing a null handle does nothing.
class Db {
public:
    explicit Db(const fs::path& path) { ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK; }
    ~Db() { sqlite3_close(db); }
    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Inserts one row; values bound by position (never spliced into the text).
    bool Insert(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        bind(st);
        bool done = sqlite3_step(st) == SQLITE_DONE;
        // Finalised whether or not the step succeeded, because sqlite3_close refuses to close a
        // connection that still has open statements.
        sqlite3_finalize(st);
        return done;
    }
    std::string Error() const { return sqlite3_errmsg(db); }
    sqlite3* db = nullptr;
    bool ok = false;
};

// SQLITE_TRANSIENT makes SQLite copy the text at once, so s need not outlive the call.
void Text(sqlite3_stmt* st, int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool BakeMasterDatabase(const fs::path& assets, std::string& bytes, std::string& error) {
    sushi::Character character;
    sushi::Neta neta;
    sushi::Pack pack;
    sushi::Collection collection;
    sushi::Theme theme;
    if (!ReadTable(assets, "Character", character, error) || !ReadTable(assets, "Neta", neta, error) ||
        !ReadTable(assets, "Pack", pack, error) || !ReadTable(assets, "Collection", collection, error) ||
        !ReadTable(assets, "Theme", theme, error))
        return false;
    if (!sushi::MasterTableParser::CheckNeta(neta, pack, error) ||
        !sushi::MasterTableParser::CheckCollection(collection, neta, error))
        return false;

    const fs::path tmp = fs::temp_directory_path() / ("sushi-master-" + std::to_string(::getpid()) + ".sqlite");
    // A leftover file of the same name could already hold the tables, and CREATE TABLE would fail.
    fs::remove(tmp);
    {
        // The end of this block closes the connection before the file is read back and deleted.
        Db db(tmp);
        // page_size has to come before the first table, as it takes effect when the database is
        // created. journal_mode=OFF gives up rollback, so a failed run leaves nothing usable in
        // the file. The inserts below name no columns, so the column order here fixes their bind
        // positions.
        bool ok = db.ok && db.Exec("PRAGMA page_size=4096; PRAGMA journal_mode=OFF; BEGIN;") &&
                  db.Exec("CREATE TABLE Character(id INTEGER, name TEXT, hot REAL, smell REAL);"
                          "CREATE TABLE Neta(id INTEGER, packid INTEGER, name TEXT, baseprice INTEGER, orderprice INTEGER,"
                          " hotamount INTEGER, smell INTEGER, surprise INTEGER, surpriseamount INTEGER, faintamount INTEGER);"
                          "CREATE TABLE Pack(id INTEGER, kitchenid INTEGER, subkitchenid INTEGER, name TEXT, stage TEXT,"
                          " price INTEGER, base_coin INTEGER, \"order\" INTEGER);"
                          "CREATE TABLE Collection(id INTEGER, neta1 INTEGER, neta2 INTEGER, neta3 INTEGER);"
                          "CREATE TABLE Theme(id INTEGER, name TEXT, price INTEGER);");
        // Once ok is false the && skips the remaining inserts, so db still holds the message of
        // the statement that failed.
        for (const auto& r : character.dataArray)
            ok = ok && db.Insert("INSERT INTO Character VALUES(?,?,?,?)", [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 1, r.id);
                Text(s, 2, r.name);
                sqlite3_bind_double(s, 3, r.hot);
                sqlite3_bind_double(s, 4, r.smell);
            });
        for (const auto& r : neta.dataArray)
            ok = ok && db.Insert("INSERT INTO Neta VALUES(?,?,?,?,?,?,?,?,?,?)", [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 1, r.id);
                sqlite3_bind_int(s, 2, r.packid);
                Text(s, 3, r.name);
                // Same order as the columns from baseprice on: v[0] binds at position 4 and v[6],
                // faintamount, at 10.
                int v[] = {r.baseprice, r.orderprice, r.hotamount, r.smell, r.surprise, r.surpriseamount, r.faintamount};
                for (int i = 0; i < 7; ++i) sqlite3_bind_int(s, 4 + i, v[i]);
            });
        for (const auto& r : pack.dataArray)
            ok = ok && db.Insert("INSERT INTO Pack VALUES(?,?,?,?,?,?,?,?)", [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 1, r.id);
                sqlite3_bind_int(s, 2, r.kitchenid);
                sqlite3_bind_int(s, 3, r.subkitchenid);
                Text(s, 4, r.name);
                Text(s, 5, r.stage);
                sqlite3_bind_int(s, 6, r.price);
                sqlite3_bind_int(s, 7, r.base_coin);
                sqlite3_bind_int(s, 8, r.order);
            });
        for (const auto& r : collection.dataArray)
            ok = ok && db.Insert("INSERT INTO Collection VALUES(?,?,?,?)", [&](sqlite3_stmt* s) {
                int v[] = {r.id, r.neta1, r.neta2, r.neta3};
                for (int i = 0; i < 4; ++i) sqlite3_bind_int(s, 1 + i, v[i]);
            });
        for (const auto& r : theme.dataArray)
            ok = ok && db.Insert("INSERT INTO Theme VALUES(?,?,?)", [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 1, r.id);
                Text(s, 2, r.name);
                sqlite3_bind_int(s, 3, r.price);
            });
        ok = ok && db.Exec("COMMIT;");
        if (!ok) {
            error = "master database: " + db.Error();
            return false;
        }
    }
    auto data = rt::ReadFile(tmp);
    fs::remove(tmp);
    if (!data) {
        error = "master database: cannot read it back";
        return false;
    }
    bytes = std::move(*data);
    return true;
}

}  // namespace bake
