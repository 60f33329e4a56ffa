#pragma once
// What the game keeps from one run to the next: named values, each a 32-bit integer or a string, in one
// SQLite file in the user's data folder. No operation reports an error to the game. Trouble with the file
// is logged under the "prefs" tag and the store keeps working: a damaged file is set aside and replaced,
// and where no file can be used at all the values live in memory until the game quits. A file that is
// merely out of reach (permissions) or locked by another process is never renamed; the line says which.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scramble {

/// The per-installation preference store.
///
/// A key holds one value, whose type is that of its last write: SetString over an integer replaces it,
/// and reading a key with the other type's getter returns that getter's default (so does a value some
/// other tool stored with a type the store never writes); such a read is logged once per key and run. Keys
/// are compared byte for byte, letter case included, and may be any text: they are always bound as
/// parameters, never spliced into SQL.
///
/// Every Set outside Atomically is its own transaction and is on disk when it returns. A write that fails
/// (disk full, folder turned read-only) is logged once per kind of failure and still shows in later reads of
/// this run. Calls may come from any thread; they are serialised.
class PreferenceStore {
public:
    /// $XDG_DATA_HOME/scramble when that variable holds an absolute path, else
    /// $HOME/.local/share/scramble (the home folder comes from the user database when HOME is unset).
    static std::filesystem::path DefaultDataDir();

    /// Opens dataDir/preferences.sqlite3, creating the folder and the file as needed. Never fails: see the
    /// class comment for what happens to a file that cannot be used.
    explicit PreferenceStore(std::filesystem::path dataDir);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The integer under `key`, or `defaultValue` when the key was never written or holds a string (logged).
    int GetInt(std::string_view key, int defaultValue) const;
    /// Stores `value` under `key`, replacing whatever the key held.
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key was never written or holds an integer (logged).
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores `value` (any bytes, empty included) under `key`, replacing whatever the key held.
    void SetString(std::string_view key, std::string_view value);
    /// True when `key` has been written, whatever the type of its value.
    bool HasKey(std::string_view key) const;

    /// Runs `writes`, whose Set calls on this store belong together (a purchase's money, unlock and
    /// selection), as one transaction: after a crash at any moment the file holds all of them or none.
    /// The writes happen in the order `writes` makes them and read back at once inside it; other
    /// threads wait until it is over. Nested calls join the outer transaction. A commit the file
    /// refuses is logged as any failed write and its values are kept in memory for the run.
    void Atomically(const std::function<void()>& writes);

    /// Called with the key after each write has been handed to the file (inside a transaction: before
    /// its commit). For tests that end a run abruptly at a chosen write; empty to stop.
    void SetWriteObserver(std::function<void(std::string_view key)> observer);

    /// dataDir/preferences.sqlite3, also while the store is only in memory.
    const std::filesystem::path& FilePath() const;
    /// False when no file could be used and values will be lost when the game quits.
    bool IsPersistent() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace scramble
