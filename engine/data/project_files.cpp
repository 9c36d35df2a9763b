#include "engine/data/project_files.h"

#include <vector>

namespace eng {
namespace {

struct Entry {
  std::string name;
  std::function<void()> load;
};

std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

}  // namespace

bool ProjectFiles::Register(std::string name, std::function<void()> load) {
  Entries().push_back({std::move(name), std::move(load)});
  return true;
}

void ProjectFiles::LoadAll() {
  for (const Entry& e : Entries()) e.load();
}

}  // namespace eng
