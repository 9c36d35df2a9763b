#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

// The persistent key-value store of ints and strings. Every write is committed
// before the call returns. A database that cannot be read is moved aside
// (renamed, never deleted) with a logged error and the store starts empty.
class Settings {
 public:
  using Value = std::variant<int, std::string>;

  // Opens (or creates) the store at FILE.
  explicit Settings(std::filesystem::path file);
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
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);

  // Every stored key with its value, sorted by key.
  std::vector<std::pair<std::string, Value>> All() const;
  const std::filesystem::path& Path() const { return file_; }

 private:
  bool OpenDatabase();
  void MoveAside(const std::string& why);
  std::optional<Value> Read(const std::string& key) const;
  void Write(const std::string& key, const Value& value);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

}  // namespace eng
