/*
 * Sends a log line to standard error, the log file and the live captures, all held in one shared
 * LogState. Info, Warning and Error go through Write, which holds the state's mutex while it
 * serves the three in turn. A LogCapture enters its own address in the state when built and takes
 * it out when destroyed, and Write appends straight to its lines.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  // A helper thread may log while the main thread does (the first scene is built
  // while the window's renderer is made).
  std::recursive_mutex mutex;
  bool toStderr = true;
  std::ofstream file;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  // Built on first use, so code that logs from a static initialiser finds it ready.
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << ToString(level) << "] " << text << '\n';
    // Flushed line by line, so what was logged before a crash has already left the process.
    s.file.flush();
  }
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!file.empty()) {
    std::error_code ec;
    // With an error code the call does not throw; a directory that could not be made shows up as
    // the failed open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
    // Error locks the same mutex again on this thread, which only a recursive mutex permits.
    if (!s.file.is_open()) Error("cannot open the log file " + file.string());
  }
}

void Log::SetStderr(bool on) { State().toStderr = on; }
bool Log::WritesStderr() { return State().toStderr; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(part) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace eng
