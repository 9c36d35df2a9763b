/*
 * Keeps the game's settings as int or text values in an SQLite file, under a lock file that keeps
 * other running copies out. The constructor takes the lock, opens and checks the database, and
 * moves a damaged file aside after saving the rows it can read. When the file cannot be used, or a
 * later write fails, a database in memory takes over; memory_ being set marks that state. unsaved_
 * then names the keys the file lacks, and Flush or SetAll brings them back in one transaction,
 * after which the memory copy is dropped. If db_ is null, this run does not write the file.
 */
#include "engine/store/settings.h"
#include "engine/core/check.h"

#include <SDL.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace eng {
namespace {

// A static inside a function is built on first use, whatever the order in which other static
// objects are initialised.
std::unique_ptr<Settings>& Instance() {
  static std::unique_ptr<Settings> instance;
  return instance;
}

// The CHECK makes each row hold exactly one of the two values. It does not fix their types, since
// SQLite lets an INTEGER column hold a real number or a text, so RowValue tests the types on
// reading.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " ivalue INTEGER,"
    " svalue TEXT,"
    " CHECK ((ivalue IS NULL) <> (svalue IS NULL)))";

// Owns a prepared statement; one that does not prepare is null and tests false. It must be gone
// before its database is closed, as sqlite3_close refuses a connection with statements left, hence
// the inner blocks around its uses.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt); }
  explicit operator bool() const { return stmt != nullptr; }
};

// SQLite's message, with the system's when a system call failed ("disk I/O error" says
// little; "No space left on device" says what to do).
std::string Reason(sqlite3* db) {
  std::string why = sqlite3_errmsg(db);
  // SQLite notes the system's error only for these; for others it may be an old one.
  const int code = sqlite3_errcode(db) & 0xff;
  if (int sys = sqlite3_system_errno(db); sys != 0 && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN))
    why += std::string(": ") + std::strerror(sys);
  return why;
}

std::string KeyList(const std::vector<std::pair<std::string, Settings::Value>>& changes) {
  std::string keys;
  for (const auto& [key, value] : changes) keys += (keys.empty() ? "'" : ", '") + key + "'";
  return keys;
}

