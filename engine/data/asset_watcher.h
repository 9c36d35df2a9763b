#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace eng {

// Watches a folder and every folder under it (folders made later too) for data, art
// and sound files written, moved in or out, or deleted, so that a running game can reload
// what a designer saves. Linux only (inotify); elsewhere Watching() is false and
// Poll never reports. Files of other kinds (an editor's swap and backup files, a
// temporary file written before a rename) are ignored. Main thread; polls do not block.
class AssetWatcher {
 public:
  // QUIET: how long no further change must come before a burst of them is reported
  // (an editor's save is several writes and renames).
  explicit AssetWatcher(std::filesystem::path root, std::chrono::milliseconds quiet = std::chrono::milliseconds(250));
  ~AssetWatcher();
  AssetWatcher(const AssetWatcher&) = delete;
  AssetWatcher& operator=(const AssetWatcher&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // True once per burst of changes, when the burst has been quiet for QUIET.
  bool Poll();

 private:
  void Watch(const std::filesystem::path& folder);
  // Reads what the kernel has queued; true when any of it is a change that counts.
  bool Drain();

  std::filesystem::path root_;
  std::chrono::milliseconds quiet_;
  int fd_ = -1;
  std::map<int, std::filesystem::path> folders_;  // by watch descriptor
  bool pending_ = false;
  std::chrono::steady_clock::time_point lastChange_;
};

}  // namespace eng
