// The profile on disk: values survive a restart, a frame's writes are one transaction, a bad
// file costs the player nothing silently, and a failed write keeps its values for the next try.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/SqliteProfileStore.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison instead of an exception.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// caller opens a store on it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on its own connection, as another process would.
struct OtherConnection {
    sqlite3* db = nullptr;
    // Opening creates the database if the path is free, which the cases below use to build a file
    // from nothing.
    explicit OtherConnection(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
    // Closing rolls back a transaction left open, so destroying this object is how the tests let
    // go of a lock taken with BEGIN.
    ~OtherConnection() { sqlite3_close(db); }
    // Runs several statements in order and stops at the first error, which comes back as false.
    bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// Exposes the connection so a test can count transactions and fill the disk.
class OpenStore : public SqliteProfileStore {
public:
    using SqliteProfileStore::database;
    using SqliteProfileStore::SqliteProfileStore;
    int commits = 0;
    // The hook sees commits made after this call, so the ones made while the store opened its file
    // stay out of the count.
    void countCommits() {
        sqlite3_commit_hook(
            database(),
            [](void* self) {
                ++static_cast<OpenStore*>(self)->commits;
                // Zero lets the commit go ahead; any other value would make SQLite roll it back.
                return 0;
            },
            this);
    }
    // A failed ASSERT returns from this helper alone: the test is marked as failed, yet its next
    // line still runs.
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

// A folder no file can be added to or removed from, as a read-only folder (or a full disk) is
// even for root: creating a file fails, existing files open as ever.
struct ReadOnlyFolder {
    // The store is pointed at this file layer by name, through its second constructor argument.
    static constexpr const char* name = "dirtline-read-only-folder";
    // Static because SQLite calls the two functions below as plain function pointers, with no
    // object to hold the switch. A test sets it to false to make the folder writable midway.
    static inline bool blocked = true;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_vfs* real = nullptr;
    static int open(sqlite3_vfs*, const char* file, sqlite3_file* f, int flags, int* outFlags) {
        // The flag alone is not enough to refuse: a database is commonly opened with "create if
        // missing", and an existing file must still open. What fails is a new file, such as a
        // journal beside the profile.
        if (blocked && file && (flags & SQLITE_OPEN_CREATE) && !fs::exists(file)) {
            // SQLite looks at this pointer even after a failed open and would call its close
            // method if it were set, so it must be cleared.
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        // The real layer gets its own pointer, not the copy's, so it runs just as it would without
        // this wrapper.
        return real->xOpen(real, file, f, flags, outFlags);
    }
    static int remove(sqlite3_vfs*, const char* file, int syncDir) {
        return blocked ? SQLITE_IOERR_DELETE : real->xDelete(real, file, syncDir);
    }
    ReadOnlyFolder() {
        // Registered once per process, as the layer is static. A second object skips this block
        // and merely turns the blocking back on.
        if (!real) {
            real = sqlite3_vfs_find(nullptr);
            // Starting from a copy of the default layer keeps its reads, locks and file sizes; two
            // entries are then replaced.
            vfs = *real;
            vfs.zName = name;
            vfs.xOpen = &ReadOnlyFolder::open;
            vfs.xDelete = &ReadOnlyFolder::remove;
            // The 0 keeps this from becoming the default layer, so connections that do not ask for
            // it by name are unaffected.
            sqlite3_vfs_register(&vfs, 0);
        }
        blocked = true;
    }
};

// Sees every time the store finds its file locked, and whether it waited.
class LockProbe : public SqliteProfileStore {
public:
    using SqliteProfileStore::SqliteProfileStore;
    // The first counts each time the store met a lock, the second those where the base class chose
    // to wait. Their difference is how often it gave up at once.
    int locked = 0, waited = 0;
    std::function<void()> onLocked;

protected:
    bool waitForLock(int attempt) override {
        ++locked;
        // Runs before the base class decides, so a test can release the lock here and the store's
        // next attempt finds the file free.
        if (onLocked) onLocked();
        const bool wait = SqliteProfileStore::waitForLock(attempt);
        waited += wait;
        return wait;
    }
};

// Gives each test a new temporary folder of its own, so set-aside files and leftovers of one test
// cannot be counted by another.
struct SqliteProfileStoreTest : testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string,
        // and it holds the real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "dirtline-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "profile.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Searches the folder by name instead of asking the store, so the tests check what is really
    // on disk.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

TEST_F(SqliteProfileStoreTest, ValuesSurviveAReopen) {
    // Quotes, SQL, a line break, a tab and a non-ASCII letter: used both as a value and as a key,
    // it comes back unchanged only if neither is pasted into a statement.
    const std::string awkward = "'); DROP TABLE profile; -- \"Ñ\" \n tab\t";
    {
        SqliteProfileStore store(file);
        ASSERT_TRUE(store.persistent());
        store.setInt("numgem", 42);
        store.setInt("min", std::numeric_limits<int>::min());
        store.setFloat("rv", 0.7f);
        store.setFloat("tiny", -1.5e-30f);
        store.setString("numbie", "PIT BIKE");
        store.setString("username", awkward);
        store.setString(awkward, "key with quotes");
        store.setInt("gone", 1);
        // Saving here puts "gone" into the file first. The deletion after it must then reach the
        // file too, not just cancel a write that was still pending.
        store.endFrame();
        store.deleteKey("gone");
        store.setString("empty", "");
    }  // closing saves the rest
    SqliteProfileStore store(file);
    EXPECT_EQ(store.getInt("numgem"), 42);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
    // Compared exactly, not within a tolerance: a float must come back bit for bit, the tiny one
    // below included.
    EXPECT_EQ(store.getFloat("rv"), 0.7f);
    EXPECT_EQ(store.getFloat("tiny"), -1.5e-30f);
    EXPECT_EQ(store.getString("numbie"), "PIT BIKE");
    EXPECT_EQ(store.getString("username"), awkward);
    EXPECT_EQ(store.getString(awkward), "key with quotes");
    EXPECT_FALSE(store.hasKey("gone"));
    // An empty string is a stored value and differs from a key that is absent.
    EXPECT_TRUE(store.hasKey("empty"));
    // Nine keys were set and one deleted, which leaves eight.
    EXPECT_EQ(store.values().size(), 8u);
    EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(SqliteProfileStoreTest, AFramesWritesAreOneTransaction) {
    OpenStore store(file);
    // Called once the store is open, so that setting up the table does not add to the count.
    store.countCommits();
    World world;
    world.setProfile(&store);
    OtherConnection other(file);

    // Four calls touch three keys. The second write to numcol replaces the first while both are
    // pending, so 3 values wait and numcol is saved as 3.
    store.setInt("numcol", 2);
    store.setFloat("rv", 0.25f);
    store.setInt("numcol", 3);
    store.setString("numbie", "KART");
    EXPECT_EQ(store.pendingWrites(), 3u);
    // The test does not call endFrame itself: the world does so for the profile it was given, and
    // this checks that link.
    world.advanceFrame(0.02f);
    EXPECT_EQ(store.commits, 1);
    EXPECT_EQ(store.pendingWrites(), 0u);

    world.advanceFrame(0.02f);
    EXPECT_EQ(store.commits, 1) << "a frame without writes touches nothing";

    store.setInt("numgem", 1);
    world.advanceFrame(0.02f);
    EXPECT_EQ(store.commits, 2);

    // Everything is in the file while the game still runs.
    sqlite3_stmt* s = nullptr;
    // Read through a second connection, which sees committed data and not what the store holds in
    // memory. If the query could not be prepared, the statement stays null and the step below
    // fails the test.
    sqlite3_prepare_v2(other.db, "SELECT value FROM profile WHERE key = 'numcol'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 3);
    sqlite3_finalize(s);
    world.setProfile(nullptr);
}

TEST_F(SqliteProfileStoreTest, AnUnusableFileIsSetAsideAndAFreshProfileStarts) {
    // 300 repeats of 21 characters make 6300 bytes, far more than the 100 bytes of an SQLite
    // header, so the file cannot pass for an empty or barely begun one.
    const std::string garbage = [] {
        std::string g;
        for (int i = 0; i < 300; ++i) g += "not a profile at all ";
        return g;
    }();
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"garbage bytes", [&](const fs::path& p) { writeBytes(p, garbage); }},
        {"another program's database",
         [](const fs::path& p) {
             // The connection closes when the lambda returns, so the file is complete before its
             // bytes are recorded and the store opens it.
             OtherConnection other(p);
             other.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
         }},
        {"a profile table of another layout",
         [](const fs::path& p) { OtherConnection(p).exec("CREATE TABLE profile (k TEXT, v)"); }},
        {"damaged pages",
         [](const fs::path& p) {
             {
                 // The inner scope closes the store, so its rows are in the file before the bytes
                 // are read back and damaged.
                 SqliteProfileStore store(p);
                 for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(200, 'x'));
             }
             std::string bytes = readBytes(p);
             // Keeps the loop below inside the string: it writes up to index 16383. 300 values of
             // 200 characters come to 60000 bytes, so the size is passed with room to spare.
             ASSERT_GT(bytes.size(), 20000u);
             // The first 4104 bytes stay as they were, so the header still reads as an SQLite
             // database and the damage lies deeper in the file. A check of the header alone would
             // not notice it.
             for (std::size_t i = 4096 + 8; i < 16384; ++i) bytes[i] = char(0xA5);
             writeBytes(p, bytes);
         }},
    };
    // Eight digits, a dash and six digits must end the name. regex_match compares the whole name,
    // so an extra suffix fails too.
    const std::regex asideName(R"(profile\.db\.corrupt-\d{8}-\d{6})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in an empty folder; otherwise the file set aside by the case before
        // would break the count of one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        // Recorded before the store sees the file, for the check that setting it aside changed no
        // byte.
        const std::string original = readBytes(file);
        {
            // Must exist before the store does, since the line it looks for is written while the
            // store is being constructed.
            log::Capture capture;
            SqliteProfileStore store(file);
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            EXPECT_TRUE(capture.contains(file.string())) << capture.text();
            EXPECT_TRUE(capture.contains("not a usable profile")) << capture.text();
            ASSERT_TRUE(store.persistent());
            // ASSERT, not EXPECT, because front() on an empty list would be undefined.
            ASSERT_EQ(setAsideFiles().size(), 1u);
            const fs::path aside = setAsideFiles().front();
            EXPECT_EQ(store.setAside(), aside);
            EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
            EXPECT_EQ(readBytes(aside), original) << "the bad file is kept as it was";
            EXPECT_TRUE(capture.contains(aside.string()));
            EXPECT_TRUE(store.values().empty()) << "defaults served";
            EXPECT_EQ(store.getString("numbie", "SMX"), "SMX");
            // Saved when the scope closes, which proves that the fresh file beside the old one
            // takes writes.
            store.setInt("numgem", 5);
        }
        log::Capture capture;
        SqliteProfileStore reopened(file);
        // The second start finds a normal profile: it has nothing to report and sets nothing more
        // aside.
        EXPECT_EQ(capture.lines(), 0) << capture.text();
        EXPECT_EQ(reopened.getInt("numgem"), 5);
        EXPECT_EQ(setAsideFiles().size(), 1u);
    }
}

TEST_F(SqliteProfileStoreTest, AnEmptyFileIsAFreshProfile) {
    // SQLite takes a file of zero bytes as a new database, so this must follow the path of a first
    // start, not that of a damaged file.
    writeBytes(file, "");
    log::Capture capture;
    SqliteProfileStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(capture.lines(), 0) << capture.text();
    EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(SqliteProfileStoreTest, RowsThatDoNotReadAreSkippedAndTheRestKept) {
    {
        OtherConnection other(file);
        // The value column has no declared type, so SQLite stores 'six' as text instead of
        // converting it. That lets a row disagree with its own type column.
        other.exec("CREATE TABLE profile (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
        // Three rows cannot be read: 'six' is not a number, 1099511627776 is 2 to the power of 40
        // and does not fit an int, and 'bool' is no type the store accepts. Each costs one log
        // line, hence the 3 below.
        other.exec(
            "INSERT INTO profile VALUES ('numgem', 'int', 5), ('rv', 'float', 0.5), ('onlinemap', 'string', 'Hills'),"
            " ('numcol', 'int', 'six'), ('huge', 'int', 1099511627776), ('flag', 'bool', 1)");
    }
    log::Capture capture;
    SqliteProfileStore store(file);
    EXPECT_EQ(store.getInt("numgem"), 5);
    EXPECT_EQ(store.getFloat("rv"), 0.5f);
    EXPECT_EQ(store.getString("onlinemap"), "Hills");
    EXPECT_FALSE(store.hasKey("numcol"));
    EXPECT_FALSE(store.hasKey("huge"));
    EXPECT_FALSE(store.hasKey("flag"));
    EXPECT_EQ(capture.lines(), 3) << capture.text();
    EXPECT_TRUE(capture.contains("'numcol'"));
    EXPECT_TRUE(setAsideFiles().empty()) << "one bad row does not cost the rest";
}

TEST_F(SqliteProfileStoreTest, AValueReadAsAnotherTypeGivesTheReadersDefault) {
    {
        SqliteProfileStore store(file);
        store.setInt("numcol", 3);
        store.setString("numbie", "DAX");
        store.setFloat("rv", 0.5f);
    }
    {
        log::Capture capture;
        SqliteProfileStore store(file);
        // Each round misreads three keys in four ways. numcol is read first as a float and then as
        // a string, yet it is reported once, with the first mismatch.
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_EQ(store.getFloat("numcol", 2.5f), 2.5f);
            EXPECT_EQ(store.getString("numcol", "x"), "x");
            EXPECT_EQ(store.getInt("numbie", 7), 7);
            EXPECT_EQ(store.getInt("rv", -1), -1);
            // A read with the right type still gives the stored value after the misreads before
            // it.
            EXPECT_EQ(store.getInt("numcol"), 3);
            store.endFrame();
        }
        EXPECT_EQ(capture.lines(), 3) << "once per key, not every tick: " << capture.text();
        EXPECT_TRUE(capture.contains("key 'numbie' holds a string but is read as an int")) << capture.text();
        EXPECT_TRUE(capture.contains("key 'rv' holds a float but is read as an int")) << capture.text();
        EXPECT_TRUE(capture.contains("key 'numcol' holds an int but is read as a float")) << capture.text();
    }
    SqliteProfileStore store(file);
    // The misreads returned their defaults to the caller without storing them, so a reopened file
    // still holds the original values.
    EXPECT_EQ(store.getString("numbie"), "DAX") << "the player's value is kept";
    EXPECT_EQ(store.getFloat("rv"), 0.5f);
}

TEST_F(SqliteProfileStoreTest, AFailedWriteKeepsItsValuesAndGoesAgain) {
    // 256 KiB cannot fit into the pages the small database already has, so saving it must grow the
    // file, which the page limit below forbids.
    const std::string big(256 * 1024, 'v');
    const struct {
        const char* what;
        std::function<void(OpenStore&, std::optional<OtherConnection>&)> block, unblock;
    } cases[] = {
        {"disk full",
         [](OpenStore& s, auto&) {
             sqlite3_stmt* q = nullptr;
             sqlite3_prepare_v2(s.database(), "PRAGMA page_count", -1, &q, nullptr);
             sqlite3_step(q);
             const int pages = sqlite3_column_int(q, 0);
             sqlite3_finalize(q);
             // The limit is set to the present size: existing pages can be rewritten, but no page
             // can be added. That acts like a full disk without filling one.
             s.exec("PRAGMA max_page_count = " + std::to_string(pages));
         },
         [](OpenStore& s, auto&) { s.exec("PRAGMA max_page_count = 1000000"); }},
        {"locked by another process",
         [&](OpenStore&, std::optional<OtherConnection>& other) {
             other.emplace(file);
             // Takes the write lock but still lets others read, so the store's commit fails while
             // its file stays in good order.
             ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
         },
         [](OpenStore&, std::optional<OtherConnection>& other) { other.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a new file. The connections of the case before are closed by now,
        // as both lived in the inner scope.
        fs::remove(file);
        {
            OpenStore store(file);
            store.setInt("numgem", 1);
            // One good save first, so the table exists and the block hits a plain write, not the
            // setup of the file.
            ASSERT_TRUE(store.endFrame());
            // Declared after the store and so destroyed before it: if an ASSERT ends the test
            // early, the lock is gone before the store's closing save.
            std::optional<OtherConnection> other;
            c.block(store, other);

            log::Capture capture;
            store.setString("username", big);
            store.setInt("numgem", 2);
            // Failing twice shows that the values survive a retry too, and that the second failure
            // adds no log line.
            EXPECT_FALSE(store.endFrame());
            EXPECT_FALSE(store.endFrame());
            EXPECT_EQ(capture.lines(), 1) << "said once, not every frame: " << capture.text();
            // The two values are username and the new numgem. They go in one transaction, so the
            // failure of the big one holds back the small one as well.
            EXPECT_TRUE(capture.contains("could not save 2 value(s)")) << capture.text();
            EXPECT_TRUE(capture.contains(file.string()));
            EXPECT_EQ(store.pendingWrites(), 2u);
            EXPECT_EQ(store.getInt("numgem"), 2) << "reads still see what was set";

            c.unblock(store, other);
            // The same call as before now succeeds without setting anything again, so what it
            // saves are the kept values.
            EXPECT_TRUE(store.endFrame());
            EXPECT_EQ(store.pendingWrites(), 0u);
            EXPECT_TRUE(capture.contains("works again"));
        }
        SqliteProfileStore reopened(file);
        EXPECT_EQ(reopened.getInt("numgem"), 2);
        EXPECT_EQ(reopened.getString("username").size(), big.size());
    }
}

TEST_F(SqliteProfileStoreTest, NoUsableFolderMeansMemoryOnlyAndSaysSo) {
    // An ordinary file stands where the profile's folder should be, so the folder cannot be made,
    // whatever rights the user has.
    writeBytes(dir / "a-file", "x");
    const fs::path impossible = dir / "a-file" / "profile.db";
    log::Capture capture;
    SqliteProfileStore store(impossible);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(capture.contains(impossible.string())) << capture.text();
    EXPECT_TRUE(capture.contains("memory only")) << capture.text();
    store.setInt("numgem", 3);
    // The value cannot be saved, but it is kept and served from memory.
    EXPECT_FALSE(store.endFrame());
    EXPECT_EQ(store.getInt("numgem"), 3);
    // The file in the way must not be removed or replaced to make room for the folder.
    EXPECT_EQ(readBytes(dir / "a-file"), "x");

    // Once the folder can be made, the values kept in memory are saved.
    store.retryInterval = std::chrono::milliseconds(0);
    fs::remove(dir / "a-file");
    fs::create_directories(dir / "a-file");
    EXPECT_TRUE(store.endFrame());
    EXPECT_TRUE(store.persistent());
    // A second store reads the path while the first is still open, so the value is in the file and
    // not just in memory.
    EXPECT_EQ(SqliteProfileStore(impossible).getInt("numgem"), 3);
}

TEST_F(SqliteProfileStoreTest, AProfileThatCannotBeReadAtAllIsNeverWrittenOver) {
    {
        SqliteProfileStore store(file);
        store.setString("numbie", "QUAD");
    }
    std::optional<OtherConnection> other;
    // Built in place, because a copy of this type would share its handle and close it twice.
    other.emplace(file);
    ASSERT_TRUE(other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"));  // held so no one reads
    log::Capture capture;
    SqliteProfileStore store(file);
    EXPECT_FALSE(store.persistent());
    // Read-only would mean that the values were loaded. Here none could be, which is the
    // difference that decides whether later writes may be saved.
    EXPECT_FALSE(store.readOnly());
    EXPECT_TRUE(capture.contains("never written over")) << capture.text();
    store.retryInterval = std::chrono::milliseconds(0);
    store.setString("numbie", "SMX");  // a picker re-storing the default it read
    // Released before the frame ends, so the refusal below cannot come from the lock. It comes
    // from the store having started without the player's values: saving now would put SMX over
    // QUAD.
    other.reset();
    EXPECT_FALSE(store.endFrame());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(SqliteProfileStore(file).getString("numbie"), "QUAD") << "the player's choice stays";
}

TEST_F(SqliteProfileStoreTest, AProfileInAReadOnlyFolderIsReadAndSavedOnceItCanBe) {
    {
        SqliteProfileStore store(file);
        store.setInt("numgem", 7);
        store.setString("numbie", "QUAD");
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "closed cleanly";
    const std::string before = readBytes(file);
    // Created after the first store has closed, and it affects just the store that names it, so
    // the reopening at the end uses the ordinary file layer.
    ReadOnlyFolder folder;
    {
        log::Capture capture;
        SqliteProfileStore store(file, ReadOnlyFolder::name);
        store.retryInterval = std::chrono::milliseconds(0);
        // The pair of answers sets this state apart: the values are loaded, but changes stay in
        // memory for now.
        EXPECT_TRUE(store.readOnly());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getInt("numgem"), 7) << capture.text();
        EXPECT_EQ(store.getString("numbie"), "QUAD");
        EXPECT_EQ(capture.lines(), 1) << capture.text();
        EXPECT_TRUE(capture.contains(file.string() + " can be read but not written")) << capture.text();

        store.setInt("numgem", 8);
        // The interval is zero, so both calls may try the file again, and both must fail quietly
        // after the one line from opening.
        EXPECT_FALSE(store.endFrame());
        EXPECT_FALSE(store.endFrame());
        EXPECT_EQ(capture.lines(), 1) << "said once, not every frame: " << capture.text();
        EXPECT_EQ(store.getInt("numgem"), 8);
        EXPECT_EQ(readBytes(file), before) << "the file is not touched";

        // The folder becomes writable under a running store. The same object must recover and save
        // the 8 without being reopened.
        ReadOnlyFolder::blocked = false;
        EXPECT_TRUE(store.endFrame());
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.readOnly());
        EXPECT_TRUE(capture.contains("works again")) << capture.text();
    }
    SqliteProfileStore reopened(file);
    EXPECT_EQ(reopened.getInt("numgem"), 8);
    EXPECT_EQ(reopened.getString("numbie"), "QUAD");
}

TEST_F(SqliteProfileStoreTest, AProfileInAFolderWithoutWritePermissionIsRead) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder; the read-only folder above stands in for it";
    {
        SqliteProfileStore store(file);
        store.setInt("numgem", 7);
    }
    // The folder can be listed and entered but takes no new files, while the profile's own
    // permissions stay as they were.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    {
        log::Capture capture;
        SqliteProfileStore store(file);
        EXPECT_TRUE(store.readOnly()) << capture.text();
        EXPECT_EQ(store.getInt("numgem"), 7) << capture.text();
        store.setInt("numgem", 8);
        EXPECT_FALSE(store.endFrame());
        // Writable again before the save, and the folder can then be deleted by the clean-up as
        // well.
        chmod(dir.c_str(), 0755);
        store.retryInterval = std::chrono::milliseconds(0);
        EXPECT_TRUE(store.endFrame());
    }
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(SqliteProfileStore(file).getInt("numgem"), 8);
}

TEST_F(SqliteProfileStoreTest, ALockedFileNeverStallsAFrameButTheExitFlushWaitsForIt) {
    std::optional<OtherConnection> other;
    {
        LockProbe store(file);
        store.setInt("numgem", 1);
        ASSERT_TRUE(store.endFrame());
        other.emplace(file);
        // Another connection holds the write lock for all five frames below.
        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));

        store.setInt("numgem", 2);
        for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.endFrame());
        // One meeting with the lock per frame: each commit gives up without a second try, so a
        // frame's length does not depend on the other process.
        EXPECT_EQ(store.locked, 5);
        EXPECT_EQ(store.waited, 0) << "a frame's commit gives up at once and goes again next frame";
        EXPECT_EQ(store.pendingWrites(), 1u);

        // The probe calls this inside waitForLock, before the base class answers. flush then waits
        // once, tries again and finds the file free, hence exactly one wait.
        store.onLocked = [&] { other.reset(); };  // the other copy of the game lets go meanwhile
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.waited, 1);
    }
    // Read after the store has closed, so the 2 that failed five times has reached the file.
    EXPECT_EQ(SqliteProfileStore(file).getInt("numgem"), 2);
}