// Writes CHANGES into DB in one transaction; the reason when it refuses them (and then
// DB holds what it held).
std::string Apply(sqlite3* db, const std::vector<std::pair<std::string, Settings::Value>>& changes) {
  // IMMEDIATE takes the write lock at the start, so a file locked by another writer is refused
  // here, before any row is touched. No transaction is open in that case, so there is nothing to
  // roll back.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return Reason(db);
  std::string why;
  {
    Statement q(db, "INSERT OR REPLACE INTO settings (key, ivalue, svalue) VALUES (?1, ?2, ?3)");
    // A statement that did not prepare sets the reason, and the loop then breaks before it uses
    // the null pointer.
    if (!q) why = Reason(db);
    for (const auto& [key, value] : changes) {
      if (!why.empty()) break;
      // A stepped statement must be reset before it takes new values. Reset keeps the old
      // bindings, so all three parameters are bound anew in both branches; a text left over beside
      // an int would break the table's CHECK.
      sqlite3_reset(q.stmt);
      sqlite3_bind_text(q.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(q.stmt, 2, *i);
        sqlite3_bind_null(q.stmt, 3);
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_null(q.stmt, 2);
        sqlite3_bind_text(q.stmt, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(q.stmt) != SQLITE_DONE) why = Reason(db);
    }
  }
  // The commit syncs the file: the changes are on the disk when it returns.
  if (why.empty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return {};
  // The reason of a failed commit is read before the rollback, which would replace the
  // connection's error.
  if (why.empty()) why = Reason(db);
  // The result is ignored: after some errors SQLite has already rolled back by itself, and this
  // then merely fails.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return why;
}

// Copies every table of FROM into TO, waiting PATIENCEMS at most for a writer of FROM.
bool CopyDatabase(sqlite3* from, sqlite3* to, int patienceMs) {
  // The backup replaces all that TO holds, so anything TO needs besides must be added afterwards.
  sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
  if (!copy) return false;
  int rc;
  // Each step asks for all the pages left. The counter adds up the sleeps made here: with a
  // patience of 100, a source that stays busy is tried six times, at 0, 20, 40, 60, 80 and 100,
  // before the loop gives up.
  for (int waited = 0; (rc = sqlite3_backup_step(copy, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED; waited += 20) {
    if (waited >= patienceMs) break;
    sqlite3_sleep(20);
  }
  sqlite3_backup_finish(copy);
  return rc == SQLITE_DONE;
}

// The store locks of this process by lock file: stores of one file in one process share
// the lock, which keeps out the other running copies of the game.
struct HeldLock {
  int fd;
  int users;
};
// Guards the lock table and the user counts in it. TakeLock keeps it while it waits for another
// process, so other threads opening or closing a store wait as well.
std::mutex& LocksMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, HeldLock>& Locks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

// Different spellings of one path must give one key, or a process would compete with itself for
// the lock. The weak form also resolves a path whose last part does not exist yet.
std::string LockKey(const std::filesystem::path& lock) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(lock, ec);
  return (ec ? lock : full).string();
}

enum class Locking { Taken, HeldElsewhere, Impossible };

// Takes LOCK for this process, waiting PATIENCEMS for another copy to let it go; HOLDER
// is then what that copy wrote in it (its process id).
Locking TakeLock(const std::filesystem::path& lock, int patienceMs, std::string& holder) {
  std::lock_guard guard(LocksMutex());
  const std::string key = LockKey(lock);
  // flock belongs to the open file, not to the process: opening the file again and locking it
  // would conflict with the lock already held here. A second user is counted instead.
  if (auto it = Locks().find(key); it != Locks().end()) {
    ++it->second.users;
    return Locking::Taken;
  }
  // O_CLOEXEC keeps the descriptor, and the lock with it, from passing to a program started by
  // this process.
  int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that exists but cannot be written can still be locked through a read-only
  // descriptor.
  if (fd < 0) fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  // A folder that takes no new file cannot take the store's writes either.
  if (fd < 0) return Locking::Impossible;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  // The lock is polled without blocking so that the wait can end at the deadline. Being held by
  // another and being interrupted are retried; any other error means that locking does not work
  // here.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      close(fd);
      return Locking::Impossible;
    }
    if (std::chrono::steady_clock::now() >= until) {
      char text[32] = {};
      ssize_t got = pread(fd, text, sizeof text - 1, 0);
      holder.assign(text, got > 0 ? static_cast<size_t>(got) : 0);
      close(fd);
      return Locking::HeldElsewhere;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string pid = std::to_string(getpid());
  // Truncated first, as process id 41 written over 12345 would otherwise read 41345. A failure is
  // ignored because the id serves only the message shown by another copy.
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
  Locks()[key] = {fd, 1};
  return Locking::Taken;
}

void ReleaseLock(const std::filesystem::path& lock) {
  std::lock_guard guard(LocksMutex());
  auto it = Locks().find(LockKey(lock));
  // The count goes down only when the entry exists. With two stores on one file the first release
  // leaves 1 and returns; the second reaches 0 and closes the descriptor, which lets the lock go.
  if (it == Locks().end() || --it->second.users > 0) return;
  // The file stays: removing it would race with a copy that is taking it.
  close(it->second.fd);
  Locks().erase(it);
}

}  // namespace

Settings::Settings(std::filesystem::path file, int patienceMs) : file_(std::move(file)) {
  std::error_code ec;
  // An error here is not reported, as a folder that is still missing makes the steps below fail
  // with a reason of their own.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path lock = file_;
  lock += ".lock";
  std::string holder;
  switch (TakeLock(lock, patienceMs, holder)) {
    // lock_ is set only when the lock was taken, so the destructor releases nothing it does not
    // hold.
    case Locking::Taken: lock_ = lock; break;
    case Locking::HeldElsewhere:
      KeepInMemory("is in use by another running copy of the game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")"),
                   true);
      return;
    // Without a lock the store is still tried, since a folder that takes no new file may hold a
    // database that can be read; the read-only case at the end then copies it into memory.
    case Locking::Impossible: break;
  }
  Opening opening = OpenDatabase(patienceMs);
  std::vector<std::pair<std::string, Value>> kept;
  // The rows must be read before MoveAside, which closes the damaged database.
  if (opening.outcome == Outcome::Unreadable) kept = Rows(db_);
  // If the move fails, MoveAside has already switched to memory. The outcome is still Unreadable,
  // which none of the branches below handles, so nothing more is done.
  if (opening.outcome == Outcome::Unreadable && MoveAside(opening.why, kept.size())) {
    opening = OpenDatabase(patienceMs);
    if (opening.outcome != Outcome::Ok) {
      KeepInMemory("cannot be created (" + opening.why + ")", false);
    } else if (std::string why = kept.empty() ? std::string() : Apply(db_, kept); !why.empty()) {
      Log::Error("settings: the values read from the damaged store cannot be stored in " + file_.string() + " (" +
                 why + "); they are still in the file moved aside");
    }
  } else if (opening.outcome == Outcome::Busy) {
    KeepInMemory("is locked by another program (" + opening.why + ")", false);
  } else if (opening.outcome == Outcome::Failed) {
    KeepInMemory("cannot be opened (" + opening.why + ")", false);
  } else if (opening.outcome == Outcome::Ok && sqlite3_db_readonly(db_, "main") == 1) {
    KeepInMemory("can only be read, not written", true);
  }
}

// Makes a last attempt to store what only memory holds and names the keys that are lost if it
// fails. The lock is released last, after the database is closed, so that another copy cannot take
// the file while this one still has it open.
Settings::~Settings() {
  if (memory_ && !unsaved_.empty() && !Flush()) {
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    Log::Error("settings: what this run changed in " + keys + " is not stored in " + file_.string() +
               ", which kept what it had");
  }
  sqlite3_close(memory_);
  sqlite3_close(db_);
  if (!lock_.empty()) ReleaseLock(lock_);
}

// Runs a second time after a damaged file was moved aside, so any earlier connection is closed
// first. On failure db_ may stay open: the constructor still reads rows through it, and
// KeepInMemory closes it.
Settings::Opening Settings::OpenDatabase(int patienceMs) {
  sqlite3_close(db_);
  db_ = nullptr;
  auto outcome = [this](int rc) {
    std::string why = db_ ? Reason(db_) : sqlite3_errstr(rc);
    // The low byte is the primary code, so extended codes fall under their family: 779, a corrupt
    // index, gives 11, SQLITE_CORRUPT.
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
    // A sound database answers with the single row "ok"; otherwise the first row already describes
    // a problem, and one is enough for the reason.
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

std::vector<std::pair<std::string, Settings::Value>> Settings::Rows(sqlite3* db) const {
  std::vector<std::pair<std::string, Value>> rows;
  if (!db) return rows;
  // A plain scan, no index: on a damaged file it reads the rows up to the first page it
  // cannot read, though an index or a later page is broken.
  Statement q(db, "SELECT key, ivalue, svalue FROM settings");
  if (!q) return rows;
  while (sqlite3_step(q.stmt) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(q.stmt, 0);
    // A damaged file can give a row without a key, which cannot be stored again, so it is skipped.
    if (!key) continue;
    std::string name(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(q.stmt, 0)));
    if (auto value = RowValue(q.stmt, 1, name)) rows.emplace_back(std::move(name), std::move(*value));
  }
  return rows;
}

// Renames the database out of the way and leaves db_ null, ready for a new one at the old path.
// Returns false, with the store in memory set up, when the rename fails.
bool Settings::MoveAside(const std::string& why, std::size_t salvaged) {
  sqlite3_close(db_);
  db_ = nullptr;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path aside = file_;
  aside += std::string(".unreadable-") + stamp;
  // Two moves within one second share a stamp, so a number is added until the name is free and no
  // earlier file is overwritten.
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += std::string(".unreadable-") + stamp + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    KeepInMemory("cannot be read (" + why + ") and cannot be moved aside to " + aside.string() + " (" +
                     ec.message() + ")",
                 false);
    return false;
  }
  // SQLite finds these side files by the database's name. One left behind could be applied to the
  // new database, and the old one may need it to be read.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side)) std::filesystem::rename(side, sideAside, ec);
  }
  Log::Error("settings: " + file_.string() + " cannot be read (" + why + "); moved aside to " +
             aside.string() + ", starting from " +
             (salvaged ? "the " + std::to_string(salvaged) + " values that could still be read from it"
                       : std::string("the defaults")));
  return true;
}

