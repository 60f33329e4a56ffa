#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <variant>
#include <vector>

// Durability. The file uses SQLite's rollback journal (journal_mode=DELETE) with synchronous=FULL: a
// commit returns only once the journal and then the database have been synced, so a value whose Set
// returned survives a crash or a power cut, and a write cut short rolls back on the next open. WAL would
// save an fsync per write, but the game writes a handful of tiny values per match, and the journal keeps
// the store one file between writes: nothing to checkpoint, no shared-memory file that home folders on
// network mounts cannot hold, and a single file to set aside when it is damaged.
//
// Trust. The file is outside data: anything may have happened to it between runs. Opening checks its
// pages and requires our application id and our exact table definition; a file that fails is set aside
// under a new name (never deleted, never overwritten) so that it neither stops the game nor loses what
// was in it. SQLite's own journal and log beside it are its recovery data, which SQLite plays back or
// discards when it opens the file; whatever is left of them moves with the file.

namespace scramble {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "prefs";
constexpr const char* kFileName = "preferences.sqlite3";
// "SCRM" in the header tells our store apart from any other SQLite database left under the same name.
constexpr int kApplicationId = 0x5343524D;
// Not checked on open yet; it is there so that a later layout can recognise and migrate this one.
constexpr int kLayoutVersion = 1;
// SQLite keeps this text verbatim in sqlite_schema, which is how an existing table is recognised as
// ours. The value column has no declared type so that SQLite stores integers and text as given.
constexpr const char* kCreateTable =
    "CREATE TABLE preference (key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, value NOT NULL) WITHOUT ROWID";
// What SQLite may keep beside the database; it moves with the file when that is set aside.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};
// A second copy of the game holding the file stalls a write this long before the write counts as failed.
constexpr int kBusyTimeoutMs = 1000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// A value of a type the store never writes (a real, a blob, a 64-bit number) put there by some other
// tool: the key exists, but neither getter can return it. `what` says what it is, for the report.
struct Foreign {
    std::string what;
};
using Value = std::variant<Foreign, int, std::string>;

// A null pointer would bind SQL NULL, and an empty std::string_view may well have one.
const char* TextOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

struct QueryResult {
    int rc = SQLITE_OK;
    std::string error;
    std::vector<std::string> rows;  // first column of each row, as text
};

// Runs one statement without parameters to its end.
QueryResult Query(sqlite3* db, const char* sql) {
    QueryResult result;
    sqlite3_stmt* raw = nullptr;
    result.rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (result.rc == SQLITE_OK) {
        while ((result.rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            int size = sqlite3_column_bytes(raw, 0);
            result.rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "", size_t(size));
        }
        if (result.rc == SQLITE_DONE) result.rc = SQLITE_OK;
    }
    if (result.rc != SQLITE_OK) result.error = sqlite3_errmsg(db);
    return result;
}

// Damaged files are set aside; a file that is merely out of reach or locked is never touched, and the
// message says which it is, because the remedy differs.
enum class Verdict { Ready, Damaged, OutOfReach, Locked, Unavailable };

struct Opened {
    Connection db;
    Statement selectValue;
    Statement upsertValue;
    Verdict verdict = Verdict::Unavailable;
    std::string reason;  // why the file cannot be used
};

// Errors that say the bytes of the file are wrong, as opposed to the file being out of reach for now
// (locked, unreadable disk, no memory), which must never get a good store renamed.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Opened Refuse(Verdict verdict, std::string reason) {
    Opened refused;
    refused.verdict = verdict;
    refused.reason = std::move(reason);
    return refused;
}

Opened Fault(int rc, std::string reason) {
    int primary = rc & 0xff;
    if (MeansDamaged(rc)) return Refuse(Verdict::Damaged, std::move(reason));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return Refuse(Verdict::Locked, "it is locked by another process (" + reason + ")");
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        primary == SQLITE_READONLY)
        return Refuse(Verdict::OutOfReach, "it is out of reach (" + reason + ")");
    return Refuse(Verdict::Unavailable, std::move(reason));
}

