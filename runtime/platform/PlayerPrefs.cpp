#include "runtime/platform/PlayerPrefs.h"
#include "runtime/platform/StorageSync.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "runtime/core/KillPoint.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr int kBusyTimeoutMs = 1000;

// The kind column: a value is only read back as the kind it was written as.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int, float, std::string>;

// What opening a store can end in. Only a store that is really damaged is set aside; a busy or
// failing disk is retried at the next Save.
enum class Opened { Ok, Damaged, Unavailable };

bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:     // a table of the wrong shape
        case SQLITE_CANTOPEN:  // a file we may not read
        case SQLITE_PERM:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

struct Store {
    std::map<std::string, Value> values;
    std::set<std::string> dirty;  // set or deleted since the last good Save
    bool clearAll = false;        // DeleteAll since the last good Save

    bool attached = false;  // `dir` is the directory the values belong to
    fs::path dir;
    bool loaded = false;   // the values on disk were read (perhaps without write access)
    bool failing = false;  // the store cannot be written; Save is retried until it can
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    ~Store() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void Forget() {
        Close();
        values.clear();
        dirty.clear();
        clearAll = false;
        attached = false;
        loaded = false;
        failing = false;
        dir.clear();
    }

    fs::path File() const { return dir / kFileName; }

    bool Exec(const char* sql, int* rcOut = nullptr) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rcOut) *rcOut = rc;
        if (rc != SQLITE_OK) {
            Fail("PlayerPrefs: '{}' failed in {}: {}", sql, File().string(), err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // A row read back from disk: the kind must match the stored type, or the row is skipped.
    void LoadRow(sqlite3_stmt* st, std::map<std::string, Value>& into) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        int kind = sqlite3_column_int(st, 1);
        int type = sqlite3_column_type(st, 2);
        // What was changed here since (a store reopened after a failure) wins over the disk.
        if (clearAll || dirty.count(key)) return;
        if (kind == kInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                into[key] = static_cast<int>(v);
                return;
            }
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite keeps NaN as NULL.
            into[key] = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(sqlite3_column_double(st, 2));
            return;
        } else if (kind == kString && type == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            into[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            return;
        }
        Log::Warning("PlayerPrefs: skipped the unreadable value of '{}' in {}", key, File().string());
    }

    // While the store is known to be failing, repeated retries log quietly.
    template <typename... Args>
    void Fail(fmt::format_string<Args...> f, Args&&... args) {
        if (failing) {
            Log::Debug(f, std::forward<Args>(args)...);
        } else {
            Log::Error(f, std::forward<Args>(args)...);
        }
    }

    // Every row of the open `db` into `loaded`; a failing read leaves nothing of itself behind.
    int ReadRows(std::map<std::string, Value>& loaded) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            LoadRow(st, loaded);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            Fail("PlayerPrefs: cannot read {}: {}", File().string(), sqlite3_errmsg(db));
            loaded.clear();
            return rc == SQLITE_OK ? SQLITE_ERROR : rc;
        }
        return SQLITE_OK;
    }

    void Merge(std::map<std::string, Value>& loaded) {
        for (auto& [k, v] : loaded) values[k] = std::move(v);
        this->loaded = true;
    }

    Opened TryOpen() {
        Close();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            Fail("PlayerPrefs: cannot create {}: {}", dir.string(), ec.message());
            return Opened::Unavailable;
        }
        int rc = sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Fail("PlayerPrefs: cannot open {}: {}", File().string(), sqlite3_errstr(rc));
            Close();
            return IsDamage(rc) && fs::exists(File()) ? Opened::Damaged : Opened::Unavailable;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 0);
        // Checked before anything is written, so a damaged file is set aside as it was found.
        if (rc = Check(); rc != SQLITE_OK) {
            Close();
            return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        }
        // WAL with FULL sync: every Save is on disk when it returns, even across a power cut.
        if (!Exec("PRAGMA journal_mode=WAL", &rc) || !Exec("PRAGMA synchronous=FULL", &rc) ||
            !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                  &rc)) {
            Close();
            return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        }
        std::map<std::string, Value> rows;
        rc = ReadRows(rows);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                                    &upsert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
        if (rc != SQLITE_OK) {
            Close();
            return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        }
        Merge(rows);
        return Opened::Ok;
    }

    // A store that cannot be opened for writing (a read-only or full disk) is still read, and
    // nothing is written beside it: through a copy in the temporary folder, which also takes
    // in a write-ahead log a killed run left; without room for a copy, the file as it stands.
    Opened ReadWithoutWriting() {
        Close();
        std::error_code ec;
        static int copies = 0;
        const fs::path tmp = fs::temp_directory_path(ec) /
                             ("sushi-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
        bool copied = !ec && fs::create_directories(tmp, ec) && !ec;
        if (copied) fs::copy_file(File(), tmp / kFileName, ec), copied = !ec;
        fs::path wal = File();
        wal += "-wal";
        if (copied && fs::exists(wal, ec)) {
            fs::path to = tmp / kFileName;
            to += "-wal";
            fs::copy_file(wal, to, ec);
            copied = !ec;
        }
        int rc;
        if (copied) {
            rc = sqlite3_open_v2((tmp / kFileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        } else {
            std::string uri = "file:";
            for (char c : File().string()) {
                if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
                else uri += c;
            }
            uri += "?mode=ro&immutable=1";
            rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        }
        std::map<std::string, Value> rows;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 0);
            rc = Check();
        } else {
            Fail("PlayerPrefs: cannot read {}: {}", File().string(), sqlite3_errstr(rc));
        }
        if (rc == SQLITE_OK) rc = ReadRows(rows);
        Close();
        if (copied || fs::exists(tmp)) fs::remove_all(tmp, ec);
        if (rc != SQLITE_OK) return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        Merge(rows);
        return Opened::Ok;
    }

    // A damaged page anywhere in the file shows up here rather than in the middle of a Save.
    int Check() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = t ? t : "";
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            Fail("PlayerPrefs: {} failed its check: {}", File().string(),
                       verdict.empty() ? sqlite3_errstr(rc) : verdict);
        return rc;
    }

    // Moves a damaged store (and its journal) to prefs.sqlite.corrupt-<n>.
    bool SetAside() {
        fs::path file = File();
        fs::path aside;
        for (int n = 1;; ++n) {
            aside = file;
            aside += ".corrupt-" + std::to_string(n);
            std::error_code ec;
            if (!fs::exists(aside, ec) && !ec) break;
            if (n > 10000) return false;
        }
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) {
            Log::Error("PlayerPrefs: cannot move the damaged {} aside: {}", file.string(), ec.message());
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) {
            fs::path from = file, to = aside;
            from += side;
            to += side;
            if (fs::exists(from, ec)) fs::rename(from, to, ec);
        }
        Log::Error("PlayerPrefs: the store was damaged; kept it as {} and started an empty one", aside.string());
        return true;
    }

    bool Open() {
        Opened r = TryOpen();
        if (r == Opened::Ok) {
            if (failing) Log::Info("PlayerPrefs: {} can be written again; progress is saved", File().string());
            failing = false;
            return true;
        }
        std::error_code ec;
        // Unwritable is not damaged: only a store that cannot be read either is set aside.
        Opened read = loaded ? Opened::Ok : fs::exists(File(), ec) ? ReadWithoutWriting() : Opened::Unavailable;
        if (r == Opened::Damaged && read == Opened::Damaged && SetAside()) {
            if (TryOpen() == Opened::Ok) return true;
        }
        if (!failing) {
            if (read == Opened::Ok) {
                Log::Error("PlayerPrefs: {} cannot be written; progress cannot be saved until it can (the saved "
                           "values are shown, and saving is retried)",
                           File().string());
            } else {
                Log::Error("PlayerPrefs: {} is not available; preferences are kept in memory only until it is",
                           File().string());
            }
        }
        failing = true;
        Close();
        return false;
    }

    // Values belong to the data directory they were read from; a new directory is a new store.
    void Attach() {
        const fs::path& now = DataDirectory::Path();
        if (attached && dir == now) return;
        if (attached && (clearAll || !dirty.empty())) {
            Log::Warning("PlayerPrefs: the data directory changed with unsaved preferences; saving them first");
            if (!Write()) Log::Error("PlayerPrefs: unsaved preferences of {} were lost", dir.string());
        }
        Forget();
        attached = true;
        dir = now;
        Open();
    }

    bool Bind(const std::string& key, const Value& v) {
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        int kind = kString;
        if (std::holds_alternative<int>(v)) kind = kInt;
        if (std::holds_alternative<float>(v)) kind = kFloat;
        bool ok = sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
                      SQLITE_OK &&
                  sqlite3_bind_int(upsert, 2, kind) == SQLITE_OK;
        int rc = SQLITE_OK;
        if (const int* i = std::get_if<int>(&v)) rc = sqlite3_bind_int(upsert, 3, *i);
        if (const float* f = std::get_if<float>(&v)) rc = sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        if (const auto* t = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text(upsert, 3, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        return ok && rc == SQLITE_OK;
    }

    bool Step(sqlite3_stmt* st, const std::string& key) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            Fail("PlayerPrefs: writing '{}' failed: {}", key, sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    // One transaction with every change since the last good Save.
    bool Write() {
        if (!clearAll && dirty.empty()) return true;
        if (!db && !Open()) return false;
        if (!Exec("BEGIN IMMEDIATE")) return false;
        bool ok = !clearAll || Exec("DELETE FROM prefs");
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            auto v = values.find(*it);
            if (v != values.end()) {
                ok = Bind(*it, v->second) && Step(upsert, *it);
            } else {
                sqlite3_reset(erase);
                ok = sqlite3_bind_text(erase, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT) ==
                         SQLITE_OK &&
                     Step(erase, *it);
            }
        }
        if (ok) KillPoint::Write("prefs", "before commit");
        if (ok) ok = Exec("COMMIT");
        if (ok) KillPoint::Write("prefs", "committed");
        if (!ok) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail("PlayerPrefs: Save failed; the values stay in memory and saving is retried");
            failing = true;
            return false;
        }
        if (failing) Log::Info("PlayerPrefs: {} can be written again; progress is saved", File().string());
        failing = false;
        dirty.clear();
        clearAll = false;
        return true;
    }

    template <typename T>
    void Set(const std::string& key, T value) {
        Attach();
        values[key] = std::move(value);
        dirty.insert(key);
    }

    template <typename T>
    const T* Find(const std::string& key) {
        Attach();
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

Store& S() {
    static Store s;
    return s;
}

// Tests start every case from nothing; unsaved values are dropped as a killed process would.
const bool kReset = Application::AddResetHook([] { S().Forget(); });

// While saving fails (a read-only or full disk), it is tried again every few seconds of frames
// and once more as the engine ends, so what was earned meanwhile is kept once the disk takes it.
// Only the disk changes here, never a value the game reads.
constexpr int kRetryFrames = 120;

struct PendingSave : EngineService {
    int frames = 0;
    ~PendingSave() override {
        if (S().attached && S().failing) S().Write();
    }
};

RT_ENGINE_MODULE("PlayerPrefs", [](Engine& e) {
    e.Service<PendingSave>();
    e.AddHook(Phase::EndOfFrame, [] {
        auto* pending = Engine::Current().FindService<PendingSave>();
        if (!pending || !S().attached || !S().failing) return;
        if (++pending->frames % kRetryFrames == 0) S().Write();
    });
});

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { S().Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { S().Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { S().Set(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int def) {
    const int* v = S().Find<int>(key);
    return v ? *v : def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    const float* v = S().Find<float>(key);
    return v ? *v : def;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    const std::string* v = S().Find<std::string>(key);
    return v ? *v : def;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    S().Attach();
    return S().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    S().Attach();
    if (S().values.erase(key)) S().dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    S().Attach();
    S().values.clear();
    S().dirty.clear();
    S().clearAll = true;
}

bool PlayerPrefs::Save() {
    S().Attach();
    const bool ok = S().Write();
    if (ok) SyncStorage();
    return ok;
}

}  // namespace rt
