/*
 * Feeds arbitrary bytes to the template loader, the country list search and the preference store,
 * and aborts the process when a promised property does not hold. The template and preference
 * targets write the input to a file in a scratch folder and load it from there; the list target
 * compares the game's answer with a plain second implementation. Scratch folders and the engine
 * are built on the first call and kept for later ones, so each call must first clear what the
 * previous input left behind.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "services/RemoteManager.h"
#include "shell/GameComponents.h"

namespace scramble::fuzz {

namespace fs = std::filesystem;

namespace {

// Aborting makes a broken rule end the run as a crash. It also skips destructors, so the scratch
// folder stays on disk with the input that failed.
void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// A folder of this process's own that is removed at exit.
struct ScratchDir {
    fs::path path;
    explicit ScratchDir(const char* name) {
        // The process id keeps fuzzers running side by side out of each other's folders. Ids get
        // reused, hence the removal of any leftover folder before creating this one.
        path = fs::temp_directory_path() /
               ("scramble-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code the removal does not throw on a file system error, which in a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void WriteBytes(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The shipped templates behind a folder of the fuzzer's own, so that the input may copy and name them.
struct TemplateWorld {
    // Declared before the engine so that it is destroyed after it: the assets folder outlives the
    // engine that was given it.
    ScratchDir dir{"templates"};
    std::unique_ptr<Engine> engine;
    TemplateWorld() {
        Log::SetEcho(false);
        fs::copy(GameApp::DefaultAssetsDir(), dir.path / "assets", fs::copy_options::recursive);
        fs::create_directories(dir.path / "assets" / "Fuzz");
        RegisterAllComponents();
        EngineConfig config;
        config.assetsDir = dir.path / "assets";
        engine = std::make_unique<Engine>(config);
    }
};

}  // namespace

int TemplateText(const uint8_t* data, size_t size) {
    static TemplateWorld world;
    WriteBytes(world.dir.path / "assets" / "Fuzz" / "Input.json", data, size);
    TemplateLibrary& library = world.engine->Templates();
    // Every input is loaded under the same name, so a cached result would answer for an earlier
    // input.
    library.ClearCache();
    auto loaded = library.Load("Fuzz/Input");
    if (!loaded) {
        // Refusing the input is a normal outcome, but the message must be one non-empty line that
        // starts with the asset path.
        const std::string& message = loaded.Message();
        Check(!message.empty(), "a refusal without a message");
        Check(message.find('\n') == std::string::npos, "a refusal of more than one line");
        Check(message.rfind("assets/", 0) == 0, "a refusal that names no file");
    } else {
        Check(!loaded.Value()->Nodes().empty(), "a loaded template without objects");
    }
    Log::Clear();
    return 0;
}

namespace {
// The list's format said plainly: lines by '\n', codes in a line by '-', exact comparison.
bool PlainSplitHolds(std::string_view text, std::string_view code) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Running i up to size() itself closes the last piece, which has no separator after it. Thus
    // "US-BR\n" gives the codes US, BR and an empty one, and an empty text still holds the empty
    // code.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    for (std::string_view line : lines) {
        size_t from = 0;
        for (size_t i = 0; i <= line.size(); ++i)
            if (i == line.size() || line[i] == '-') {
                if (line.substr(from, i - from) == code) return true;
                from = i + 1;
            }
    }
    return false;
}
}  // namespace

int CountryList(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The codes the game asks about, an empty one, and one cut from the input itself.
    std::vector<std::string> codes = {"US", "BR", "XX", "",
                                      std::string(text.substr(0, std::min<size_t>(size, 3)))};
    for (const std::string& code : codes)
        Check(RemoteManager::ListHolds(text, code) == PlainSplitHolds(text, code),
              "the list reader disagrees");
    return 0;
}

int PreferenceFile(const uint8_t* data, size_t size) {
    static ScratchDir dir("prefs");
    static bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    fs::path data_dir = dir.path / "data";
    // The whole folder goes, not just the database, since SQLite can keep journal files beside it
    // that would carry over to the next input.
    fs::remove_all(data_dir);
    fs::create_directories(data_dir);
    WriteBytes(data_dir / "preferences.sqlite3", data, size);
    {
        PreferenceStore store(data_dir);
        // Whatever the file held, reads answer and writes read back within the run.
        (void)store.GetInt("Money", 0);
        (void)store.GetString("CostumeIndex", "costume_1");
        (void)store.HasKey("WinCount");
        store.SetInt("Money", 41);
        store.SetString("country", "BR");
        // The defaults differ from the values written, so a read that merely falls back to its
        // default fails the check.
        Check(store.GetInt("Money", 0) == 41, "an integer written is not read back");
        Check(store.GetString("country", "") == "BR", "a string written is not read back");
    }
    Log::Clear();
    return 0;
}

}  // namespace scramble::fuzz
