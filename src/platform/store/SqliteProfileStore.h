#pragma once
// The player's profile on disk: one SQLite file with a row per key (key, type, value). Every value
// is loaded when the store opens and read from memory after that; the writes of a frame go to the
// file in one transaction.
//
// A file that cannot be used (not a database, damaged, another layout) is never written over: it
// is moved aside as "<file>.corrupt-YYYYMMDD-HHMMSS", the reason goes to the log, and a fresh
// profile starts from defaults. A failed write (disk full, read-only, locked by another process) is
// logged once and its values stay pending in memory, to go again with the next commit.
#include <filesystem>
#include <string>

#include "platform/engine/ProfileStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dl {

class SqliteProfileStore : public ProfileStore {
public:
    // Opens the profile at `file`, creating it and its folder when missing.
    explicit SqliteProfileStore(std::filesystem::path file);
    // Saves what is still pending.
    ~SqliteProfileStore() override;
    SqliteProfileStore(const SqliteProfileStore&) = delete;
    SqliteProfileStore& operator=(const SqliteProfileStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // False when no file could be opened at all (folder not writable, file locked): the profile
    // then lives in memory for this session, and the log says so.
    bool persistent() const { return db_ != nullptr; }
    // Where an unusable file was moved when the store opened; empty when none was.
    const std::filesystem::path& setAside() const { return setAside_; }

protected:
    bool commit(const std::vector<Change>& changes) override;
    sqlite3* database() const { return db_; }

private:
    enum class OpenResult { Ok, BadFile, Unavailable };
    OpenResult open(std::string& reason);
    bool moveAside(std::string& reason);
    void close();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    bool failing_ = false;  // the last commit failed and said so; the next success says so too
};

// $XDG_DATA_HOME/dirtline/profile.db, else $HOME/.local/share/dirtline/profile.db; the folder is
// created when missing.
std::filesystem::path defaultProfilePath();
// The log file that goes with a profile: dirtline.log in the same folder.
std::filesystem::path logPathBeside(const std::filesystem::path& profile);

}  // namespace dl
