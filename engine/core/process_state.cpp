/*
 * Keeps a process-wide list of named reset functions and runs them on request.
 */
#include "engine/core/process_state.h"

#include <algorithm>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/engine.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
  int order;
};

std::vector<Entry>& Entries() {
  // Created on first use, so static initialisers may register in whatever order they run, and
  // never freed.
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

}  // namespace

bool ProcessState::Register(std::string name, std::function<void()> reset, int order) {
  Entries().push_back({std::move(name), std::move(reset), order});
  return true;
}

void ProcessState::ResetAll() {
  SHEEP_CHECK(!Engine::Exists(), "ProcessState::ResetAll with an Engine alive: its objects would lose their data");
  // Works on a copy, so a reset that registers another entry cannot disturb this loop.
  std::vector<Entry> sorted = Entries();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& e : sorted) e.reset();
}

}  // namespace eng
