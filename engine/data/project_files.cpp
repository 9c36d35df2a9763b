#include "engine/data/project_files.h"

#include "engine/data/data_error.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  std::function<void()> load;
  std::vector<std::string> files;
};

std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

bool Covers(const std::string& file, const std::string& relative) {
  if (!file.empty() && file.back() == '/')
    return relative.size() > file.size() && relative.compare(0, file.size(), file) == 0 &&
           relative.find('/', file.size()) == std::string::npos;
  return file == relative;
}

}  // namespace

bool ProjectFiles::Register(std::string name, std::function<void()> load, std::vector<std::string> files) {
  Entries().push_back({std::move(name), std::move(load), std::move(files)});
  return true;
}

void ProjectFiles::LoadAll() {
  for (const Entry& e : Entries()) e.load();
}

int ProjectFiles::LoadEach(const std::function<void(const DataError&)>& failed) {
  for (const Entry& e : Entries()) {
    try {
      e.load();
    } catch (const DataError& error) {
      failed(error);
    }
  }
  return static_cast<int>(Entries().size());
}

bool ProjectFiles::Reads(const std::string& relative) {
  for (const Entry& e : Entries())
    for (const std::string& file : e.files)
      if (Covers(file, relative)) return true;
  return false;
}

}  // namespace eng
