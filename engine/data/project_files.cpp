/*
 * Keeps one process-wide list of settings loaders, filled by registration and run in the order
 * they were added. An entry either loads a fixed set of files with one function or loads each file
 * of a folder in turn, and Load tells the two apart by whether loadOne is set. LoadAll and
 * LoadEach share that path and differ in whether the first DataError escapes or is handed on.
 */
#include "engine/data/project_files.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  std::function<void()> load;
  std::vector<std::string> files;
  // A folder's loader, with the folder.
  std::function<void(const std::string&)> loadOne;
  std::string folder;
};

// Created on first use, so static initialisers in other sources can register in any order, and not
// destroyed at exit.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(AssetPath(folder), ec))
    if (entry.path().extension() == ".json") out.push_back(folder + "/" + entry.path().filename().string());
  // Directory iteration has no specified order; sorting makes the load order repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs E's loads, handing each file's DataError to FAILED; returns how many of its files exist.
int Load(const Entry& e, const std::function<void(const DataError&)>& failed) {
  auto attempt = [&](const std::function<void()>& load) {
    try {
      load();
    } catch (const DataError& error) {
      // An empty FAILED lets the error out, which also abandons the remaining files and entries.
      if (!failed) throw;
      failed(error);
    }
  };
  if (e.loadOne) {
    const std::vector<std::string> files = FolderFiles(e.folder);
    for (const std::string& file : files) attempt([&] { e.loadOne(file); });
    return static_cast<int>(files.size());
  }
  attempt(e.load);
  std::error_code ec;
  // Counts files by presence, so one whose load has just failed is still included.
  return static_cast<int>(std::count_if(e.files.begin(), e.files.end(),
                                        [&](const std::string& f) { return std::filesystem::exists(AssetPath(f), ec); }));
}

}  // namespace

// The constant result lets a static variable's initialiser make the call.
bool ProjectFiles::Register(std::string name, std::function<void()> load, std::vector<std::string> files) {
  Entries().push_back({std::move(name), std::move(load), std::move(files), {}, {}});
  return true;
}

bool ProjectFiles::RegisterFolder(std::string name, std::string folder,
                                  std::function<void(const std::string&)> load) {
  Entries().push_back({std::move(name), {}, {}, std::move(load), std::move(folder)});
  return true;
}

void ProjectFiles::LoadAll() {
  for (const Entry& e : Entries()) Load(e, nullptr);
}

int ProjectFiles::LoadEach(const std::function<void(const DataError&)>& failed) {
  int files = 0;
  for (const Entry& e : Entries()) files += Load(e, failed);
  return files;
}

bool ProjectFiles::Reads(const std::string& relative) {
  for (const Entry& e : Entries()) {
    if (std::find(e.files.begin(), e.files.end(), relative) != e.files.end()) return true;
    // Accepts direct children only: for folder "input", "input/a.json" matches, while "input/" is
    // too short and "input/sub/a.json" has a further slash.
    if (!e.folder.empty() && relative.size() > e.folder.size() + 1 &&
        relative.compare(0, e.folder.size() + 1, e.folder + "/") == 0 &&
        relative.find('/', e.folder.size() + 1) == std::string::npos)
      return true;
  }
  return false;
}

}  // namespace eng
