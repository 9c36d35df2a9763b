#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// A data file or outside input that is not what it should be. The message names
// the file, the place in it (a JSON pointer such as /objects/3/components/0/lives)
// and what was expected. Thrown while loading, caught once at the boundary.
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string place, std::string what)
      : std::runtime_error(Format(file, place, what)), file_(std::move(file)), place_(std::move(place)),
        what_(std::move(what)) {}

  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }
  const std::string& expected() const { return what_; }

  static std::string Format(const std::string& file, const std::string& place, const std::string& what) {
    return file + (place.empty() ? "" : ": at " + place) + ": " + what;
  }

 private:
  std::string file_, place_, what_;
};

// Reads and parses a JSON file. A missing file or a syntax error is a DataError
// that names the file and, for syntax errors, the line and column.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
nlohmann::json ParseJson(const std::string& text, const std::string& fileName);

// The name of a JSON value's kind for messages ("a number", "a string", ...).
std::string JsonKind(const nlohmann::json& value);

}  // namespace eng
