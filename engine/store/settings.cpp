#include "engine/store/settings.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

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

Settings::Settings(std::filesystem::path file, int patienceMs) : file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  Opening opening = OpenDatabase(patienceMs);
  if (opening.outcome == Outcome::Unreadable && MoveAside(opening.why)) {
    opening = OpenDatabase(patienceMs);
    if (opening.outcome != Outcome::Ok) KeepInMemory("cannot be created (" + opening.why + ")");
  } else if (opening.outcome == Outcome::Busy) {
    KeepInMemory("is locked by another program (" + opening.why + ")");
  } else if (opening.outcome == Outcome::Failed) {
    KeepInMemory("cannot be opened (" + opening.why + ")");
  }
}

Settings::~Settings() { sqlite3_close(db_); }

Settings::Opening Settings::OpenDatabase(int patienceMs) {
  sqlite3_close(db_);
  db_ = nullptr;
  auto outcome = [this](int rc) {
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return Opening{Outcome::Busy, why};
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT: return Opening{Outcome::Unreadable, why};
      default: return Opening{Outcome::Failed, why};
    }
  };
  int rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return outcome(rc);
  // SQLite's busy handler retries a locked file until the patience runs out.
  sqlite3_busy_timeout(db_, patienceMs);
  // A file that is not a database, or a damaged one, fails here rather than at the first read.
  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return outcome(rc);
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check) return outcome(sqlite3_errcode(db_));
    if ((rc = sqlite3_step(check.stmt)) != SQLITE_ROW) return outcome(rc);
    const unsigned char* verdict = sqlite3_column_text(check.stmt, 0);
    std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "no verdict";
    if (text != "ok") return {Outcome::Unreadable, "integrity check: " + text};
  }
  {
    Statement probe(db_, "SELECT key, ivalue, svalue FROM settings LIMIT 1");
    // A table of this name but of another shape is not a store of ours.
    if (!probe) return {Outcome::Unreadable, sqlite3_errmsg(db_)};
    rc = sqlite3_step(probe.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return outcome(rc);
  }
  // A write the game makes later waits less: a frame should not stall for long.
  sqlite3_busy_timeout(db_, std::min(patienceMs, 2000));
  return {Outcome::Ok, {}};
}

bool Settings::MoveAside(const std::string& why) {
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
  if (ec) {
    KeepInMemory("cannot be read (" + why + ") and cannot be moved aside to " + aside.string() + " (" +
                 ec.message() + ")");
    return false;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side)) std::filesystem::rename(side, sideAside, ec);
  }
  Log::Error("settings: " + file_.string() + " cannot be read (" + why + "); moved aside to " +
             aside.string() + ", starting from the defaults");
  return true;
}

void Settings::KeepInMemory(const std::string& why) {
  sqlite3_close(db_);
  db_ = nullptr;
  inMemory_ = true;
  Log::Error("settings: " + file_.string() + " " + why +
             "; it is left as it is, and this run starts from the defaults and keeps its settings in memory only");
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("settings: no store in memory either; settings will not be kept");
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

std::optional<Settings::Value> Settings::RowValue(sqlite3_stmt* row, int first, const std::string& key) const {
  int intType = sqlite3_column_type(row, first);
  int textType = sqlite3_column_type(row, first + 1);
  std::string found;
  if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
    sqlite3_int64 v = sqlite3_column_int64(row, first);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Value(static_cast<int>(v));
    found = "the integer " + std::to_string(v) + ", beyond an int";
  } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(row, first + 1);
    int bytes = sqlite3_column_bytes(row, first + 1);
    return Value(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)));
  } else if (intType == SQLITE_FLOAT) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", sqlite3_column_double(row, first));
    found = std::string("the real number ") + number;
  } else if (intType == SQLITE_NULL && textType == SQLITE_NULL) {
    found = "no value";
  } else {
    found = "a value of no kind the game stores";
  }
  if (warned_.insert(key).second)
    Log::Warning("settings: '" + key + "' holds " + found + ", not an int or a text; treated as absent");
  return std::nullopt;
}

std::optional<Settings::Value> Settings::Read(const std::string& key) const {
  if (!db_) return std::nullopt;
  Statement q(db_, "SELECT ivalue, svalue FROM settings WHERE key = ?1");
  if (!q) return std::nullopt;
  sqlite3_bind_text(q.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(q.stmt) != SQLITE_ROW) return std::nullopt;
  return RowValue(q.stmt, 0, key);
}

void Settings::Write(const std::string& key, const Value& value) {
  if (!db_) return;
  // Each write is a transaction synced to the disk, which on a busy disk stalls a frame
  // for tens of milliseconds: a value that is already stored is not written again.
  if (Read(key) == value) return;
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
    const unsigned char* key = sqlite3_column_text(q.stmt, 0);
    if (!key) continue;
    std::string name(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(q.stmt, 0)));
    if (auto value = RowValue(q.stmt, 1, name)) out.emplace_back(std::move(name), std::move(*value));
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
