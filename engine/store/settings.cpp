#include "engine/store/settings.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cassert>
#include <chrono>
#include <ctime>

#include "engine/core/log.h"

namespace eng {
namespace {

std::unique_ptr<Settings>& Instance() {
  static std::unique_ptr<Settings> instance;
  return instance;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " ivalue INTEGER,"
    " svalue TEXT,"
    " CHECK ((ivalue IS NULL) <> (svalue IS NULL)))";

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt); }
  explicit operator bool() const { return stmt != nullptr; }
};

}  // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (!OpenDatabase()) {
    MoveAside(db_ ? sqlite3_errmsg(db_) : "cannot open");
    if (!OpenDatabase()) {
      Log::Error("settings: cannot create " + file_.string() + ": " +
                 (db_ ? sqlite3_errmsg(db_) : "unknown error") + "; settings will not be kept");
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
}

Settings::~Settings() { sqlite3_close(db_); }

bool Settings::OpenDatabase() {
  sqlite3_close(db_);
  db_ = nullptr;
  if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  // A file that is not a database, or a damaged one, fails here rather than at the first read.
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  Statement check(db_, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.stmt) != SQLITE_ROW) return false;
  const unsigned char* verdict = sqlite3_column_text(check.stmt, 0);
  if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") return false;
  Statement probe(db_, "SELECT key, ivalue, svalue FROM settings LIMIT 1");
  if (!probe) return false;
  int rc = sqlite3_step(probe.stmt);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

void Settings::MoveAside(const std::string& why) {
  sqlite3_close(db_);
  db_ = nullptr;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path aside = file_;
  aside += std::string(".unreadable-") + stamp;
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += std::string(".unreadable-") + stamp + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side)) std::filesystem::rename(side, sideAside, ec);
  }
  Log::Error("settings: " + file_.string() + " cannot be read (" + why + "); moved aside to " +
             aside.string() + ", starting from the defaults");
}

std::optional<Settings::Value> Settings::Read(const std::string& key) const {
  if (!db_) return std::nullopt;
  Statement q(db_, "SELECT ivalue, svalue FROM settings WHERE key = ?1");
  if (!q) return std::nullopt;
  sqlite3_bind_text(q.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(q.stmt) != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_type(q.stmt, 0) != SQLITE_NULL) return Value(sqlite3_column_int(q.stmt, 0));
  const unsigned char* text = sqlite3_column_text(q.stmt, 1);
  int bytes = sqlite3_column_bytes(q.stmt, 1);
  return Value(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)));
}

void Settings::Write(const std::string& key, const Value& value) {
  if (!db_) return;
  Statement q(db_, "INSERT OR REPLACE INTO settings (key, ivalue, svalue) VALUES (?1, ?2, ?3)");
  if (!q) {
    Log::Error(std::string("settings: cannot write '") + key + "': " + sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(q.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(q.stmt, 2, *i);
    sqlite3_bind_null(q.stmt, 3);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_null(q.stmt, 2);
    sqlite3_bind_text(q.stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  // Autocommit: the row is on disk when step returns.
  if (sqlite3_step(q.stmt) != SQLITE_DONE)
    Log::Error(std::string("settings: cannot write '") + key + "': " + sqlite3_errmsg(db_));
}

bool Settings::HasKey(const std::string& key) const { return Read(key).has_value(); }

int Settings::GetInt(const std::string& key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

std::optional<int> Settings::FindInt(const std::string& key) const {
  auto v = Read(key);
  const int* i = v ? std::get_if<int>(&*v) : nullptr;
  return i ? std::optional<int>(*i) : std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  auto v = Read(key);
  const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) { Write(key, value); }
void Settings::SetString(const std::string& key, const std::string& value) { Write(key, value); }

std::vector<std::pair<std::string, Settings::Value>> Settings::All() const {
  std::vector<std::pair<std::string, Value>> out;
  if (!db_) return out;
  Statement q(db_, "SELECT key, ivalue, svalue FROM settings ORDER BY key");
  if (!q) return out;
  while (sqlite3_step(q.stmt) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)));
    if (sqlite3_column_type(q.stmt, 1) != SQLITE_NULL) {
      out.emplace_back(key, Value(sqlite3_column_int(q.stmt, 1)));
    } else {
      const unsigned char* text = sqlite3_column_text(q.stmt, 2);
      out.emplace_back(key, Value(std::string(reinterpret_cast<const char*>(text),
                                              static_cast<size_t>(sqlite3_column_bytes(q.stmt, 2)))));
    }
  }
  return out;
}

Settings& Settings::Get() {
  assert(Instance() && "Settings::Open must run before the store is used");
  return *Instance();
}

bool Settings::IsOpen() { return Instance() != nullptr; }

void Settings::Open(const std::filesystem::path& file) {
  Instance() = std::make_unique<Settings>(file.empty() ? DefaultPath() : file);
}

void Settings::Close() { Instance().reset(); }

std::filesystem::path Settings::DefaultPath() {
  char* pref = SDL_GetPrefPath("SheepStudio", "Sheep");
  std::filesystem::path dir = pref ? std::filesystem::path(pref) : std::filesystem::current_path();
  SDL_free(pref);
  return dir / "settings.db";
}

}  // namespace eng
