/*
 * Keeps the player's profile in one SQLite table, a row per key with a type name beside the value.
 * The constructor loads the file, or moves an unusable one aside and starts afresh, or falls back
 * to reading it without writing, or leaves the session in memory. Changes then arrive in batches
 * at commit(), which writes a batch as one transaction and first tries to reopen the file when
 * there is no connection. readOnly_, retry_ and failing_ carry the outcome between attempts:
 * values were only read, another open is allowed, a failure has been logged.
 */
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
    // If preparing fails, stmt_ stays null, which sqlite3_finalize() accepts.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Ask this before the first step(): step() stores its own result in rc_, so after a row it is
    // false.
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return rc_ = sqlite3_step(stmt_); }
    std::string text(int column) const {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its length. An SQL NULL becomes an empty string.
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

const char* typeName(const ProfileValue& v) {
    // The cases follow the order of ProfileValue's alternatives. The names are stored in the file
    // and compared in readRow(), so renaming one would make existing rows be skipped.
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

// Must run before the handle is closed or used again, because sqlite3_errmsg() describes the
// connection's latest call.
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
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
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
    // Read before any value is taken from this column, as a conversion would leave its reported
    // type undefined.
    const int stored = sqlite3_column_type(s, 2);
    if (type == "int" && stored == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        // SQLite integers have 64 bits. 2147483648 is refused here rather than wrapped to a
        // negative number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            why = "integer out of 32-bit range";
            return false;
        }
        value = int(v);
        return true;
    }
    // An integer is accepted as well, so a stored 2 loads as 2.0.
    if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
        value = float(sqlite3_column_double(s, 2));
        return true;
    }
    if (type == "string" && stored == SQLITE_TEXT) {
        value = row.text(2);
        return true;
    }
    // Indexed by SQLite's type codes, 1 for an integer to 5 for a null; entry 0 catches any other
    // code.
    static const char* const storedNames[] = {"an unknown", "an integer", "a float", "a text", "a blob", "a null"};
    why = "type '" + type + "' holding " + storedNames[stored >= 1 && stored <= 5 ? stored : 0] + " value";
    return false;
}

}  // namespace

SqliteProfileStore::SqliteProfileStore(fs::path file, std::string vfs) : file_(std::move(file)), vfs_(std::move(vfs)) {
    std::error_code ec;
    // An error here is not reported on its own: if the folder is missing, the open below fails and
    // gives the reason.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

    std::string reason;
    OpenResult result = open(reason, Mode::Load);
    if (result == OpenResult::BadFile) {
        std::string moveReason;
        if (!moveAside(moveReason)) {
            log::error("profile: " + file_.string() + " is not a usable profile (" + reason +
                       ") and could not be moved aside (" + moveReason +
                       "); it is left untouched and this session's profile is kept in memory only");
            // Stops reopen() from trying again, so commit() cannot write to the bad file later.
            retry_ = false;
            return;
        }
        log::error("profile: " + file_.string() + " is not a usable profile (" + reason + "); moved it to " +
                   setAside_.string() + " and started a fresh profile");
        // The path is free now, so this open creates a new file. If it fails too, the fallbacks
        // below still apply.
        result = open(reason, Mode::Load);
    }
    if (result == OpenResult::Ok) return;
    // Said once here; the failed commits that follow stay quiet until one works.
    failing_ = true;
    // Kept apart from `reason`, so that the messages below still say why the file could not be
    // opened for writing.
    std::string readReason;
    // Read in place; failing that (a read needs the shared index beside the file, which cannot be
    // made), as the file lies, which holds every commit only when the write-ahead log beside it
    // holds none: absent, or shorter than its 32-byte header (made, then never written to).
    const fs::path wal = file_.string() + "-wal";
    const bool walEmpty = !fs::exists(wal, ec) || fs::file_size(wal, ec) < 32;
    // A file another copy of the game holds locked may be mid-write, so it is not read as it lies.
    const bool exists = fs::exists(file_, ec);
    OpenResult read = exists ? open(readReason, Mode::Read) : OpenResult::Unavailable;
    // Only Unavailable leads here; a Locked or BadFile result does not get this second try.
    if (exists && read == OpenResult::Unavailable && walEmpty) read = open(readReason, Mode::ReadAsItLies);
    if (read == OpenResult::Ok) {
        readOnly_ = true;
        log::warning(
            "profile: " + file_.string() + " can be read but not written (" + reason +
            "); its values are loaded, and what changes this session is kept in memory and saved once it can be");
        return;
    }
    // Values that were never read must not be saved over the player's file: a picker re-storing
    // its default would replace their choice.
    retry_ = !exists;
    log::error("profile: cannot open " + file_.string() + " (" + reason +
               "); this session's profile is kept in memory only" +
               (retry_ ? ", and saved once the file can be made" : " and never written over that file"));
}

