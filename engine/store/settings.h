#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The persistent key-value store of ints and strings. Every write is committed
// before the call returns. A database that cannot be read (not a database, damaged,
// failing its integrity check) is moved aside (renamed, never deleted) with a
// logged error and the store starts with the values that can still be read from it. One running copy of the game owns a store
// (a lock file beside it): another copy, like a run that finds the file locked by
// another program, read-only, or impossible to open, leaves the file as it is and
// keeps its values in memory for this run only, and the log says so. A write the
// file refuses (a full disk, a folder gone read-only) leaves the file as it was: the
// run keeps its values in memory and stores them once the file takes writes again.
// A stored value of the wrong kind reads as absent, with a logged warning.
class Settings {
 public:
  using Value = std::variant<int, std::string>;

  // How long a store locked by another program is waited for.
  static constexpr int kPatienceMs = 5000;

  // Opens (or creates) the store at FILE.
  explicit Settings(std::filesystem::path file, int patienceMs = kPatienceMs);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The process-wide store the game uses; Open() must have been called.
  static Settings& Get();
  static bool IsOpen();
  // Opens the process-wide store at FILE, or in the user's data folder when FILE is empty.
  static void Open(const std::filesystem::path& file = {});
  static void Close();
  static std::filesystem::path DefaultPath();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  // The stored integer under KEY; nullopt when the key is absent or holds a string.
  std::optional<int> FindInt(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  // Each is true once the value is in the file; false when it lives in memory only (logged).
  bool SetInt(const std::string& key, int value);
  bool SetString(const std::string& key, const std::string& value);
  // Stores every change in one transaction, or none: true once all are in the file. When
  // the file cannot take them nothing changes, not even for this run, and the log says why.
  bool SetAll(const std::vector<std::pair<std::string, Value>>& changes);

  // Every stored key with its value, sorted by key.
  std::vector<std::pair<std::string, Value>> All() const;
  const std::filesystem::path& Path() const { return file_; }
  // True when the values live in memory, not in the file.
  bool InMemory() const { return memory_ != nullptr; }

 private:
  enum class Outcome { Ok, Busy, Unreadable, Failed };
  struct Opening {
    Outcome outcome;
    std::string why;
  };
  Opening OpenDatabase(int patienceMs);
  // The rows of DB; of a damaged file, those that can still be read.
  std::vector<std::pair<std::string, Value>> Rows(sqlite3* db) const;
  bool MoveAside(const std::string& why, std::size_t salvaged);
  // Runs on values in memory: a copy of the file's when COPY, else the defaults.
  void KeepInMemory(const std::string& why, bool copy);
  // The run's values after the file refused a write; false when not even memory can hold them.
  bool FallBackToMemory(const std::string& why);
  // Writes what the file is missing; true when it has everything again.
  bool Flush();
  std::optional<Value> Read(const std::string& key) const;
  std::optional<Value> RowValue(sqlite3_stmt* row, int first, const std::string& key) const;
  bool Write(const std::string& key, const Value& value);
  // The database the values are read from and written to.
  sqlite3* Values() const { return memory_ ? memory_ : db_; }

  std::filesystem::path file_;
  // The file, while this run owns it and it takes writes; null otherwise.
  sqlite3* db_ = nullptr;
  // The run's values when the file cannot hold them.
  sqlite3* memory_ = nullptr;
  // Keys changed in memory and not yet in the file.
  std::set<std::string> unsaved_;
  std::filesystem::path lock_;  // empty when no lock is held
  mutable std::set<std::string> warned_;  // keys of the wrong kind, warned about once
};

}  // namespace eng