// Why an existing path SQLite could not open is no usable store: out of reach when this user may not
// read a regular file (its permissions, a read-only mount), damaged when it is something else (a folder).
Opened Unopenable(const fs::path& file, const std::string& why) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && ::access(file.c_str(), R_OK) != 0) {
        int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            return Refuse(Verdict::OutOfReach,
                          std::string("it is out of reach: ") + std::strerror(error) + " (" + why + ")");
    }
    return Refuse(Verdict::Damaged, "it cannot be opened: " + why);
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// SQLite syncs the folder when it creates a journal, but not when it creates the database itself, and
// nothing syncs a rename; without this a crash soon after could lose the file's new name.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates the table in a fresh (empty) database as one transaction, so a crash leaves either nothing or
// a complete store.
QueryResult CreateLayout(sqlite3* db) {
    std::string sql = "BEGIN IMMEDIATE; ";
    sql += kCreateTable;
    sql += "; PRAGMA application_id = " + std::to_string(kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + "; COMMIT;";
    QueryResult result;
    char* error = nullptr;
    result.rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (result.rc != SQLITE_OK) {
        result.error = error ? error : sqlite3_errstr(result.rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(error);
    return result;
}

// Opens `file` and decides whether it is a store we can use, creating the layout in a new file.
Opened OpenFile(const fs::path& file) {
    bool existed = Exists(file);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        // Nothing there and nothing creatable means the folder is the problem.
        if (existed) return Unopenable(file, why);
        return Refuse(Verdict::Unavailable, "it cannot be created: " + why);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Ordinary reads of a store with a broken page can go on working for a while and then return wrong
    // answers; the check finds the damage up front, at a cost of a few milliseconds for a store this size.
    QueryResult check = Query(raw, "PRAGMA quick_check(1)");
    if (check.rc != SQLITE_OK) return Fault(check.rc, check.error);
    if (check.rows != std::vector<std::string>{"ok"}) {
        std::string finding = check.rows.empty() ? "no answer" : check.rows.front();
        for (char& c : finding)
            if (c == '\n') c = ' ';
        return Refuse(Verdict::Damaged, "the integrity check failed (" + finding + ")");
    }

    QueryResult appId = Query(raw, "PRAGMA application_id");
    QueryResult objects = Query(raw, "SELECT count(*) FROM sqlite_schema");
    QueryResult table =
        Query(raw, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'preference'");
    for (const QueryResult* r : {&appId, &objects, &table})
        if (r->rc != SQLITE_OK) return Fault(r->rc, r->error);
    bool isEmpty =
        objects.rows == std::vector<std::string>{"0"} && appId.rows == std::vector<std::string>{"0"};
    if (!isEmpty) {
        if (appId.rows != std::vector<std::string>{std::to_string(kApplicationId)})
            return Refuse(Verdict::Damaged, "it is not a preference store (another program's database?)");
        if (table.rows != std::vector<std::string>{kCreateTable})
            return Refuse(Verdict::Damaged, "its preference table is missing or laid out differently");
    }

    for (const char* pragma : {"PRAGMA journal_mode = DELETE", "PRAGMA synchronous = FULL"}) {
        QueryResult set = Query(raw, pragma);
        if (set.rc != SQLITE_OK) return Fault(set.rc, set.error);
    }
    if (isEmpty) {
        QueryResult created = CreateLayout(raw);
        if (created.rc != SQLITE_OK) return Fault(created.rc, "it cannot be initialised: " + created.error);
        SyncFolder(FolderOf(file));
    }

    Opened ready;
    ready.selectValue = Prepare(raw, "SELECT value FROM preference WHERE key = ?1");
    ready.upsertValue = Prepare(raw,
                                "INSERT INTO preference (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    if (!ready.selectValue || !ready.upsertValue)
        return Refuse(Verdict::Unavailable, std::string("it cannot be read: ") + sqlite3_errmsg(raw));
    ready.db = std::move(db);
    ready.verdict = Verdict::Ready;
    return ready;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool IsTaken(const fs::path& aside) {
    if (Exists(aside)) return true;
    for (const char* sidecar : kSidecars)
        if (Exists(aside.string() + sidecar)) return true;
    return false;
}

// Renames a damaged file, and what SQLite keeps beside it, to a name no earlier damaged copy has. The
// sidecars must go along: left behind, SQLite would take them for the fresh store's and delete them.
bool SetAside(const fs::path& file, fs::path& aside, std::string& error) {
    std::string base = file.string() + ".damaged-" + UtcStamp();
    aside = base;
    for (int n = 2; IsTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* sidecar : kSidecars) {
        fs::path from = file.string() + sidecar;
        if (!Exists(from)) continue;
        fs::rename(from, aside.string() + sidecar, ec);
        if (ec) {
            error = from.filename().string() + " cannot be moved: " + ec.message();
            return false;
        }
    }
    SyncFolder(FolderOf(file));
    return true;
}

}  // namespace

class PreferenceStore::Impl {
public:
    explicit Impl(fs::path dataDir);

    std::optional<Value> Read(std::string_view key);
    void Write(std::string_view key, const Value& value);
    void Atomically(const std::function<void()>& writes);

    // Configuration
    fs::path filePath;

    // Live state
    // Recursive: the writes of Atomically lock it again on the thread that holds it.
    std::recursive_mutex mutex;
    int batchDepth = 0;
    // The writes of the open transaction, kept in memory should its commit fail.
    std::vector<std::pair<std::string, Value>> batchWrites;
    Connection db;  // null while the store lives in memory only
    Statement selectValue;
    Statement upsertValue;
    // Everything, while there is no file; otherwise the writes the file refused, so that the rest of the
    // run still sees them.
    std::map<std::string, Value, std::less<>> memoryValues;
    std::set<int> reportedFailures;                   // primary SQLite result codes already logged
    std::set<std::string, std::less<>> reportedKeys;  // keys already reported as holding the wrong type
    std::function<void(std::string_view)> writeObserver;

    /// Says once per key and run that `key` holds `found`, not `wanted`, so `fallback` is used instead.
    void ReportWrongType(std::string_view key, const Value& found, const char* wanted,
                         const std::string& fallback);

private:
    void Adopt(Opened& opened);
    void FallBackToMemory(const std::string& why, Verdict verdict);
    void ReportFailure(const char* action, std::string_view key, int rc, const char* message);
};

PreferenceStore::Impl::Impl(fs::path dataDir) : filePath(dataDir / kFileName) {
    std::error_code ec;
    if (fs::create_directories(dataDir, ec)) {
        // A player's saves are nobody else's business; a folder that stays more open still works.
        std::error_code ignored;
        fs::permissions(dataDir, fs::perms::owner_all, ignored);
    }
    if (ec) {
        FallBackToMemory(
            filePath.string() + " cannot be used: its folder cannot be created (" + ec.message() + ")",
            Verdict::Unavailable);
        return;
    }
    Opened first = OpenFile(filePath);
    if (first.verdict == Verdict::Ready) {
        Adopt(first);
        return;
    }
    std::string problem = filePath.string() + " cannot be used: " + first.reason;
    if (first.verdict != Verdict::Damaged) {
        FallBackToMemory(problem, first.verdict);
        return;
    }
    fs::path aside;
    std::string moveError;
    if (!SetAside(filePath, aside, moveError)) {
        FallBackToMemory(problem + "; it could not be set aside either (" + moveError + ")",
                         Verdict::Unavailable);
        return;
    }
    problem += "; it was set aside as " + aside.string();
    Opened fresh = OpenFile(filePath);
    if (fresh.verdict != Verdict::Ready) {
        FallBackToMemory(problem + ", but no fresh store can be made in its place (" + fresh.reason + ")",
                         fresh.verdict);
        return;
    }
    Adopt(fresh);
    Log::Diag(kTag, problem +
                        " and replaced by a fresh store, so saved values start over. Nothing needs doing to "
                        "keep playing; the old file can be examined or deleted.");
}

void PreferenceStore::Impl::Adopt(Opened& opened) {
    db = std::move(opened.db);
    selectValue = std::move(opened.selectValue);
    upsertValue = std::move(opened.upsertValue);
}

void PreferenceStore::Impl::FallBackToMemory(const std::string& why, Verdict verdict) {
    const char* remedy = "make the folder writable or choose another data folder to keep them";
    if (verdict == Verdict::Locked)
        remedy = "close the program holding the file (another copy of the game?) to keep them";
    else if (verdict == Verdict::OutOfReach)
        remedy =
            "give this user read and write permission on the file and its folder, or choose another "
            "data folder, to keep them; the file itself is left as it is";
    Log::Diag(kTag, why + ". Preferences are kept in memory for this run and lost when the game quits; " +
                        remedy + ".");
}

void PreferenceStore::Impl::ReportWrongType(std::string_view key, const Value& found, const char* wanted,
                                            const std::string& fallback) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!reportedKeys.emplace(key).second) return;
    std::string what = std::holds_alternative<int>(found)           ? "a whole number"
                       : std::holds_alternative<std::string>(found) ? "a string"
                                                                    : std::get<Foreign>(found).what;
    std::string line = "\"";
    line += key;
    line += "\" in " + filePath.string() + " holds " + what + ", not " + wanted + "; it reads as " +
            fallback + " this run and the stored value stays until the game saves a new one.";
    Log::Diag(kTag, line);
}

void PreferenceStore::Impl::ReportFailure(const char* action, std::string_view key, int rc,
                                          const char* message) {
    if (!reportedFailures.insert(rc & 0xff).second) return;
    std::string line = "could not ";
    line += action;
    line += " \"";
    line += key;
    line += "\" in " + filePath.string() + ": " + message + " (" + sqlite3_errstr(rc & 0xff) +
            "). Values written this run are kept in memory until the game quits; further failures of "
            "this kind are not reported. Free some disk space or check the folder's permissions.";
    Log::Diag(kTag, line);
}

std::optional<Value> PreferenceStore::Impl::Read(std::string_view key) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (auto kept = memoryValues.find(key); kept != memoryValues.end()) return kept->second;
    if (!db) return std::nullopt;

    sqlite3_stmt* select = selectValue.get();
    sqlite3_bind_text(select, 1, TextOf(key), int(key.size()), SQLITE_STATIC);
    std::optional<Value> found;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(select, 0);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                found = int(number);
            else
                found = Foreign{"the number " + std::to_string(number) + ", beyond a 32-bit integer"};
        } else if (sqlite3_column_type(select, 0) == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(select, 0);
            int size = sqlite3_column_bytes(select, 0);
            found = std::string(reinterpret_cast<const char*>(text), size_t(size));
        } else {
            found = Foreign{sqlite3_column_type(select, 0) == SQLITE_FLOAT ? "a real number" : "a blob"};
        }
    } else if (rc != SQLITE_DONE) {
        ReportFailure("read", key, rc, sqlite3_errmsg(db.get()));
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return found;
}

void PreferenceStore::Impl::Write(std::string_view key, const Value& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!db) {
        memoryValues.insert_or_assign(std::string(key), value);
        return;
    }
    sqlite3_stmt* upsert = upsertValue.get();
    sqlite3_bind_text(upsert, 1, TextOf(key), int(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert, 2, text.data(), int(text.size()), SQLITE_STATIC);
    }
    // Outside a transaction the statement commits by itself: each write is its own transaction.
    if (batchDepth > 0) batchWrites.emplace_back(std::string(key), value);
    int rc = sqlite3_step(upsert);
    if (rc == SQLITE_DONE) {
        if (auto kept = memoryValues.find(key); kept != memoryValues.end()) memoryValues.erase(kept);
    } else {
        memoryValues.insert_or_assign(std::string(key), value);
        ReportFailure("save", key, rc, sqlite3_errmsg(db.get()));
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (writeObserver) writeObserver(key);
}

void PreferenceStore::Impl::Atomically(const std::function<void()>& writes) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!db || batchDepth > 0) {
        ++batchDepth;
        writes();
        --batchDepth;
        return;
    }
    char* error = nullptr;
    int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The writes still happen, each on its own: a store that cannot start a transaction (held by
        // another copy of the game) must not lose them, and every one of them is reported if it fails.
        ReportFailure("start a transaction for", "", rc, error ? error : sqlite3_errmsg(db.get()));
        sqlite3_free(error);
        writes();
        return;
    }
    ++batchDepth;
    writes();
    --batchDepth;
    rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        ReportFailure("commit the writes of", batchWrites.empty() ? "" : batchWrites.front().first, rc,
                      error ? error : sqlite3_errmsg(db.get()));
        sqlite3_free(error);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (auto& [key, value] : batchWrites) memoryValues.insert_or_assign(key, value);
    }
    batchWrites.clear();
}

