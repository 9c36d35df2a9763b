#pragma once
#include <string>

// Checks that stay on in every build, the played one included.
//
// SHEEP_CHECK(condition, message): a programmer error the program cannot go on
// from (an empty handle dereferenced, a type used unregistered). Logs the source
// file, line and message, then stops the program.
//
// SHEEP_CHECK_OR_RETURN(condition, message[, value]): a misuse the caller can
// survive (an unknown method name, a missing component a call by name expects).
// Logs an error the first time it happens at that place with that message, then
// returns VALUE (or nothing) from the enclosing function.
//
// MESSAGE is anything that converts to std::string; it is built only on failure.

namespace eng::check {

[[noreturn]] void Fail(const char* file, int line, const char* condition, const std::string& message);
// Logs once per file, line and message; the record of what was logged is
// process-wide state, cleared with the rest (ProcessState::ResetAll).
void Report(const char* file, int line, const char* condition, const std::string& message);

}  // namespace eng::check

#define SHEEP_CHECK(condition, message)                                                \
  do {                                                                                 \
    if (!(condition)) [[unlikely]]                                                     \
      ::eng::check::Fail(__FILE__, __LINE__, #condition, std::string(message));        \
  } while (false)

#define SHEEP_CHECK_OR_RETURN(condition, message, ...)                                 \
  do {                                                                                 \
    if (!(condition)) [[unlikely]] {                                                   \
      ::eng::check::Report(__FILE__, __LINE__, #condition, std::string(message));      \
      return __VA_ARGS__;                                                              \
    }                                                                                  \
  } while (false)