// Sets environment variables for one scope and puts them back after.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name records the old value. Recording again on a second
        // change would save the test's own value and restore that.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // An absent variable is kept as nullopt, apart from an empty one, so it is unset again
            // and not left behind as "".
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value removes the variable, which is how the "data home unset" case differs from
        // the empty one.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(SqliteProfileStoreTest, DefaultPathFollowsTheDataHome) {
    // Both strings must outlive the table below, which keeps a bare pointer into the first.
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    const struct {
        const char* what;
        const char* xdgValue;
        fs::path expected;
    } cases[] = {
        {"data home set", xdg.c_str(), dir / "xdg" / "dirtline" / "profile.db"},
        {"data home unset", nullptr, dir / "home" / ".local" / "share" / "dirtline" / "profile.db"},
        {"data home empty", "", dir / "home" / ".local" / "share" / "dirtline" / "profile.db"},
        {"a relative data home is ignored", "relative/dir",
         dir / "home" / ".local" / "share" / "dirtline" / "profile.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One guard per case: its destructor restores both variables before the next case sets its
        // own.
        EnvGuard env;
        env.set("HOME", home.c_str());
        env.set("XDG_DATA_HOME", c.xdgValue);
        const fs::path p = defaultProfilePath();
        EXPECT_EQ(p, c.expected);
        // Asking for the path also creates its folder, so a store can make its file there right
        // away.
        EXPECT_TRUE(fs::is_directory(p.parent_path()));
        EXPECT_EQ(logPathBeside(p), c.expected.parent_path() / "dirtline.log");
    }
    // The relative value would have led to a folder under the current directory; none may have
    // appeared.
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace dl
