#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The platform's key-value store: int and string values under string keys, kept in one SQLite
// file with a write-ahead journal. Int keys and string keys are separate name spaces, so the same
// key text may hold one value of each kind. Every value goes through bound statement parameters.
//
// A file that is not a database, or fails its check when opened, is moved aside under a name
// with a timestamp suffix (an error goes to the log) and a fresh store starts in its place.
// Failures after that are logged and reported by the return value; nothing is thrown.
class KeyValueStore {
  public:
    // Why a store cannot take writes.
    enum class WriteProblem : std::uint8_t {
        None,
        // No permission to write the file or its folder, or a read-only file system.
        ReadOnly,
        // Another process holds the file's lock.
        Locked,
        DiskFull,
        // A folder stands where the file belongs.
        NotAFile,
        // The data folder itself cannot be made.
        NoFolder,
        // Any other failure.
        Failed,
    };
    static const char* WriteProblemName(WriteProblem problem);

    struct Batch {
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> strings;
        bool empty() const { return ints.empty() && strings.empty(); }
    };

    // Opens (or creates) the store file at path; the folder must exist. Null only when not even
    // a fresh file can be created there (the reason is logged).
    // Null when the file cannot be opened for writing; `problem`, if given, says why. With
    // `failure` given, the text of such a refusal goes there instead of to the log (the caller
    // reports it); damage is logged either way.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path,
                                               WriteProblem* problem = nullptr,
                                               std::string* failure = nullptr);
    // Another attempt to open a store for writing after Open refused: nothing is logged and a
    // file that fails its check is left where it is (the caller is still showing it).
    static std::unique_ptr<KeyValueStore> Reopen(const std::string& path, WriteProblem& problem);
    // Opens an existing store file for reading only, for when it cannot be opened for writing:
    // nothing is created, journalled or moved. If its journal files cannot be made either, the
    // main file is read as it stands. Null when it cannot be read or is not one of our stores.
    static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::string& path);
    // A store that lives in memory only, for tests and for runs without a data folder.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::optional<int> FindInt(std::string_view key) const;
    std::optional<std::string> FindString(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const {
        return FindInt(key).value_or(defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasInt(std::string_view key) const { return FindInt(key).has_value(); }
    bool HasString(std::string_view key) const { return FindString(key).has_value(); }

    // A single write is its own transaction.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    // Writes the whole batch in one transaction, in list order: all of it or nothing.
    bool Write(const Batch& batch);
    bool DeleteInt(std::string_view key);
    bool DeleteAll();
    // Every stored value, in the order of their keys (a snapshot of the whole store).
    Batch ReadAll() const;

    // How long a write waits for another process that holds the file's write lock (2 s unless
    // changed).
    void SetBusyTimeoutMs(int ms);

    // The file path; empty for an in-memory store.
    const std::string& path() const { return path_; }
    // Opened by OpenReadOnly: every write is refused.
    bool readOnly() const { return readOnly_; }
    // Why the last write or batch failed; None once one has gone through.
    WriteProblem lastWriteProblem() const { return lastWriteProblem_; }
    // Caps the file at a number of pages, so that a write beyond it fails as on a full disk
    // (tests stand in a full disk with it).
    void LimitPages(int pages);
    // The journal mode SQLite reports ("wal" for a file store).
    std::string JournalMode() const;

    // Keeps the text of failures for TakeFailure instead of logging them, for a store used off
    // the main thread (the log is the main thread's).
    void CaptureFailures(bool capture) { capture_ = capture; }
    // The text of the last failure kept since the last call; empty when none.
    std::string TakeFailure() { return std::exchange(captured_, {}); }

  private:
    KeyValueStore(sqlite3* db, std::string path);
    static std::unique_ptr<KeyValueStore> OpenWritable(const std::string& path,
                                                       WriteProblem& problem, std::string* failure,
                                                       bool quiet);
    bool RefuseIfReadOnly(const char* what);
    void NoteWrite(bool ok);
    bool Prepare();
    bool Exec(const char* sql) const;
    bool Step(sqlite3_stmt* stmt, const char* what) const;
    void LogFailure(const char* what) const;

    sqlite3* db_;
    std::string path_;
    bool readOnly_ = false;
    // Set while a quiet open runs: failures are not logged.
    bool quiet_ = false;
    WriteProblem lastWriteProblem_ = WriteProblem::None;
    bool capture_ = false;
    mutable std::string captured_;
    // The result code and system error of the last failed step, for lastWriteProblem.
    mutable int lastErrorCode_ = 0;
    mutable int lastSystemErrno_ = 0;
    sqlite3_stmt* getInt_ = nullptr;
    sqlite3_stmt* getString_ = nullptr;
    sqlite3_stmt* putInt_ = nullptr;
    sqlite3_stmt* putString_ = nullptr;
    sqlite3_stmt* delInt_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace engine
