/*
 * Tells the caller when asset files under a folder have changed and then settled. On Linux each
 * folder has its own inotify watch; Poll collects the waiting events through Drain and returns
 * true once no further change has come for the quiet time. On other platforms it reports nothing.
 */
#include "engine/data/asset_watcher.h"

#include <array>
#include <cstring>

#include "engine/core/log.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace eng {
#ifdef __linux__

namespace {

// The kinds of file the game reads from its assets folder.
bool CountsAsAsset(const std::string& name) {
  // The extension is compared with case, so "a.PNG" does not count.
  const std::string ext = std::filesystem::path(name).extension().string();
  return !name.empty() && name[0] != '.' &&
         (ext == ".json" || ext == ".svg" || ext == ".png" || ext == ".wav" || ext == ".ogg");
}

constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
}  // namespace

AssetWatcher::AssetWatcher(std::filesystem::path root, std::chrono::milliseconds quiet)
    : root_(std::move(root)), quiet_(quiet) {
  // Non-blocking, so that the read in Drain returns at once when no events are left.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    Log::Warning("changes under " + root_.string() + " cannot be watched: " + std::strerror(errno));
    return;
  }
  Watch(root_);
}

AssetWatcher::~AssetWatcher() {
  if (fd_ >= 0) close(fd_);
}

// An inotify watch covers one folder without its subfolders, hence the recursion. It is set before
// the listing, so a folder made meanwhile is still reported.
void AssetWatcher::Watch(const std::filesystem::path& folder) {
  int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_ONLYDIR);
  if (wd < 0) {
    Log::Warning("changes under " + folder.string() + " cannot be watched: " + std::strerror(errno));
    return;
  }
  folders_[wd] = folder;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) Watch(it->path());
}

bool AssetWatcher::Drain() {
  alignas(inotify_event) std::array<char, 16 * 1024> buffer;
  bool changed = false;
  for (;;) {
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // Events vary in length: each is followed by len bytes of name, padded with zeros.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      const std::string name = e->len ? e->name : "";
      if (e->mask & IN_Q_OVERFLOW) {
        changed = true;  // events were lost: something may have changed
      } else if (e->mask & IN_ISDIR) {
        // A folder made or moved in may already hold files: they count too.
        auto folder = folders_.find(e->wd);
        if (folder != folders_.end() && (e->mask & (IN_CREATE | IN_MOVED_TO))) Watch(folder->second / name);
        changed = true;
      } else if (!(e->mask & IN_CREATE) && CountsAsAsset(name)) {
        changed = true;
      }
      // The kernel has dropped this watch, so its descriptor no longer stands for a folder.
      if (e->mask & IN_IGNORED) folders_.erase(e->wd);
    }
  }
  return changed;
}

bool AssetWatcher::Poll() {
  if (fd_ < 0) return false;
  const auto now = std::chrono::steady_clock::now();
  if (Drain()) {
    pending_ = true;
    lastChange_ = now;
  }
  // Each change restarts the wait: with 200 ms of quiet and changes seen at 0 and 150, the first
  // poll from 350 on returns true, once for both.
  if (!pending_ || now - lastChange_ < quiet_) return false;
  pending_ = false;
  return true;
}

#else

AssetWatcher::AssetWatcher(std::filesystem::path root, std::chrono::milliseconds quiet)
    : root_(std::move(root)), quiet_(quiet) {}
AssetWatcher::~AssetWatcher() = default;
void AssetWatcher::Watch(const std::filesystem::path&) {}
bool AssetWatcher::Drain() { return false; }
bool AssetWatcher::Poll() { return false; }

#endif

}  // namespace eng
