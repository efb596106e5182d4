#pragma once
// The player's profile on disk: one SQLite file with a row per key (key, type, value). Every value
// is loaded when the store opens and read from memory after that; the writes of a frame go to the
// file in one transaction.
//
// A file that cannot be used (not a database, damaged, another layout) is never written over: it
// is moved aside as "<file>.corrupt-YYYYMMDD-HHMMSS", the reason goes to the log, and a fresh
// profile starts from defaults. A file that can be read but not written (read-only folder or file,
// full disk) is read without touching it, and the session's values wait in memory. A failed write
// (disk full, read-only, locked by another process) is logged once and its values stay pending in
// memory, to go again with a later commit. A frame's commit never waits for a lock.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/ProfileStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dl {

class SqliteProfileStore : public ProfileStore {
public:
    // Opens the profile at `file`, creating it and its folder when missing. `vfs` names the SQLite
    // file layer to go through (empty: the system's); tests stand in for odd file systems with it.
    explicit SqliteProfileStore(std::filesystem::path file, std::string vfs = {});
    // Saves what is still pending.
    ~SqliteProfileStore() override;
    SqliteProfileStore(const SqliteProfileStore&) = delete;
    SqliteProfileStore& operator=(const SqliteProfileStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    std::string folder() const override { return file_.has_parent_path() ? file_.parent_path().string() : "."; }
    // False while no file is open for writing (folder or file not writable, disk full, file
    // locked at start): the profile then lives in memory, the log says so once, and every
    // retryInterval a commit tries to open the file again.
    bool persistent() const { return db_ != nullptr; }
    // The file's values were loaded, but it could not be opened for writing.
    bool readOnly() const { return readOnly_; }
    std::chrono::milliseconds retryInterval{2000};
    // Where an unusable file was moved when the store opened; empty when none was.
    const std::filesystem::path& setAside() const { return setAside_; }

protected:
    bool commit(const std::vector<Change>& changes) override;
    sqlite3* database() const { return db_; }
    // Asked each time the file is found locked; true waits a moment and tries again. A frame's
    // commit never waits (it goes again next frame); opening and the exit flush wait up to a second.
    virtual bool waitForLock(int attempt);

private:
    enum class OpenResult { Ok, BadFile, Unavailable, Locked };  // Locked: held by another connection
    // Load: open for writing and load the values. Read: load them without writing anything, and
    // close; ReadAsItLies the same, ignoring other connections and journals. Reopen: open for
    // writing, keeping the values in memory as they are.
    enum class Mode { Load, Read, ReadAsItLies, Reopen };
    static bool reading(Mode m) { return m == Mode::Read || m == Mode::ReadAsItLies; }
    OpenResult open(std::string& reason, Mode mode);
    OpenResult openConnection(sqlite3*& db, Mode mode, std::string& reason);
    bool reopen();
    bool moveAside(std::string& reason);
    void close();
    static int onBusy(void* self, int attempt);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string vfs_;
    bool failing_ = false;  // the last commit failed and said so; the next success says so too
    bool readOnly_ = false;
    bool retry_ = true;  // false once the file proved unusable: it is never written then
    bool opening_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastRetry_;
};

// $XDG_DATA_HOME/dirtline/profile.db, else $HOME/.local/share/dirtline/profile.db; the folder is
// created when missing.
std::filesystem::path defaultProfilePath();
// The log file that goes with a profile: dirtline.log in the same folder.
std::filesystem::path logPathBeside(const std::filesystem::path& profile);

}  // namespace dl
