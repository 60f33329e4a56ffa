/*
 * Exercises a key-value store kept in an SQLite file, covering round trips, reopening, damaged
 * files, abrupt process death and folders or files that cannot be used. Tests open a
 * PreferenceStore in a temporary folder, let it close at the end of a scope or statement, then
 * open another on the same folder to see what reached the disk. Cases that kill the process, drop
 * privileges or cap file size run in a forked child, which reports through a pipe because its own
 * assertions would be lost. Log lines are part of the checked behaviour, so the fixture empties
 * the shared log first and tests count its "[prefs] " lines exactly.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;
using testing::TempDir;

// ---------------------------------------------------------------------------------------------------
// Helpers

std::string ReadBytes(const fs::path& file) {
    // A path that cannot be opened gives an empty string, not a failure, so callers that need
    // content must check for it themselves.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held and creates it if absent, but not its folders. The temporary
// stream closes at the end of the statement, so the bytes are written out before the caller's next
// step opens the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run. Each draw keeps only its low eight bits.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(rng());
    return bytes;
}

// What a damaged copy holds, so that the copy set aside can be compared with it: a file's bytes, or a
// folder's entries with their bytes.
std::string Snapshot(const fs::path& path) {
    if (!fs::is_directory(path)) return ReadBytes(path);
    std::string all = "folder:";
    // Folder entries come in no particular order and are not sorted here, so comparing two
    // snapshots relies on the folder holding one entry, as the damaged folder with its note.txt
    // does.
    for (const auto& entry : fs::directory_iterator(path))
        all += entry.path().filename().string() + "=" + ReadBytes(entry.path()) + ";";
    return all;
}

// The size test has to come first: with a shorter text the unsigned subtraction would wrap and
// compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The copies set aside beside `file`, without what SQLite keeps beside them ("-wal" and the like).
std::vector<fs::path> DamagedCopies(const fs::path& file) {
    std::vector<fs::path> copies;
    std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        // SQLite names its side files by adding a suffix to the database's name, so a copy's
        // journal shares the copy's prefix and would otherwise be counted as a second copy.
        bool isSidecar = EndsWith(name, "-journal") || EndsWith(name, "-wal") || EndsWith(name, "-shm");
        if (name.rfind(prefix, 0) == 0 && !isSidecar) copies.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the result the same on every file system.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Keeps only lines that begin with the store's tag, so messages from other parts of the program
// cannot upset the exact counts. The result covers what was logged since the last Log::Clear().
std::vector<std::string> PrefsDiagLines() {
    std::vector<std::string> lines;
    for (auto& line : Log::DiagLines())
        if (line.rfind("[prefs] ", 0) == 0) lines.push_back(line);
    return lines;
}

// Runs SQL on a database file straight through SQLite, as another tool would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opening creates the file when it is missing, which the row with another program's database
    // relies on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied, then freed, and the database closed before the final assertion,
    // because a failing ASSERT returns at once and would leave the connection open, perhaps still
    // holding a lock on the file.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// How a forked child ended. Tests look at both parts: a child that died early may have left an
// empty report, which alone would look like success.
struct ChildEnd {
    int status = 0;      // as waitpid reports it
    std::string report;  // what the child wrote back; empty when all its checks held
};

// Runs `body` in a forked child, which ends with _exit(0) once `body` returns, unless `body` ends it
// first. What `body` returns comes back as the report.
ChildEnd RunInChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    // On Linux a status of -1 counts neither as a normal exit nor as death by signal, so a
    // caller's status assertion fails whichever of the two it expects.
    if (pipe(pipeFds) != 0) return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // The child inherits a copy of the parent's log; emptying it lets the child count only
        // lines it caused itself.
        Log::Clear();
        std::string report;
        // An exception must not leave this block: it would unwind into the child's copy of the
        // test runner, which would carry on as a second test process.
        try {
            report = body();
        } catch (...) {
            report = "the child threw";
        }
        // A report that cannot be sent turns into exit code 3, so the parent's check for a clean
        // exit fails instead of taking the silence for success.
        if (!report.empty() && write(pipeFds[1], report.data(), report.size()) < 0) _exit(3);
        // _exit skips exit handlers, static destructors and stdio flushing, so output buffered by
        // the parent before the fork is not printed twice.
        _exit(0);
    }
    // The parent has to drop its own write end first, since read reports the end of the data only
    // once no writer is left. It also drains the pipe before waiting: a child blocked on a full
    // pipe would never exit while the parent sat in waitpid.
    close(pipeFds[1]);
    ChildEnd end;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.report.append(buffer, size_t(n));
    close(pipeFds[0]);
    waitpid(pid, &end.status, 0);
    return end;
}

// Base fixture giving each test its own temporary folder and an empty log. Tests derive their
// paths from it, so none sees the files of another.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Echo is a setting of the whole process, so it is switched back on for tests outside this
    // fixture.
    void TearDown() override { Log::SetEcho(true); }

    TempDir temp;
    fs::path StoreFile() const { return temp.Path() / "preferences.sqlite3"; }
};

// Rows shared by the round-trip tests.
struct IntRow {
    const char* key;
    int value;
};
// The set mixes ordinary counts with both ends of the int range, a negative and a zero. The stored
// zero shows that a value equal to a common default is still told apart from a missing key.
const IntRow kIntRows[] = {
    {"WinCount", 3}, {"Money", 0}, {"costume_4", 1}, {"lowest", INT_MIN}, {"highest", INT_MAX}, {"minus", -1},
};

struct StringRow {
    const char* key;
    // A std::string carries its length, so the row with an embedded NUL keeps its three
    // characters; a plain C string would end after "a".
    std::string value;
};
// clang-format off
const StringRow kStringRows[] = {
    {"CostumeIndex", "costume_12"},
    {"country", ""},
    {"accents", "Ünïcödé 日本"},
    {"embedded nul", std::string("a\0b", 3)},
    {"long", std::string(100000, 'x')},
};
// clang-format on

void WriteRows(PreferenceStore& store) {
    for (const auto& row : kIntRows) store.SetInt(row.key, row.value);
    for (const auto& row : kStringRows) store.SetString(row.key, row.value);
}

// The defaults 77 and "unset" occur in no row, so a missing or unreadable key cannot pass by
// accident. The row with an empty value, for example, must read back as "" and not as "unset".
void ExpectRows(const PreferenceStore& store) {
    for (const auto& row : kIntRows) EXPECT_EQ(store.GetInt(row.key, 77), row.value) << row.key;
    for (const auto& row : kStringRows) EXPECT_EQ(store.GetString(row.key, "unset"), row.value) << row.key;
}

// ---------------------------------------------------------------------------------------------------
// Behaviour every store has, whether on file or, when no file can be used, in memory.

enum class Backend { File, Memory };

// GoogleTest finds this overload by argument type. Its text also becomes the suffix of the test
// name, so it may hold only letters, digits and underscores.
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::File ? "OnFile" : "InMemory");
}

// Runs each of its tests once per backend, so the in-memory fallback is held to the same answers
// as the file.
class PrefsStore : public Prefs, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        Prefs::SetUp();
        if (GetParam() == Backend::File) {
            store.emplace(temp.Path());
        } else {
            // A folder below a regular file cannot exist, whoever runs the test.
            WriteBytes(temp.Path() / "plain-file", "x");
            store.emplace(temp.Path() / "plain-file" / "data");
        }
        // Guards the parameter itself: if the file case fell back to memory, the suite would test
        // the same backend twice and still pass. A fatal failure here skips the test body.
        ASSERT_EQ(store->IsPersistent(), GetParam() == Backend::File);
        // Taken after opening, because falling back to memory logs a line of its own; later checks
        // compare with this count rather than with zero.
        linesAfterOpening = PrefsDiagLines().size();
    }

    // A write the file refused still reads back in this run, so only the log shows it.
    void TearDown() override {
        EXPECT_EQ(PrefsDiagLines().size(), linesAfterOpening) << "a read or write failed";
        Prefs::TearDown();
    }

    // Optional because the folder depends on the parameter, known only in SetUp. As a member of
    // the derived class it is destroyed before the base's temp, so the store closes before its
    // folder object goes.
    std::optional<PreferenceStore> store;
    size_t linesAfterOpening = 0;
};

// Each read passes a different default, so a store answering with some fixed value, or remembering
// an earlier default, would fail. Asking must not create the key either, hence the HasKey check
// after the reads.
TEST_P(PrefsStore, FreshStoreAnswersEveryReadWithTheCallersDefault) {
    EXPECT_EQ(store->GetInt("WinCount", 0), 0);
    EXPECT_EQ(store->GetInt("Money", 25), 25);
    EXPECT_EQ(store->GetInt("costume_5", -8), -8);
    EXPECT_EQ(store->GetString("CostumeIndex", "costume_1"), "costume_1");
    EXPECT_EQ(store->GetString("country", ""), "");
    EXPECT_FALSE(store->HasKey("WinCount"));
    EXPECT_FALSE(store->HasKey(""));
}

TEST_P(PrefsStore, ValuesReadBackAsWrittenAndTheLastWriteWins) {
    // Gives each key a wrong value first, so that reading the row's value back proves an
    // overwrite: "WinCount" goes 8, then 3. INT_MAX moves down by 5 instead, since adding would
    // overflow.
    for (const auto& row : kIntRows) store->SetInt(row.key, row.value + (row.value == INT_MAX ? -5 : 5));
    WriteRows(*store);
    ExpectRows(*store);
    for (const auto& row : kIntRows) EXPECT_TRUE(store->HasKey(row.key)) << row.key;
}

TEST_P(PrefsStore, KeysDifferingOnlyInLetterCaseAreDifferentKeys) {
    // Each spelling gets its own number from 100 to 104. If ASCII case were folded, the first
    // three would share one entry and "Money" would read 102 instead of 100. The last pair does
    // the same for letters beyond ASCII.
    const char* keys[] = {"Money", "money", "MONEY", "Ä", "ä"};
    for (int i = 0; i < 5; ++i) store->SetInt(keys[i], 100 + i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->GetInt(keys[i], 0), 100 + i) << keys[i];
    EXPECT_FALSE(store->HasKey("mONEY"));
}

TEST_P(PrefsStore, KeysMadeOfQuotesAndSqlAreStoredAsPlainKeys) {
    // clang-format off
    const std::string keys[] = {
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE preference; --",
        "' OR '1'='1",
        "%_*",
        std::string("nul\0inside", 10),
        "?1",
    };
    // clang-format on
    store->SetInt("Money", 40);
    for (size_t i = 0; i < std::size(keys); ++i) store->SetString(keys[i], "value " + std::to_string(i));
    // A default string_view has a null data pointer, and SQLite binds a null text pointer as NULL
    // rather than as empty text, so this key needs different handling from an ordinary "".
    store->SetInt(std::string_view(), 9);  // no characters behind it, yet still the key ""
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(store->GetString(keys[i], "unset"), "value " + std::to_string(i)) << keys[i];
    EXPECT_EQ(store->GetInt("", 0), 9);
    // The key with an embedded NUL is ten characters long; if it were cut at the NUL, "nul" would
    // exist. The check on "Money" after it shows that the key containing DROP TABLE did no harm to
    // the table.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_EQ(store->GetInt("Money", 0), 40);
}

TEST_P(PrefsStore, KeyHoldsOneValueTypedByItsLastWrite) {
    store->SetInt("costume_3", 1);
    // Types are not converted: the stored 1 is not offered as "1", nor the string "1" as a number
    // further down. Each default differs from the stored value, so a conversion would show.
    EXPECT_EQ(store->GetString("costume_3", "locked"), "locked");
    store->SetString("costume_3", "1");
    EXPECT_EQ(store->GetInt("costume_3", 0), 0);
    EXPECT_EQ(store->GetString("costume_3", ""), "1");
    store->SetInt("costume_3", 2);
    EXPECT_EQ(store->GetInt("costume_3", 0), 2);
    EXPECT_EQ(store->GetString("costume_3", "none"), "none");
    EXPECT_TRUE(store->HasKey("costume_3"));
    // Each read with the other type's getter is a value the caller cannot use; the first is reported.
    std::vector<std::string> lines = PrefsDiagLines();
    ASSERT_EQ(lines.size(), linesAfterOpening + 1);
    EXPECT_NE(lines.back().find("\"costume_3\" in "), std::string::npos) << lines.back();
    // Raises the baseline by the one line expected here, otherwise TearDown would take it for a
    // failed read or write. Three reads above used the wrong getter, yet the key is reported once.
    ++linesAfterOpening;
}

// With an empty prefix and these names, a case appears as PrefsStore.<test>/OnFile or /InMemory.
INSTANTIATE_TEST_SUITE_P(, PrefsStore, ::testing::Values(Backend::File, Backend::Memory),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// ---------------------------------------------------------------------------------------------------
// The file across runs

TEST_F(Prefs, ValuesSurviveReopeningTheStore) {
    {
        PreferenceStore store(temp.Path());
        EXPECT_EQ(store.FilePath(), StoreFile());
        WriteRows(store);
        store.SetString("changes type", "text");
        // Replaces the string under the same key; after reopening, only the number may be left,
        // with no trace of the earlier type.
        store.SetInt("changes type", 6);
    }
    PreferenceStore reopened(temp.Path());
    EXPECT_TRUE(reopened.IsPersistent());
    ExpectRows(reopened);
    EXPECT_EQ(reopened.GetInt("changes type", 0), 6);
    EXPECT_EQ(reopened.GetString("changes type", "int"), "int");
    std::vector<std::string> lines = PrefsDiagLines();
    // The GetString call on "changes type" is the only mismatched read in this test, so it
    // accounts for the single line; reading back the ordinary rows must add none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(
        lines[0].find("\"changes type\" in " + StoreFile().string() + " holds a whole number, not a string"),
        std::string::npos)
        << lines[0];
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
}

TEST_F(Prefs, MissingFoldersOnTheWayAreCreated) {
    // None of the three levels exists yet, so the store has to create the whole chain and not just
    // the last folder.
    fs::path deep = temp.Path() / "a" / "b" / "scramble";
    {
        PreferenceStore store(deep);
        store.SetInt("Money", 12);
    }
    EXPECT_TRUE(fs::is_regular_file(deep / "preferences.sqlite3"));
    EXPECT_EQ(PreferenceStore(deep).GetInt("Money", 0), 12);
}

// SQLite reads a file of zero length as an empty database, so this is a normal start: nothing is
// set aside and nothing is logged.
TEST_F(Prefs, EmptyFileIsTakenForANewStore) {
    // What a crash during the very first open can leave behind.
    WriteBytes(StoreFile(), "");
    {
        PreferenceStore store(temp.Path());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("WinCount", 2);
    }
    EXPECT_EQ(PreferenceStore(temp.Path()).GetInt("WinCount", 0), 2);
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
    EXPECT_TRUE(PrefsDiagLines().empty());
}

TEST_F(Prefs, ValuesOfAnotherTypeReadAsDefaultsAndAreReportedOncePerKey) {
    // Opening a store and writing one entry creates the preference table that the SQL below
    // inserts into. The temporary is destroyed at the end of the statement, so the file is closed
    // by then.
    PreferenceStore(temp.Path()).SetInt("seed", 1);
    RunSql(StoreFile(),
           "INSERT INTO preference VALUES ('big', 1099511627776), ('just past', 2147483648), "
           "('real', 1.5), ('blob', x'0102'), ('Money', 'lots'), ('CostumeIndex', 4)");
    struct Row {
        const char* key;
        bool readsAsInt;
        const char* holds;  // what the report must say the key holds
    };
    // 2147483648 is INT_MAX + 1, the first number that no longer fits, and the larger one would
    // come out as 0 if cut to 32 bits. Rows read as int must give -3, the others "default". The
    // "just past" row shows that the range is reported even when a string was asked for.
    const Row rows[] = {
        {"big", true, "the number 1099511627776, beyond a 32-bit integer"},
        {"just past", false, "the number 2147483648, beyond a 32-bit integer"},
        {"real", true, "a real number"},
        {"blob", false, "a blob"},
        {"Money", true, "a string, not a whole number; it reads as -3"},
        {"CostumeIndex", false, "a whole number, not a string; it reads as \"default\""},
    };
    PreferenceStore store(temp.Path());
    for (const Row& row : rows) {
        // Emptied for every row so that the count below belongs to one key: three identical reads
        // must leave exactly one line.
        Log::Clear();
        for (int read = 0; read < 3; ++read) {
            if (row.readsAsInt)
                EXPECT_EQ(store.GetInt(row.key, -3), -3) << row.key;
            else
                EXPECT_EQ(store.GetString(row.key, "default"), "default") << row.key;
        }
        // A value neither getter can use still counts as present; HasKey looks at the entry, not
        // at its type.
        EXPECT_TRUE(store.HasKey(row.key)) << row.key;
        std::vector<std::string> lines = PrefsDiagLines();
        ASSERT_EQ(lines.size(), 1u) << row.key;
        EXPECT_NE(lines[0].find("\"" + std::string(row.key) + "\" in " + StoreFile().string() + " holds " +
                                row.holds),
                  std::string::npos)
            << lines[0];
    }
    // A read the other getter answers is no fault.
    Log::Clear();
    EXPECT_EQ(store.GetInt("seed", 0), 1);
    EXPECT_TRUE(PrefsDiagLines().empty());
}

// ---------------------------------------------------------------------------------------------------
// Damaged files

struct DamageRow {
    const char* name;
    // Receives the path the store will use and must leave something there that the store cannot
    // accept. Nothing exists at that path beforehand.
    std::function<void(const fs::path& file)> damage;
    const char* cause;  // part of the reason the log line must give
};

// A store with enough entries to span several pages, closed again.
void FillStore(const fs::path& file) {
    // The constructor takes the folder and adds the file name itself, hence the parent path.
    PreferenceStore store(file.parent_path());
    for (int i = 0; i < 400; ++i) store.SetInt("costume_" + std::to_string(i), i);
}

const DamageRow kDamageRows[] = {
    {"RandomBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(8192, 1)); }, "not a database"},
    {"FewRandomBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(37, 2)); }, "not a database"},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& file) {
         // SQLite's file signature is 16 bytes including the terminating NUL, which the literal
         // supplies. With 4080 random bytes the file is exactly one 4096-byte page, so the
         // signature passes and the fault lies in what follows it.
         WriteBytes(file, std::string("SQLite format 3", 16) + RandomBytes(4080, 3));
     },
     "not a database"},
    {"AnotherProgramsDatabase",
     [](const fs::path& file) {
         // A perfectly sound database that merely lacks the expected table; it must be refused
         // because of its contents, not because of corruption.
         RunSql(file,
                "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3)");
     },
     "not a preference store"},
    {"PreferenceTableOfAnotherLayout",
     [](const fs::path& file) {
         // Starts from a real store so that only the table's definition differs. With NOCASE, keys
         // such as "Money" and "money" would collide, so such a table cannot simply be used as it
         // is.
         FillStore(file);
         RunSql(file,
                "DROP TABLE preference; "
                "CREATE TABLE preference (key TEXT PRIMARY KEY COLLATE NOCASE, value) WITHOUT ROWID");
     },
     "laid out differently"},
    {"BrokenLeafPage",
     [](const fs::path& file) {
         FillStore(file);
         // The cell offsets of the first leaf (page 3 of 4096 bytes) point off the page. The header, the
         // schema and most rows still read fine; only an integrity check notices.
         std::string bytes = ReadBytes(file);
         // Four pages or more ensure that page 3 exists and is not the end of the file. A failure
         // here leaves only the lambda, so the test asks for HasFatalFailure() afterwards.
         ASSERT_GE(bytes.size(), 4 * 4096u);
         // Page 3 starts at byte 8192, and a leaf's own header takes 8 bytes, so the offsets begin
         // at 8200. The 40 bytes are twenty two-byte offsets, each turned into 65535, far beyond a
         // 4096-byte page.
         bytes.replace(2 * 4096 + 8, 40, std::string(40, '\xff'));
         WriteBytes(file, bytes);
     },
     "integrity check failed"},
    {"FolderWhereTheFileShouldBe",
     [](const fs::path& file) {
         fs::create_directory(file);
         // Gives the folder some content, so the later comparison proves that it was moved whole
         // and not emptied or recreated.
         WriteBytes(file / "note.txt", "left here");
     },
     "cannot be opened"},
};

class PrefsDamagedFile : public Prefs, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(PrefsDamagedFile, IsReportedOnceAndSetAsideIntactAndAFreshStoreTakesItsPlace) {
    GetParam().damage(StoreFile());
    ASSERT_FALSE(HasFatalFailure());
    // Must be taken before the store opens the path, since opening moves the damaged item away and
    // puts a new file there.
    std::string before = Snapshot(StoreFile());

    {
        PreferenceStore store(temp.Path());
        EXPECT_TRUE(store.IsPersistent());
        // In the rows built from a filled store, costume_7 held 7. Reading 0 shows that nothing is
        // salvaged from the damaged file and that the new store starts empty.
        EXPECT_EQ(store.GetInt("costume_7", 0), 0);
        EXPECT_FALSE(store.HasKey("costume_7"));
        store.SetInt("Money", 31);
        store.SetString("CostumeIndex", "costume_2");
    }

    std::vector<fs::path> copies = DamagedCopies(StoreFile());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Snapshot(copies[0]), before);
    std::vector<std::string> lines = PrefsDiagLines();
    // One line has to carry everything a reader of the log needs: which file, why it was refused
    // and where the copy went.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(StoreFile().string() + " cannot be used"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().cause), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("set aside as " + copies[0].string()), std::string::npos) << lines[0];

    // The replacement must itself pass the checks made on opening, so a second start adds neither
    // a log line nor another copy.
    PreferenceStore reopened(temp.Path());
    EXPECT_EQ(reopened.GetInt("Money", 0), 31);
    EXPECT_EQ(reopened.GetString("CostumeIndex", ""), "costume_2");
    EXPECT_EQ(PrefsDiagLines().size(), 1u);
    EXPECT_EQ(DamagedCopies(StoreFile()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, PrefsDamagedFile, ::testing::ValuesIn(kDamageRows),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(Prefs, EachDamagedCopyKeepsItsOwnName) {
    std::vector<std::string> damaged = {RandomBytes(5000, 10), RandomBytes(5000, 11), RandomBytes(5000, 12)};
    for (const auto& bytes : damaged) {
        WriteBytes(StoreFile(), bytes);
        // The temporary store sets the bytes aside, creates a fresh file and closes it within this
        // statement; the next turn then overwrites that fresh file with new damage. Copies made in
        // such quick succession must not replace one another.
        EXPECT_TRUE(PreferenceStore(temp.Path()).IsPersistent());
    }
    std::vector<fs::path> copies = DamagedCopies(StoreFile());
    ASSERT_EQ(copies.size(), damaged.size());
    std::vector<std::string> kept;
    for (const auto& copy : copies) kept.push_back(ReadBytes(copy));
    // Names need not sort in the order the copies were made, so both lists are sorted by content
    // and compared as sets.
    std::sort(kept.begin(), kept.end());
    std::sort(damaged.begin(), damaged.end());
    EXPECT_EQ(kept, damaged);
}

TEST_F(Prefs, JournalSqliteCouldNotReachGoesAsideWithTheFile) {
    // SQLite plays back or discards a journal whenever it opens a file, but it never opens a folder. Left
    // beside the fresh store, the journal would be taken for the fresh store's and deleted.
    fs::create_directory(StoreFile());
    std::string journal = RandomBytes(600, 20);
    WriteBytes(StoreFile().string() + "-journal", journal);
    PreferenceStore store(temp.Path());
    store.SetInt("Money", 1);

    std::vector<fs::path> copies = DamagedCopies(StoreFile());
    ASSERT_EQ(copies.size(), 1u);
    // The journal has to take the copy's new name plus the suffix, since that is how SQLite pairs
    // the two. DamagedCopies leaves it out, so the count above stays at one.
    EXPECT_EQ(ReadBytes(copies[0].string() + "-journal"), journal);
    EXPECT_EQ(PreferenceStore(temp.Path()).GetInt("Money", 0), 1);
}

// ---------------------------------------------------------------------------------------------------
// Durability: a write that returned is on disk, however abruptly the process ends right after.

enum class AbruptEnd { ExitWithoutCleanUp, KilledBySigkill };

void PrintTo(AbruptEnd end, std::ostream* out) {
    *out << (end == AbruptEnd::KilledBySigkill ? "KilledBySigkill" : "ExitWithoutCleanUp");
}

class PrefsDurability : public Prefs, public ::testing::WithParamInterface<AbruptEnd> {};

// The child never returns from its body, so the store's destructor does not run and nothing can be
// saved late on closing. What the parent finds was written by the calls themselves. This covers
// the death of the process, not a power loss, as the system's file cache survives a kill.
TEST_P(PrefsDurability, WriteThatReturnedIsFoundAfterTheProcessDies) {
    {
        PreferenceStore store(temp.Path());
        // An earlier value makes a lost write visible: "Money" would read 5, or a step short of
        // 200, instead of the last amount.
        store.SetInt("Money", 5);
    }
    AbruptEnd how = GetParam();
    ChildEnd end = RunInChild([&]() -> std::string {
        PreferenceStore store(temp.Path());
        for (int money = 10; money <= 200; money += 10) store.SetInt("Money", money);
        store.SetString("CostumeIndex", "costume_9");
        store.SetInt("costume_9", 1);
        if (how == AbruptEnd::KilledBySigkill) kill(getpid(), SIGKILL);
        _exit(0);
    });
    if (how == AbruptEnd::KilledBySigkill) {
        // Confirms that the child died in the intended way. Had it failed earlier for another
        // reason, the checks on the file would say nothing about durability.
        ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << end.status;
    } else {
        ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
    }

    PreferenceStore reopened(temp.Path());
    EXPECT_EQ(reopened.GetInt("Money", 0), 200);
    EXPECT_EQ(reopened.GetString("CostumeIndex", ""), "costume_9");
    EXPECT_EQ(reopened.GetInt("costume_9", 0), 1);
    EXPECT_TRUE(PrefsDiagLines().empty());
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
}

INSTANTIATE_TEST_SUITE_P(, PrefsDurability,
                         ::testing::Values(AbruptEnd::ExitWithoutCleanUp, AbruptEnd::KilledBySigkill),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A purchase killed at any point of its writes: the file has all of it or none of it.
class PrefsAtomicWrites : public Prefs, public ::testing::WithParamInterface<int> {};

TEST_P(PrefsAtomicWrites, AProcessKilledBetweenTheWritesOfOneTransactionLeavesAllOrNothing) {
    {
        PreferenceStore store(temp.Path());
        store.SetInt("Money", 100);
    }
    const int killAfter = GetParam();  // writes made before the kill; 4 is after the commit
    ChildEnd end = RunInChild([&]() -> std::string {
        PreferenceStore store(temp.Path());
        int made = 0;
        auto step = [&] {
            // Counts its own calls and kills the process at the chosen one. With 0 it fires before
            // the first write; with 3 after the third, still inside the transaction; with 4 only
            // at the call after Atomically has returned.
            if (made++ == killAfter) kill(getpid(), SIGKILL);
        };
        store.Atomically([&] {
            step();
            store.SetInt("Money", 40);
            step();
            store.SetInt("costume_9", 1);
            step();
            store.SetString("CostumeIndex", "costume_9");
            step();
        });
        step();
        // Reached only if no step fired; the normal exit then fails the parent's signal check.
        _exit(0);
    });
    ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << end.status;

    PreferenceStore reopened(temp.Path());
    // Three writes were made but not committed when killAfter is 3, so "Money" must still read
    // 100; from 4 on it reads 40. Any mix of old and new values would mean the writes were not
    // atomic.
    bool committed = killAfter >= 4;
    EXPECT_EQ(reopened.GetInt("Money", 0), committed ? 40 : 100);
    EXPECT_EQ(reopened.GetInt("costume_9", 0), committed ? 1 : 0);
    EXPECT_EQ(reopened.GetString("CostumeIndex", "none"), committed ? "costume_9" : "none");
    // Whatever SQLite left beside the file when the process was killed is undone on opening and
    // must not be mistaken for damage.
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
}

INSTANTIATE_TEST_SUITE_P(, PrefsAtomicWrites, ::testing::Values(0, 1, 2, 3, 4), [](const auto& info) {
    return "KilledAfter" + std::to_string(info.param) + "Writes";
});

TEST_F(Prefs, NestedTransactionsJoinTheOuterOneAndEveryWriteIsKept) {
    PreferenceStore store(temp.Path());
    store.Atomically([&] {
        store.SetInt("Money", 7);
        // SQLite refuses a BEGIN inside an open transaction, so the inner call has to take part in
        // the outer one. The write after it checks that the outer transaction goes on normally.
        store.Atomically([&] { store.SetInt("WinCount", 2); });
        EXPECT_EQ(store.GetInt("Money", 0), 7) << "reads see the open transaction's writes";
        store.SetInt("Money", 8);
    });
    // Opened while the first store is still alive, so it sees only committed data: the commit must
    // have happened when the outer call returned, not when the store closes.
    PreferenceStore reopened(temp.Path());
    EXPECT_EQ(reopened.GetInt("Money", 0), 8);
    EXPECT_EQ(reopened.GetInt("WinCount", 0), 2);
}

// ---------------------------------------------------------------------------------------------------
// No usable folder, failing writes

constexpr uid_t kNobody = 65534;

// Collects what failed inside a child, for its report.
struct ChildChecks {
    // Failed EXPECT macros would be recorded in the child's own copy of the test framework and
    // vanish with it, so failures are gathered as text, one per line, for the pipe to carry.
    std::string failed;
    void Check(bool holds, const std::string& what) {
        if (!holds) failed += what + "\n";
    }
};

struct UnusableFolderRow {
    const char* name;
    // Returns the data folder to open, given the test's temporary folder.
    std::function<fs::path(const fs::path& temp)> prepare;
    bool isRunAsOtherUser;  // permissions do not bind root, so root drops to "nobody" for the row
};

const UnusableFolderRow kUnusableFolderRows[] = {
    {"FolderPathRunsThroughAFile",
     [](const fs::path& temp) {
         // A regular file cannot have children, not even for root, so this row needs no change of
         // user.
         WriteBytes(temp / "file", "x");
         return temp / "file" / "scramble";
     },
     false},
    {"FolderIsReadOnly",
     [](const fs::path& temp) {
         fs::create_directory(temp / "locked");
         // The other user must be able to pass through the outer folder to reach the inner one,
         // which in turn can be listed and entered but not written to. The store then fails at
         // creating its file, not at finding the folder.
         fs::permissions(temp, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
         fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
         return temp / "locked";
     },
     true},
};

class PrefsUnusableFolder : public Prefs, public ::testing::WithParamInterface<UnusableFolderRow> {};

TEST_P(PrefsUnusableFolder, StoreFallsBackToMemoryAndSaysSoOnce) {
    // Runs in the parent, before any change of user, because the child may no longer have the
    // right to create or change these folders.
    fs::path dataDir = GetParam().prepare(temp.Path());
    bool isRunAsOtherUser = GetParam().isRunAsOtherUser && geteuid() == 0;
    ChildEnd end = RunInChild([&]() -> std::string {
        // The group has to go first: once the user id is no longer root, setgid would be refused.
        // The skip travels as a report, since a GTEST_SKIP in the child would not reach the
        // parent.
        if (isRunAsOtherUser && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return "SKIP";
        ChildChecks checks;
        PreferenceStore store(dataDir);
        checks.Check(!store.IsPersistent(), "store claims to be persistent");
        // FilePath keeps naming the intended file even when the values live in memory.
        checks.Check(store.FilePath() == dataDir / "preferences.sqlite3",
                     "FilePath is not the intended file");
        checks.Check(store.GetInt("Money", 4) == 4, "fresh read is not the default");
        store.SetInt("Money", 60);
        store.SetString("country", "BR");
        store.SetInt("Money", 70);
        checks.Check(store.GetInt("Money", 0) == 70, "integer did not round-trip");
        checks.Check(store.GetString("country", "") == "BR", "string did not round-trip");
        auto lines = PrefsDiagLines();
        checks.Check(lines.size() == 1, std::to_string(lines.size()) + " prefs lines were logged");
        if (!lines.empty())
            checks.Check(lines[0].find("kept in memory") != std::string::npos, "unclear line: " + lines[0]);
        return checks.failed;
    });
    // Permissions are restored before the skip and the assertion below, both of which return
    // early, so the folder can be inspected and removed whatever the outcome.
    fs::permissions(temp.Path(), fs::perms::owner_all);
    if (fs::exists(temp.Path() / "locked")) fs::permissions(temp.Path() / "locked", fs::perms::owner_all);
    if (end.report == "SKIP") GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
    EXPECT_EQ(end.report, "");
    EXPECT_FALSE(fs::exists(dataDir / "preferences.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(, PrefsUnusableFolder, ::testing::ValuesIn(kUnusableFolderRows),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A store another copy of the game holds, or one this user may not read, is no damage: it is left
// exactly as it is, and the line says which of the two it is.
TEST_F(Prefs, StoreLockedByAnotherProcessIsLeftAloneAndTheLineSaysItIsLocked) {
    PreferenceStore(temp.Path()).SetInt("Money", 12);
    std::string before = ReadBytes(StoreFile());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
    // SQLite's locks also hold between two connections of one process, so a second connection can
    // stand in for another process and no child is needed. The lock must be taken before the store
    // opens.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PreferenceStore store(temp.Path());
        EXPECT_FALSE(store.IsPersistent());
        // The stored 12 cannot be read under the lock, so the caller's default comes back, just as
        // from an empty store.
        EXPECT_EQ(store.GetInt("Money", 0), 0);
    }
    // Nothing was written under the lock, so rolling back leaves the bytes as they were and the
    // comparison below judges the store alone. The final read then shows that the file works again
    // once released.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
    EXPECT_EQ(ReadBytes(StoreFile()), before);
    std::vector<std::string> lines = PrefsDiagLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("it is locked by another process"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("set aside"), std::string::npos) << lines[0];
    EXPECT_EQ(PreferenceStore(temp.Path()).GetInt("Money", 0), 12);
}

TEST_F(Prefs, StoreThisUserMayNotReadIsLeftAloneAndTheLineSaysItIsOutOfReach) {
    PreferenceStore(temp.Path()).SetInt("Money", 12);
    std::string before = ReadBytes(StoreFile());
    // The folder stays open to everybody, so only the rule, not the permissions, keeps the file in place.
    fs::permissions(temp.Path(), fs::perms::all);
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::owner_write);
    ChildEnd end = RunInChild([&]() -> std::string {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return "SKIP";
        // Without root at the start, the test's user owns the file and can read it, so the case
        // cannot arise and is skipped. After a successful drop from root this check should find
        // the file closed and let the test go on.
        if (geteuid() != 0 && access(StoreFile().c_str(), R_OK) == 0) return "SKIP";
        ChildChecks checks;
        PreferenceStore store(temp.Path());
        checks.Check(!store.IsPersistent(), "store claims to be persistent");
        store.SetInt("Money", 40);
        // Checks that the fallback is usable even though a real store sits at that path; the bytes
        // compared at the end show that 40 never reached it.
        checks.Check(store.GetInt("Money", 0) == 40, "the run does not read back its own write");
        auto lines = PrefsDiagLines();
        checks.Check(lines.size() == 1, std::to_string(lines.size()) + " prefs lines were logged");
        if (!lines.empty()) {
            checks.Check(lines[0].find("it is out of reach: Permission denied") != std::string::npos,
                         "unclear line: " + lines[0]);
            checks.Check(lines[0].find("set aside") == std::string::npos,
                         "line speaks of damage: " + lines[0]);
        }
        return checks.failed;
    });
    fs::permissions(temp.Path(), fs::perms::owner_all);
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::owner_write);
    if (end.report == "SKIP") GTEST_SKIP() << "cannot run as a user the file is closed to";
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
    EXPECT_EQ(end.report, "");
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
    EXPECT_EQ(ReadBytes(StoreFile()), before);
}

TEST_F(Prefs, WriteTheDiskRefusesIsLoggedOnceAndStillReadBackThisRun) {
    {
        PreferenceStore store(temp.Path());
        store.SetInt("Money", 5);
    }
    ChildEnd end = RunInChild([&]() -> std::string {
        ChildChecks checks;
        PreferenceStore store(temp.Path());
        // No file may grow any more: every write now fails as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Going over the limit would by default end the process with SIGXFSZ; with the signal
        // ignored, the write fails with an error instead. The limit is set in the child because
        // only a privileged process may raise a hard limit again. It applies to regular files, so
        // the report still gets through the pipe.
        rlimit noGrowth{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &noGrowth) != 0) return "setrlimit failed";
        store.SetInt("Money", 90);
        store.SetInt("Money", 95);
        store.SetString("CostumeIndex", "costume_6");
        checks.Check(store.IsPersistent(), "store stopped being persistent");
        checks.Check(store.GetInt("Money", 0) == 95, "refused integer is not read back");
        checks.Check(store.GetString("CostumeIndex", "") == "costume_6", "refused string is not read back");
        checks.Check(store.HasKey("CostumeIndex"), "refused key is missing");
        auto lines = PrefsDiagLines();
        // Three writes are refused but only the first is reported, hence "Money" in the line and
        // no mention of "CostumeIndex".
        checks.Check(lines.size() == 1, std::to_string(lines.size()) + " prefs lines were logged");
        if (!lines.empty())
            checks.Check(lines[0].find("could not save \"Money\"") != std::string::npos,
                         "unclear: " + lines[0]);
        return checks.failed;
    });
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
    EXPECT_EQ(end.report, "");

    PreferenceStore reopened(temp.Path());
    // The refused values lived only in the child's memory, so the file still has the 5 from
    // before. The write of 96 further down shows that the failed attempts left the file usable.
    EXPECT_EQ(reopened.GetInt("Money", 0), 5);
    EXPECT_FALSE(reopened.HasKey("CostumeIndex"));
    EXPECT_TRUE(DamagedCopies(StoreFile()).empty());
    reopened.SetInt("Money", 96);
    EXPECT_EQ(PreferenceStore(temp.Path()).GetInt("Money", 0), 96);
}

// ---------------------------------------------------------------------------------------------------
// Where the store lives

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        // The old value is copied before anything changes, because setenv and unsetenv may
        // invalidate the pointer getenv returned. The name is kept only as a pointer, so it must
        // outlive the object; string literals do.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        // An empty optional means the variable did not exist, which differs from being set to an
        // empty string, so it is removed again rather than set to "".
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

struct DataDirRow {
    const char* name;
    const char* dataHome;  // XDG_DATA_HOME, or null for unset
    const char* home;
    const char* expected;
};

// Only an absolute XDG_DATA_HOME counts; when it is unset, empty or relative, the folder is built
// from HOME plus .local/share. "data", for example, leads to /home/ana/.local/share/scramble and
// not to a folder below the current one.
const DataDirRow kDataDirRows[] = {
    {"XdgDataHomeWins", "/srv/data", "/home/ana", "/srv/data/scramble"},
    {"UnsetXdgDataHomeMeansHome", nullptr, "/home/ana", "/home/ana/.local/share/scramble"},
    {"EmptyXdgDataHomeIsIgnored", "", "/home/ana", "/home/ana/.local/share/scramble"},
    {"RelativeXdgDataHomeIsIgnored", "data", "/home/ana", "/home/ana/.local/share/scramble"},
};

class PrefsDataDir : public ::testing::TestWithParam<DataDirRow> {};

TEST_P(PrefsDataDir, FollowsTheXdgRules) {
    // Both variables are replaced while the test runs, so the user's real settings cannot affect
    // the result, and both are put back when the test's scope ends, even after a failed check.
    EnvOverride dataHome("XDG_DATA_HOME", GetParam().dataHome);
    EnvOverride home("HOME", GetParam().home);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(, PrefsDataDir, ::testing::ValuesIn(kDataDirRows),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
}  // namespace scramble