fs::path PreferenceStore::DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored, as an empty one.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return fs::path(dataHome) / "scramble";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* user = getpwuid(getuid())) home = user->pw_dir;
    // With no home folder at all, the working folder is the only place left.
    fs::path base = home && *home ? fs::path(home) : fs::path();
    return base / ".local" / "share" / "scramble";
}

PreferenceStore::PreferenceStore(fs::path dataDir) : impl(std::make_unique<Impl>(std::move(dataDir))) {}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<Value> value = impl->Read(key);
    if (!value) return defaultValue;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    impl->ReportWrongType(key, *value, "a whole number", std::to_string(defaultValue));
    return defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    impl->Write(key, Value(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = impl->Read(key);
    if (!value) return std::string(defaultValue);
    if (const std::string* text = std::get_if<std::string>(&*value)) return *text;
    impl->ReportWrongType(key, *value, "a string", "\"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl->Write(key, Value(std::string(value)));
}

void PreferenceStore::Atomically(const std::function<void()>& writes) {
    impl->Atomically(writes);
}

void PreferenceStore::SetWriteObserver(std::function<void(std::string_view key)> observer) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    impl->writeObserver = std::move(observer);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return impl->Read(key).has_value();
}

const fs::path& PreferenceStore::FilePath() const {
    return impl->filePath;
}

bool PreferenceStore::IsPersistent() const {
    return impl->db != nullptr;
}

}  // namespace scramble
