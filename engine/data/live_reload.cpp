/*
 * Keeps the registered caches in one list and runs each step of a reload over all of them. A flag
 * set by SetAsideAll and cleared by RestoreAll or ReleaseAll guards the order of calls.
 */
#include "engine/data/live_reload.h"

#include <vector>

#include "engine/core/check.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  LiveReload::Cache cache;
};

std::vector<Entry>& Entries() {
  // Created on first use, since RegisterCache runs from static initialisers whose order across
  // sources is not fixed.
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

bool& Active() {
  static bool active = false;
  return active;
}

}  // namespace

bool LiveReload::RegisterCache(std::string name, Cache cache) {
  Entries().push_back({std::move(name), std::move(cache)});
  return true;
}

void LiveReload::SetAsideAll() {
  SHEEP_CHECK(!Active(), "LiveReload::SetAsideAll while a reload is in progress");
  // Set before the callbacks run, so InProgress is already true inside them; the closing steps
  // clear it only after their last callback.
  Active() = true;
  for (Entry& e : Entries()) e.cache.setAside();
}

void LiveReload::LoadAgainAll() {
  SHEEP_CHECK(Active(), "LiveReload::LoadAgainAll without SetAsideAll");
  for (Entry& e : Entries())
    if (e.cache.loadAgain) e.cache.loadAgain();
}

void LiveReload::RestoreAll() {
  SHEEP_CHECK(Active(), "LiveReload::RestoreAll without SetAsideAll");
  for (auto e = Entries().rbegin(); e != Entries().rend(); ++e) e->cache.restore();
  Active() = false;
}

void LiveReload::ReleaseAll() {
  SHEEP_CHECK(Active(), "LiveReload::ReleaseAll without SetAsideAll");
  for (auto e = Entries().rbegin(); e != Entries().rend(); ++e) e->cache.release();
  Active() = false;
}

bool LiveReload::InProgress() { return Active(); }

}  // namespace eng
