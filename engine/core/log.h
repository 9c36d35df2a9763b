#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The one log of the process. Lines go to standard error (unless switched off),
// to the log file once one is set, and to every live LogCapture.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Appends to FILE from now on; an empty path closes the file.
  static void SetFile(const std::filesystem::path& file);
  static void SetStderr(bool on);
  static bool WritesStderr();
};

// Collects the lines logged while it lives (tests read them line by line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Lines of LEVEL whose text contains PART.
  int Count(LogLevel level, std::string_view part = {}) const;
  bool Contains(std::string_view part) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

const char* ToString(LogLevel level);

}  // namespace eng
