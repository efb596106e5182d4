#include "platform/store/SqliteProfileStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/engine/Log.h"

namespace dl {

namespace fs = std::filesystem;

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return rc_ = sqlite3_step(stmt_); }
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

const char* typeName(const ProfileValue& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const std::string detail = sqlite3_errmsg(db);
        if (!detail.empty() && detail != s) s += " (" + detail + ")";
    }
    return s;
}

// The file's contents, not its surroundings, are at fault: it is set aside and replaced.
bool isBadFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A loaded row, or why it was skipped.
bool readRow(const Statement& row, std::string& key, ProfileValue& value, std::string& why) {
    sqlite3_stmt* s = row.get();
    key = row.text(0);
    const std::string type = row.text(1);
    const int stored = sqlite3_column_type(s, 2);
    if (type == "int" && stored == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            why = "integer out of 32-bit range";
            return false;
        }
        value = int(v);
        return true;
    }
    if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
        value = float(sqlite3_column_double(s, 2));
        return true;
    }
    if (type == "string" && stored == SQLITE_TEXT) {
        value = row.text(2);
        return true;
    }
    static const char* const storedNames[] = {"an unknown", "an integer", "a float", "a text", "a blob", "a null"};
    why = "type '" + type + "' holding " + storedNames[stored >= 1 && stored <= 5 ? stored : 0] + " value";
    return false;
}

}  // namespace

SqliteProfileStore::SqliteProfileStore(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

    std::string reason;
    OpenResult result = open(reason);
    if (result == OpenResult::BadFile) {
        std::string moveReason;
        if (!moveAside(moveReason)) {
            log::error("profile: " + file_.string() + " is not a usable profile (" + reason +
                       ") and could not be moved aside (" + moveReason +
                       "); it is left untouched and this session's profile is kept in memory only");
            return;
        }
        log::error("profile: " + file_.string() + " is not a usable profile (" + reason + "); moved it to " +
                   setAside_.string() + " and started a fresh profile");
        result = open(reason);
    }
    if (result != OpenResult::Ok)
        log::error("profile: cannot open " + file_.string() + " (" + reason +
                   "); this session's profile is kept in memory only and will not be saved");
}

SqliteProfileStore::~SqliteProfileStore() {
    if (db_ && !flush()) log::error("profile: values set this session could not be saved to " + file_.string());
    close();
}

void SqliteProfileStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteProfileStore::OpenResult SqliteProfileStore::open(std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // What went wrong, and whose fault it is; the handle is closed on every failure.
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        if (db) sqlite3_close_v2(db);
        return isBadFile(code) ? OpenResult::BadFile : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment; never stall a frame for long.
    sqlite3_busy_timeout(db, 100);

    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return fail(check.rc(), describe(db, check.rc()));
        rc = check.step();
        if (rc != SQLITE_ROW) return fail(rc, describe(db, rc));
        std::string verdict = check.text(0);
        if (verdict != "ok") {
            // One line for the log: the first finding, without the banner naming the schema.
            if (verdict.rfind("*** ", 0) == 0 && verdict.find('\n') != std::string::npos)
                verdict.erase(0, verdict.find('\n') + 1);
            return fail(SQLITE_CORRUPT, "damaged: " + verdict.substr(0, verdict.find('\n')));
        }
    }
    {
        // The layout we write: key TEXT PRIMARY KEY, type, value. Anything else is not ours.
        Statement columns(db, "SELECT name, pk FROM pragma_table_info('profile') ORDER BY cid");
        if (!columns.ok()) return fail(columns.rc(), describe(db, columns.rc()));
        std::string layout;
        while ((rc = columns.step()) == SQLITE_ROW)
            layout += columns.text(0) + (sqlite3_column_int(columns.get(), 1) ? "*" : "") + ",";
        if (rc != SQLITE_DONE) return fail(rc, describe(db, rc));
        if (layout.empty()) {
            Statement others(db, "SELECT count(*) FROM sqlite_schema");
            if (!others.ok() || others.step() != SQLITE_ROW) return fail(others.rc(), describe(db, others.rc()));
            if (sqlite3_column_int(others.get(), 0) != 0)
                return fail(SQLITE_SCHEMA, "a database without a profile table");
            if (!exec(db, "CREATE TABLE profile (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")) {
                rc = sqlite3_extended_errcode(db);
                return fail(rc, "cannot create the profile table: " + describe(db, rc));
            }
        } else if (layout != "key*,type,value,") {
            return fail(SQLITE_SCHEMA, "a profile table laid out as (" + layout.substr(0, layout.size() - 1) + ")");
        }
    }
    // A committed frame survives a crash of the game; WAL keeps each commit cheap.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");

    std::vector<std::pair<std::string, ProfileValue>> loaded;
    {
        Statement rows(db, "SELECT key, type, value FROM profile");
        if (!rows.ok()) return fail(rows.rc(), describe(db, rows.rc()));
        while ((rc = rows.step()) == SQLITE_ROW) {
            std::string key, why;
            ProfileValue value;
            if (readRow(rows, key, value, why)) loaded.emplace_back(std::move(key), std::move(value));
            else log::warning("profile: skipped key '" + key + "' in " + file_.string() + ": " + why);
        }
        if (rc != SQLITE_DONE) return fail(rc, describe(db, rc));
    }

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO profile (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM profile WHERE key = ?1", -1, &remove, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        return fail(rc, describe(db, rc));
    }

    db_ = db;
    upsert_ = upsert;
    remove_ = remove;
    for (auto& [key, value] : loaded) load(std::move(key), std::move(value));
    return OpenResult::Ok;
}

bool SqliteProfileStore::moveAside(std::string& reason) {
    const std::string stamp = timeStamp();
    fs::path target;
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = file_.string();
        name.append(".corrupt-").append(stamp);
        if (n > 1) name.append("-").append(std::to_string(n));
        target = name;
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(file_, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A journal left beside the bad file belongs to it, not to the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file_.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    setAside_ = target;
    return true;
}

bool SqliteProfileStore::commit(const std::vector<Change>& changes) {
    if (!db_) return false;  // memory only; said so at open
    std::string error;
    auto run = [&](const char* sql) {
        if (error.empty() && !exec(db_, sql)) error = describe(db_, sqlite3_extended_errcode(db_));
    };
    run("BEGIN IMMEDIATE");
    for (const Change& c : changes) {
        if (!error.empty()) break;
        sqlite3_stmt* stmt = c.value ? upsert_ : remove_;
        sqlite3_bind_text(stmt, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        if (c.value) {
            sqlite3_bind_text(stmt, 2, typeName(*c.value), -1, SQLITE_STATIC);
            if (auto* i = std::get_if<int>(c.value)) sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(c.value)) sqlite3_bind_double(stmt, 3, *f);
            else {
                const auto& text = std::get<std::string>(*c.value);
                sqlite3_bind_text(stmt, 3, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        if (const int rc = sqlite3_step(stmt); rc != SQLITE_DONE) error = describe(db_, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    run("COMMIT");
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");

    if (!error.empty()) {
        if (!failing_)
            log::error("profile: could not save " + std::to_string(changes.size()) + " value(s) to " +
                       file_.string() + ": " + error + "; they are kept in memory and saved again next frame");
        failing_ = true;
        return false;
    }
    if (failing_) log::info("profile: saving to " + file_.string() + " works again; nothing was lost");
    failing_ = false;
    return true;
}

fs::path defaultProfilePath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        base = fs::path(pw->pw_dir) / ".local" / "share";
    } else {
        base = fs::current_path();
    }
    const fs::path dir = base / "dirtline";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::warning("profile: cannot create the folder " + dir.string() + ": " + ec.message());
    return dir / "profile.db";
}

fs::path logPathBeside(const fs::path& profile) { return profile.parent_path() / "dirtline.log"; }

}  // namespace dl