// Gives up the file for the whole run: db_ becomes null, so Flush can no longer write to it. With
// COPY the run starts from the file's values, read through the connection already open or a new
// read-only one.
void Settings::KeepInMemory(const std::string& why, bool copy) {
  sqlite3* source = db_;
  db_ = nullptr;
  if (copy && !source &&
      sqlite3_open_v2(file_.string().c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed; closing null does nothing.
    sqlite3_close(source);
    source = nullptr;
  }
  bool copied = false;
  if (sqlite3_open(":memory:", &memory_) == SQLITE_OK) {
    copied = copy && source && CopyDatabase(source, memory_, 2000);
    // Comes after the copy, which would overwrite it. It creates the table when nothing was copied
    // and changes nothing when the copy brought one.
    if (sqlite3_exec(memory_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(memory_);
      memory_ = nullptr;
    }
  } else {
    sqlite3_close(memory_);
    memory_ = nullptr;
  }
  sqlite3_close(source);
  Log::Error("settings: " + file_.string() + " " + why + "; it is left as it is, and this run starts from " +
             (copied ? "the settings stored in it" : "the defaults") + " and keeps its settings in memory only");
  if (!memory_) Log::Error("settings: no store in memory either; settings will not be kept");
}

// Unlike KeepInMemory this leaves db_ open, so that later writes can try the file again. The
// failed change was rolled back, so the copy holds the values from before it and the caller must
// apply the change to memory itself.
bool Settings::FallBackToMemory(const std::string& why) {
  if (sqlite3_open(":memory:", &memory_) != SQLITE_OK || !CopyDatabase(db_, memory_, 2000)) {
    sqlite3_close(memory_);
    memory_ = nullptr;
    Log::Error("settings: cannot store " + why + " in " + file_.string() +
               ", and no copy in memory can be made; the file keeps what it had");
    return false;
  }
  Log::Error("settings: cannot store " + why + " in " + file_.string() +
             "; the file keeps what it had, and this run keeps its settings in memory and stores them in the file"
             " once it takes writes again");
  return true;
}

// Writes the unsaved keys to the file in one transaction. If the file refuses them, memory_ and
// unsaved_ stay as they are and the next write tries again; if it takes them, the memory copy is
// closed and the file serves reads once more.
bool Settings::Flush() {
  if (!memory_) return true;
  if (!db_) return false;
  std::vector<std::pair<std::string, Value>> changes;
  for (const std::string& key : unsaved_)
    if (auto value = Read(key)) changes.emplace_back(key, std::move(*value));
  if (!Apply(db_, changes).empty()) return false;
  Log::Info("settings: " + file_.string() + " takes writes again; this run's settings are stored in it");
  sqlite3_close(memory_);
  memory_ = nullptr;
  unsaved_.clear();
  return true;
}

// FIRST is the column of the int, with the text in the one after it. A value that fits neither
// kind counts as absent: 3000000000 is a valid SQLite integer but beyond an int. warned_ limits
// the warning to one per key, as a game may read a key every frame.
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
  if (!Values()) return std::nullopt;
  Statement q(Values(), "SELECT ivalue, svalue FROM settings WHERE key = ?1");
  if (!q) return std::nullopt;
  sqlite3_bind_text(q.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(q.stmt) != SQLITE_ROW) return std::nullopt;
  return RowValue(q.stmt, 0, key);
}

// Returns true only when the value is in the file. A value kept in memory alone gives false,
// although reads in this run do return it.
bool Settings::Write(const std::string& key, const Value& value) {
  if (!Values()) return false;
  // Each write is a transaction synced to the disk, which on a busy disk stalls a frame
  // for tens of milliseconds: a value that is already stored is not written again.
  if (Read(key) == value) return !memory_ || (db_ && !unsaved_.count(key));
  if (std::string why = Apply(Values(), {{key, value}}); !why.empty()) {
    if (memory_) {
      Log::Error("settings: cannot keep '" + key + "' even in memory (" + why + ")");
      return false;
    }
    // The file refused the value, so memory takes over and the change is applied there; it then
    // counts as unsaved below.
    if (!FallBackToMemory("'" + key + "' (" + why + ")")) return false;
    if (!Apply(memory_, {{key, value}}).empty()) return false;
  }
  if (!memory_) return true;
  unsaved_.insert(key);
  // While in memory, each write that changes a value also tries the file, so the store recovers by
  // itself once the file takes writes again.
  return Flush();
}

// Stores all of CHANGES in the file or none of them. It does not fall back to memory as Write
// does, so a caller can rely on true meaning that the whole set is on the disk.
bool Settings::SetAll(const std::vector<std::pair<std::string, Value>>& changes) {
  if (!db_) {
    Log::Error("settings: cannot store " + KeyList(changes) + ": " + file_.string() +
               " is not written by this run; nothing of it is changed");
    return false;
  }
  // What the file already misses goes with them: a transaction that takes these takes it too.
  std::vector<std::pair<std::string, Value>> all;
  // A key in both lists is taken from CHANGES alone: with an unsaved volume of 3 and a change to
  // 5, only 5 is sent.
  for (const std::string& key : unsaved_)
    if (auto value = Read(key))
      if (std::none_of(changes.begin(), changes.end(), [&](const auto& c) { return c.first == key; }))
        all.emplace_back(key, std::move(*value));
  all.insert(all.end(), changes.begin(), changes.end());
  if (std::string why = Apply(db_, all); !why.empty()) {
    Log::Error("settings: cannot store " + KeyList(changes) + " in " + file_.string() + " (" + why +
               "); nothing of it is changed");
    return false;
  }
  // The transaction held the unsaved keys too, so the file now has everything and the memory copy
  // can go.
  if (memory_) {
    Log::Info("settings: " + file_.string() + " takes writes again; this run's settings are stored in it");
    sqlite3_close(memory_);
    memory_ = nullptr;
    unsaved_.clear();
  }
  return true;
}

bool Settings::HasKey(const std::string& key) const { return Read(key).has_value(); }

int Settings::GetInt(const std::string& key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

// A key that holds a text gives nothing, just like a missing one, so GetInt returns its default
// for both.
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

bool Settings::SetInt(const std::string& key, int value) { return Write(key, value); }
bool Settings::SetString(const std::string& key, const std::string& value) { return Write(key, value); }

// The scan promises no order, so the rows are sorted by key to make the list the same each time.
std::vector<std::pair<std::string, Settings::Value>> Settings::All() const {
  auto rows = Rows(Values());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

Settings& Settings::Get() {
  SHEEP_CHECK(Instance(), "Settings::Open must run before the store is used");
  return *Instance();
}

bool Settings::IsOpen() { return Instance() != nullptr; }

// The new store is built before the old one is destroyed. Reopening the same file therefore raises
// the lock's users from 1 to 2 and back to 1, and no other copy can slip in between.
void Settings::Open(const std::filesystem::path& file) {
  Instance() = std::make_unique<Settings>(file.empty() ? DefaultPath() : file);
}

void Settings::Close() { Instance().reset(); }

std::filesystem::path Settings::DefaultPath() {
  // SDL returns null when it has no such folder, and the current directory is used instead. The
  // text is copied into the path before SDL_free, which accepts null.
  char* pref = SDL_GetPrefPath("SheepStudio", "Sheep");
  std::filesystem::path dir = pref ? std::filesystem::path(pref) : std::filesystem::current_path();
  SDL_free(pref);
  return dir / "settings.db";
}

}  // namespace eng
