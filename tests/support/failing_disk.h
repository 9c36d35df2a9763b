#pragma once
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

// While one lives, SQLite's files sit on a disk that fails as told: a full one
// refuses every write (SQLITE_FULL, errno ENOSPC, as the kernel's), and a read-only
// folder lets no file be created and no file be written (as for a user who may not
// write there; tests run as root, whom permissions do not stop). It wraps the
// system's VFS and is registered as the default, so code under test needs no seam.
class FailingDisk {
 public:
  enum class Fault { None, Full, ReadOnly };

  FailingDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "failing-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.xAccess = &Access;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  void Set(Fault fault) { fault_ = fault; }
  // Writes refused since the last Set.
  int refused() const { return refused_; }

 private:
  struct File {
    sqlite3_file base;
    FailingDisk* disk;
    sqlite3_file* real;
  };
  static FailingDisk& Of(sqlite3_vfs* vfs) { return *static_cast<FailingDisk*>(vfs->pAppData); }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static FailingDisk& Disk(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->disk; }

  bool Refuse(int err) {
    if (fault_ == Fault::None) return false;
    ++refused_;
    errno = fault_ == Fault::Full ? ENOSPC : err;
    return true;
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FailingDisk& disk = Of(vfs);
    auto* f = reinterpret_cast<File*>(file);
    f->disk = &disk;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    if (disk.fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
      // The database itself opens for reading, as SQLite does when the system says EACCES;
      // its journal, a new file in the folder, cannot be made at all.
      if ((flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL)) && disk.Refuse(EACCES))
        return SQLITE_CANTOPEN;
      if (flags & SQLITE_OPEN_MAIN_DB)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = disk.real_->xOpen(disk.real_, name, f->real, flags, outFlags);
    if (rc == SQLITE_OK && f->real->pMethods) file->pMethods = &kMethods;
    return rc;
  }
  static int Delete(sqlite3_vfs* vfs, const char* name, int sync) {
    FailingDisk& disk = Of(vfs);
    return disk.real_->xDelete(disk.real_, name, sync);
  }
  static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    FailingDisk& disk = Of(vfs);
    return disk.real_->xAccess(disk.real_, name, flags, out);
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (Disk(f).Refuse(EROFS)) return Disk(f).fault_ == Fault::Full ? SQLITE_FULL : SQLITE_READONLY;
    return Real(f)->pMethods->xWrite(Real(f), p, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
  static int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

  // Version 1 methods: no shared memory (the store uses no WAL) and no memory mapping.
  static constexpr sqlite3_io_methods kMethods = {
      1,    &Close, &Read, &Write, &Truncate, &Sync, &FileSize, &Lock, &Unlock, &CheckReservedLock, &FileControl,
      &SectorSize, &DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  Fault fault_ = Fault::None;
  int refused_ = 0;
};
