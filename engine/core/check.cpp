#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng::check {
namespace {

std::set<std::string>& Reported() {
  static auto* reported = new std::set<std::string>();
  return *reported;
}

std::string Where(const char* file, int line) {
  std::string f = file;
  // Source paths from the build are absolute; the part from the project's own folders is enough.
  for (const char* root : {"engine/", "game/", "app/", "tests/"})
    if (auto at = f.rfind(root); at != std::string::npos) {
      f = f.substr(at);
      break;
    }
  return f + ":" + std::to_string(line);
}

const bool registered [[maybe_unused]] = ProcessState::Register("reported checks", [] { Reported().clear(); });

}  // namespace

void Fail(const char* file, int line, const char* condition, const std::string& message) {
  std::string text = Where(file, line) + ": check failed (" + condition + "): " + message;
  Log::Error(text);
  // The last words reach the console even where the log does not write there.
  if (!Log::WritesStderr()) std::fprintf(stderr, "[error] %s\n", text.c_str());
  std::fflush(nullptr);
  std::abort();
}

void Report(const char* file, int line, const char* condition, const std::string& message) {
  std::string where = Where(file, line);
  if (!Reported().insert(where + "\n" + message).second) return;
  Log::Error(where + ": " + message);
}

}  // namespace eng::check