SqliteProfileStore::~SqliteProfileStore() {
    // Flushing comes before close(), which finalises the statements that commit() binds to.
    if (pendingWrites() > 0 && !flush())
        log::error("profile: values set this session could not be saved to " + file_.string());
    close();
}

void SqliteProfileStore::close() {
    // Statements go before their connection. Null pointers are accepted throughout, so this also
    // works when no open succeeded.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteProfileStore::onBusy(void* self, int attempt) {
    // SQLite calls this when it meets a lock: 1 makes it try again, 0 makes the blocked call
    // return SQLITE_BUSY.
    return static_cast<SqliteProfileStore*>(self)->waitForLock(attempt) ? 1 : 0;
}

bool SqliteProfileStore::waitForLock(int attempt) {
    // Outside an open or a flush the store does not wait, so an ordinary commit that meets a lock
    // fails at once instead of stalling the frame.
    if (!opening_ && !flushing()) return false;
    // Attempts count from 0, so 100 sleeps of 10 ms give up after about one second.
    if (attempt >= 100) return false;
    sqlite3_sleep(10);
    return true;
}

namespace {
// A path as the file part of an SQLite URI.
std::string uriPath(const fs::path& p) {
    std::string out;
    for (const char c : p.string()) {
        // These characters would end the path or start an escape: "a?b#c" becomes "a%3Fb%23c". The
        // cast keeps UTF-8 bytes, negative where char is signed, from counting as control
        // characters.
        if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", static_cast<unsigned char>(c));
            out += b;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

SqliteProfileStore::OpenResult SqliteProfileStore::openConnection(sqlite3*& db, Mode mode, std::string& reason) {
    // A null name selects SQLite's default VFS.
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    auto attempt = [&](const std::string& name, int flags) {
        db = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
        if (rc == SQLITE_OK) return rc;
        // A failed open usually still yields a handle; it holds the message, so it is read first
        // and closed after.
        reason = describe(db, rc);
        sqlite3_close_v2(db);
        db = nullptr;
        return rc;
    };
    if (!reading(mode)) {
        const int rc = attempt(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) return isBadFile(rc) ? OpenResult::BadFile : OpenResult::Unavailable;
        // SQLite may quietly open a file read-only when write access is denied, so success alone
        // does not prove the file can be written.
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            sqlite3_close_v2(db);
            db = nullptr;
            return OpenResult::Unavailable;
        }
        return OpenResult::Ok;
    }
    // mode=ro reads with the usual locks and write-ahead log. immutable=1 takes no locks and
    // ignores the log, hence the constructor's check that the log is empty.
    const std::string uri = "file:" + uriPath(file_) + (mode == Mode::Read ? "?mode=ro" : "?immutable=1");
    return attempt(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == SQLITE_OK ? OpenResult::Ok : OpenResult::Unavailable;
}

SqliteProfileStore::OpenResult SqliteProfileStore::open(std::string& reason, Mode mode) {
    // Lets waitForLock() wait during the checks below; Done clears the flag on every return.
    opening_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{opening_};

    sqlite3* db = nullptr;
    if (const OpenResult r = openConnection(db, mode, reason); r != OpenResult::Ok) return r;
    int rc = SQLITE_OK;
    // What went wrong, and whose fault it is; the handle is closed on every failure.
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        if (db) sqlite3_close_v2(db);
        // Locked is kept apart from Unavailable because the constructor must not read a locked
        // file without locks.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return OpenResult::Locked;
        return isBadFile(code) ? OpenResult::BadFile : OpenResult::Unavailable;
    };
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &SqliteProfileStore::onBusy, this);
    {
        // Opening does not yet read the file, so content that is not a database first shows up
        // here.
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
        // The expected table gives "key*,type,value,", the star marking the primary key. A missing
        // table gives no rows rather than an error, so the string stays empty.
        std::string layout;
        while ((rc = columns.step()) == SQLITE_ROW)
            layout += columns.text(0) + (sqlite3_column_int(columns.get(), 1) ? "*" : "") + ",";
        if (rc != SQLITE_DONE) return fail(rc, describe(db, rc));
        if (layout.empty()) {
            Statement others(db, "SELECT count(*) FROM sqlite_schema");
            if (!others.ok() || others.step() != SQLITE_ROW) return fail(others.rc(), describe(db, others.rc()));
            // No schema entries means a new or empty file, which may receive the table. Anything
            // else is another program's database and is not added to.
            if (sqlite3_column_int(others.get(), 0) != 0)
                return fail(SQLITE_SCHEMA, "a database without a profile table");
            if (reading(mode)) {
                sqlite3_close_v2(db);  // an empty file: nothing to load
                return OpenResult::Ok;
            }
            if (!exec(db, "CREATE TABLE profile (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")) {
                rc = sqlite3_extended_errcode(db);
                return fail(rc, "cannot create the profile table: " + describe(db, rc));
            }
        } else if (layout != "key*,type,value,") {
            return fail(SQLITE_SCHEMA, "a profile table laid out as (" + layout.substr(0, layout.size() - 1) + ")");
        }
    }
    if (!reading(mode)) {
        // A committed frame survives a crash of the game; WAL keeps each commit cheap.
        exec(db, "PRAGMA journal_mode=WAL");
        // With WAL, NORMAL leaves syncing to checkpoints: a power cut may lose the latest commits
        // but does not corrupt the file.
        exec(db, "PRAGMA synchronous=NORMAL");
    }

    std::vector<std::pair<std::string, ProfileValue>> loaded;
    // A reopen skips loading, since the values in memory may be newer than the stored ones.
    // Otherwise rows are collected first and handed to load() only once everything has succeeded,
    // so a failed open leaves no partial profile.
    if (mode != Mode::Reopen) {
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

    if (reading(mode)) {
        // db_ stays null after a read, so the next commit() goes through reopen() to get a
        // writable connection.
        sqlite3_close_v2(db);
        for (auto& [key, value] : loaded) load(std::move(key), std::move(value));
        return OpenResult::Ok;
    }

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO profile (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM profile WHERE key = ?1", -1, &remove, nullptr);
    if (rc != SQLITE_OK) {
        // Whichever statement was prepared is finalised before fail() closes the connection; the
        // other is null.
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        return fail(rc, describe(db, rc));
    }

    // The members are set only once everything is ready, so a non-null db_ means both statements
    // exist.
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
    // A second file set aside within the same second gets "-2", the next "-3", so an earlier one
    // is not overwritten.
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
        // The suffix goes after the new name, so SQLite still finds the log that belongs to the
        // moved database.
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    setAside_ = target;
    return true;
}

bool SqliteProfileStore::reopen() {
    if (!retry_) return false;
    const auto now = std::chrono::steady_clock::now();
    // Tries are at least retryInterval apart, so a missing file does not cost an open every frame.
    // The first try and those made during a flush are not held back.
    if (!flushing() && lastRetry_ && now - *lastRetry_ < retryInterval) return false;
    lastRetry_ = now;
    std::string reason;
    const OpenResult r = open(reason, Mode::Reopen);
    if (r == OpenResult::Ok) {
        readOnly_ = false;
        return true;
    }
    // Unlike in the constructor, a bad file is not moved aside here; retrying just ends. Locked
    // and Unavailable leave retry_ set for a later attempt.
    if (r == OpenResult::BadFile) {
        retry_ = false;
        log::error("profile: " + file_.string() + " is not a usable profile (" + reason +
                   "); it is left untouched and this session's values are kept in memory only");
    }
    return false;
}

bool SqliteProfileStore::commit(const std::vector<Change>& changes) {
    if (!db_ && !reopen()) return false;  // memory only until the file opens; said so already
    std::string error;
    auto run = [&](const char* sql) {
        // After the first error further calls do nothing, so COMMIT is not reached once a change
        // has failed.
        if (error.empty() && !exec(db_, sql)) error = describe(db_, sqlite3_extended_errcode(db_));
    };
    // IMMEDIATE takes the write lock up front, so a lock held elsewhere fails here, before any
    // change is made.
    run("BEGIN IMMEDIATE");
    for (const Change& c : changes) {
        if (!error.empty()) break;
        // A null value pointer means the key is to be deleted.
        sqlite3_stmt* stmt = c.value ? upsert_ : remove_;
        // SQLITE_STATIC makes no copy: the key and value must stay in place until the bindings are
        // cleared at the end of this pass.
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
        // The message is taken before the reset. Neither statement returns rows, so SQLITE_DONE is
        // the only success.
        if (const int rc = sqlite3_step(stmt); rc != SQLITE_DONE) error = describe(db_, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    run("COMMIT");
    // Some errors make SQLite roll back by itself, and a failed COMMIT can leave the transaction
    // open, so the connection is asked which it is.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");

    if (!error.empty()) {
        if (!failing_)
            log::error("profile: could not save " + std::to_string(changes.size()) + " value(s) to " + file_.string() +
                       ": " + error + "; they are kept in memory and saved again next frame");
        // Set after the message, so repeated failures log once until a commit succeeds.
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
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks; the home
    // folder is used instead.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        // Reached when HOME is unset or empty: the user database supplies the folder.
        base = fs::path(pw->pw_dir) / ".local" / "share";
    } else {
        base = fs::current_path();
    }
    const fs::path dir = base / "dirtline";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even so; the store then reports that it cannot open the file.
    if (ec) log::warning("profile: cannot create the folder " + dir.string() + ": " + ec.message());
    return dir / "profile.db";
}

// A bare file name has an empty parent, so the log then lands in the working directory.
fs::path logPathBeside(const fs::path& profile) { return profile.parent_path() / "dirtline.log"; }

}  // namespace dl
