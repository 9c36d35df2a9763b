/*
 * Checks the SQLite-backed Settings store against real files: plain reads and writes, restarts,
 * locks held by other processes, damaged files and disks that refuse writes. Tests open a store in
 * a temporary folder, often closing it by scope or as a temporary, and open it again to see what
 * reached the disk. LogCapture counts the messages, FailingDisk injects write faults, and forked
 * processes hold locks. InMemory() tells whether the store is running apart from its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/settings.h"
#include "support/failing_disk.h"
#include "support/temp_dir.h"

using namespace eng;

TEST(Settings, ValuesSurviveARestart) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    Settings s(file);
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins", 7), 7);
    EXPECT_EQ(s.GetString("Sheep"), "");
    s.SetInt("Coins", 30);
    s.SetString("Sheep", "Light2");
    // Non-ASCII text, quotes and SQL in a value must come back unchanged. Pasted into a statement,
    // the quote would end the string early.
    s.SetString("Имя", "Лодка 'первая'; DROP TABLE settings;--");
  }
  // The first store has closed with its block, so these values come from the file.
  Settings again(file);
  EXPECT_TRUE(again.HasKey("Coins"));
  EXPECT_EQ(again.GetInt("Coins"), 30);
  EXPECT_EQ(again.GetString("Sheep"), "Light2");
  EXPECT_EQ(again.GetString("Имя"), "Лодка 'первая'; DROP TABLE settings;--");
  // A key holds one kind: asking for the other kind gives the default.
  EXPECT_EQ(again.GetInt("Sheep", -1), -1);
  EXPECT_EQ(again.GetString("Coins", "none"), "none");
  again.SetInt("Coins", 5);
  EXPECT_EQ(again.GetInt("Coins"), 5);
  // Coins, Sheep and the Cyrillic key: writing Coins again replaced its row and added none.
  EXPECT_EQ(again.All().size(), 3u);
}

TEST(Settings, WriteIsOnDiskBeforeTheCallReturns) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings writer(file);
  writer.SetInt("BestDepth", 42);
  Settings reader(file);  // a second connection sees only what was committed
  EXPECT_EQ(reader.GetInt("BestDepth"), 42);
}

TEST(Settings, UnreadableFileIsMovedAsideNotDeleted) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    std::ofstream junk(file, std::ios::binary);
    junk << "this is not a database, just some bytes that were left here" << std::string(5000, 'x');
  }
  LogCapture cap;
  Settings s(file);
  EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 1);
  EXPECT_FALSE(s.HasKey("Coins"));
  s.SetInt("Coins", 3);
  EXPECT_EQ(s.GetInt("Coins"), 3);
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().filename().string().find("unreadable") != std::string::npos) {
      ++aside;
      std::ifstream in(e.path());
      std::string first;
      in >> first;
      // The junk begins with "this", so finding that word shows the old bytes were kept under the
      // new name.
      EXPECT_EQ(first, "this");
    }
  }
  EXPECT_EQ(aside, 1);
}

namespace {

// Another process that opens FILE, takes the write lock (readers wait too) and holds
// it for SECONDS. Returns once the lock is held; Wait() reaps the process.
class LockingProcess {
 public:
  LockingProcess(const std::filesystem::path& file, int seconds) {
    // The child reports over this pipe whether it got the lock, so the constructor can wait for it
    // without guessing at a delay.
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(file.string().c_str(), &db);
      int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
      char ok = rc == SQLITE_OK ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      sleep(static_cast<unsigned>(seconds));
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      // Leaves without running the parent's cleanup in the child: a normal exit could run the test
      // framework's exit handlers a second time.
      _exit(0);
    }
    char ok = 'n';
    // Blocks until the child has tried for the lock, so a test opens its store while the lock is
    // held.
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    close(ready[0]);
    close(ready[1]);
  }
  ~LockingProcess() {
    int status = 0;
    // Waits until the child has slept out its time and ended, so the lock is gone once this object
    // is.
    waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
};

int FilesAside(const std::filesystem::path& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("unreadable") != std::string::npos) ++n;
  return n;
}

// Runs SQL on a connection of its own, past Settings, to plant rows that its setters would not
// write. A failed open returns from this helper but not from the calling test.
void Exec(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace

TEST(Settings, StoreLockedByAnotherProcessForThreeSecondsIsWaitedFor) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  // The temporary store closes at the end of the statement, before the other process asks for its
  // exclusive lock.
  Settings(file).SetInt("Coins", 30);
  // The default wait of Settings has to outlast these three seconds for the test to hold.
  LockingProcess other(file, 3);
  LogCapture cap;
  Settings s(file);
  EXPECT_FALSE(s.InMemory());
  EXPECT_EQ(s.GetInt("Coins"), 30);
  s.SetInt("Coins", 31);
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  EXPECT_EQ(FilesAside(dir.path()), 0);
  EXPECT_EQ(Settings(file).GetInt("Coins"), 31);
}

TEST(Settings, StoreThatStaysLockedRunsInMemoryAndLeavesTheFileAlone) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings(file).SetInt("Coins", 30);
  {
    LockingProcess other(file, 2);
    LogCapture cap;
    // The second argument shortens the wait, so opening gives up while the other process still
    // holds the lock.
    Settings s(file, 300);
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(cap.Count(LogLevel::Error, "locked by another program"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "in memory only"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 0);
    // The exclusive lock keeps readers out as well, so the stored 30 is not known here and the
    // default comes back.
    EXPECT_EQ(s.GetInt("Coins", -1), -1);
    s.SetInt("Coins", 5);
    EXPECT_EQ(s.GetInt("Coins"), 5);
  }
  EXPECT_EQ(FilesAside(dir.path()), 0);
  // The block's end has reaped the other process, so the file can be opened; the 5 set in memory
  // never reached it.
  EXPECT_EQ(Settings(file).GetInt("Coins"), 30);
}

TEST(Settings, DamagedDatabaseIsMovedAsideWithTheReason) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    Settings s(file);
    // 400 values of 200 bytes take at least 80,000 bytes, so the junk written below lands inside
    // the file.
    for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  {
    // Scribble over the pages after the first, leaving the header whole.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes, the junk starts at byte 8192 and covers pages 3 to 6.
    f.seekp(4096 * 2);
    std::string junk(4096 * 4, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  LogCapture cap;
  Settings s(file);
  EXPECT_FALSE(s.InMemory());
  EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 1);
  // "not an error" is SQLite's text for its OK code; in the log it would mean the real reason was
  // lost before the message was built.
  EXPECT_EQ(cap.Count(LogLevel::Error, "not an error"), 0);
  EXPECT_EQ(FilesAside(dir.path()), 1);
}

TEST(Settings, ValuesOfTheWrongKindReadAsAbsentWithAWarning) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings(file).SetInt("Coins", 3);
  // Four rows that fit neither kind: 2^40 is too large for an int, 1e100 is a real, one holds a
  // blob, and one has text in the integer column.
  Exec(file,
       "INSERT INTO settings (key, ivalue, svalue) VALUES ('Big', 1099511627776, NULL), ('Real', 1e100, NULL),"
       " ('Blob', NULL, x'0102'), ('Text', 'abc', NULL)");
  LogCapture cap;
  Settings s(file);
  for (const char* key : {"Big", "Real", "Blob", "Text"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(s.GetInt(key, -7), -7);
    EXPECT_EQ(s.GetString(key, "none"), "none");
    EXPECT_FALSE(s.HasKey(key));
    // Three reads of the key leave a single warning that names it.
    EXPECT_EQ(cap.Count(LogLevel::Warning, std::string("'") + key + "'"), 1);
  }
  EXPECT_EQ(cap.Count(LogLevel::Warning, "1099511627776"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Warning, "1e+100"), 1);
  // The four odd rows are left out of All() too. The assertion stops the test before the index
  // below could go past the end.
  ASSERT_EQ(s.All().size(), 1u);
  EXPECT_EQ(s.All()[0].first, "Coins");
}

TEST(Settings, ACopyOfTheGameFindingTheStoreInUseReadsItButNeverWritesIt) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings(file).SetInt("Coins", 30);
  // "ready" tells the parent that the child has opened the store; "go" holds the child back until
  // the second copy has been checked.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t first = fork();
  if (first == 0) {
    // The first copy plays on and picks up ten coins after the second has started.
    Settings s(file);
    char c = 'y';
    (void)!write(ready[1], &c, 1);
    (void)!read(go[0], &c, 1);
    s.SetInt("Coins", 40);
    // No destructor runs here, so the 40 must already be in the file when SetInt returns, and the
    // lock goes with the process.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  {
    LogCapture cap;
    // Unlike a store under an exclusive lock, this one can still be read: it starts from the
    // stored 30 but keeps its changes in memory.
    Settings second(file, 300);
    EXPECT_TRUE(second.InMemory());
    EXPECT_EQ(cap.Count(LogLevel::Error, file.string() + " is in use by another running copy of the game (process " +
                                             std::to_string(first) + ")"),
              1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "starts from the settings stored in it"), 1);
    EXPECT_EQ(second.GetInt("Coins"), 30);
    // False means not stored, yet the value counts for this run. SetAll below is all or nothing:
    // refused, it leaves Coins at 35 and not 0.
    EXPECT_FALSE(second.SetInt("Coins", 35));
    EXPECT_EQ(second.GetInt("Coins"), 35);
    EXPECT_FALSE(second.SetAll({{"Sheep", std::string("Medium")}, {"Coins", 0}}));
    EXPECT_EQ(second.GetInt("Coins"), 35) << "a refused transaction changes nothing";
    (void)!write(go[1], &c, 1);
    int status = 0;
    // The child must have written its 40 and ended before the file is opened again, or the new
    // store could find it still in use.
    waitpid(first, &status, 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  Settings after(file);
  EXPECT_FALSE(after.InMemory()) << "the lock went with the copy that held it";
  EXPECT_EQ(after.GetInt("Coins"), 40) << "the second copy overwrote nothing";
  EXPECT_FALSE(after.HasKey("Sheep"));
}

TEST(Settings, AFileThatRefusesWritesLosesNothingAndTakesTheRunsValuesOnceItCan) {
  struct Case {
    const char* what;
    FailingDisk::Fault fault;
  };
  for (const Case& c : {Case{"a full disk", FailingDisk::Fault::Full}, Case{"a folder gone read-only", FailingDisk::Fault::ReadOnly}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto file = dir.path() / "s.db";
    Settings(file).SetInt("Coins", 30);
    FailingDisk disk;
    {
      // Opened while the disk still works, so the fault strikes a store already in use.
      Settings s(file);
      LogCapture cap;
      disk.Set(c.fault);
      EXPECT_FALSE(s.SetInt("Coins", 31));
      // Shows that the write failed on the injected fault and not for some other reason.
      EXPECT_GT(disk.refused(), 0);
      EXPECT_TRUE(s.InMemory());
      EXPECT_EQ(cap.Count(LogLevel::Error, "cannot store 'Coins' ("), 1);
      EXPECT_EQ(cap.Count(LogLevel::Error, " in " + file.string() + "; the file keeps what it had"), 1);
      EXPECT_EQ(s.GetInt("Coins"), 31) << "the run goes on with what it counted";
      EXPECT_FALSE(s.SetString("Sheep", "Medium"));
      EXPECT_FALSE(s.SetAll({{"Light2", std::string("Open")}}));
      EXPECT_FALSE(s.HasKey("Light2"));
      // SetString fails without a message of its own, since the fault has already been reported.
      EXPECT_EQ(cap.Count(LogLevel::Error), 2) << "one error for the fault, one for the refused transaction";
      EXPECT_EQ(Settings(file).GetInt("Coins"), 30) << "the file kept what it had";
      EXPECT_FALSE(Settings(file).HasKey("Sheep"));
      disk.Set(FailingDisk::Fault::None);
      // The first write that succeeds also brings the values held in memory to the file: Coins 31
      // and Sheep, checked after reopening. Light2 was in a refused transaction and is not among
      // them.
      EXPECT_TRUE(s.SetInt("BestDepth", 12));
      EXPECT_FALSE(s.InMemory());
      EXPECT_EQ(cap.Count(LogLevel::Info, "takes writes again"), 1);
    }
    Settings again(file);
    EXPECT_EQ(again.GetInt("Coins"), 31);
    EXPECT_EQ(again.GetString("Sheep"), "Medium");
    EXPECT_EQ(again.GetInt("BestDepth"), 12);
  }
}

TEST(Settings, ARunEndingOnAFullDiskSaysWhatIsNotStored) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings(file).SetInt("Coins", 30);
  FailingDisk disk;
  LogCapture cap;
  {
    Settings s(file);
    disk.Set(FailingDisk::Fault::Full);
    s.SetInt("Coins", 31);
    s.SetInt("BestDepth", 5);
  }
  // The message comes as the store closes, hence the check after the block. It names the keys in
  // alphabetical order, not in the order they were set.
  EXPECT_EQ(cap.Count(LogLevel::Error, "what this run changed in 'BestDepth', 'Coins' is not stored in " + file.string()), 1);
  disk.Set(FailingDisk::Fault::None);
  EXPECT_EQ(Settings(file).GetInt("Coins"), 30);
}

TEST(Settings, AStoreThatCanOnlyBeReadIsReadAndLeftAlone) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings(file).SetInt("Coins", 30);
  FailingDisk disk;
  // Set before the store opens, so it has to notice at the start that it cannot write, not at the
  // first SetInt.
  disk.Set(FailingDisk::Fault::ReadOnly);
  {
    LogCapture cap;
    Settings s(file);
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(cap.Count(LogLevel::Error, file.string() + " can only be read"), 1);
    EXPECT_EQ(s.GetInt("Coins"), 30);
    EXPECT_FALSE(s.SetInt("Coins", 31));
    EXPECT_EQ(s.GetInt("Coins"), 31);
  }
  disk.Set(FailingDisk::Fault::None);
  EXPECT_EQ(Settings(file).GetInt("Coins"), 30);
}

TEST(Settings, TheValuesADamagedStoreStillHoldsAreCarriedOver) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    Settings s(file);
    s.SetInt("Coins", 450);
    s.SetString("Medium", "Open");
  }
  int indexPage = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // Asks SQLite where the key's index begins, so the damage can hit that page and spare the
    // table's rows.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    indexPage = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
  }
  {
    // The key's index is junk; the rows are whole.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 3 would begin at 4096 * 2 = 8192.
    f.seekp(4096 * (indexPage - 1));
    std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  LogCapture cap;
  Settings s(file);
  EXPECT_FALSE(s.InMemory());
  EXPECT_EQ(cap.Count(LogLevel::Error, "starting from the 2 values that could still be read from it"), 1);
  EXPECT_EQ(FilesAside(dir.path()), 1);
  EXPECT_EQ(s.GetInt("Coins"), 450);
  EXPECT_EQ(s.GetString("Medium"), "Open");
  // A second connection reads the value, so it was written to the new file and not just kept in
  // memory.
  EXPECT_EQ(Settings(file).GetInt("Coins"), 450) << "and stored in the new file";
}
