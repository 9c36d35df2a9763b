#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// A data file or outside input that is not what it should be. Every such error has
// one form: the file (relative to the assets folder for assets), the place in it (a
// JSON pointer such as /objects/3/components/0/lives, or a line and column for
// malformed text), what was expected and, where there is one, what was found:
//   scenes/Demo.json: at /objects/3/layer: expected a layer from 0 to 31, found an integer 40
// Thrown while loading, caught and reported once at the boundary.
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

// Files deeper than this many nested arrays and objects are refused: no real data
// comes near it, and deeper values would exhaust the stack of recursive code.
inline constexpr int kMaxJsonDepth = 256;

// Reads and parses the data file at RELATIVE under the assets folder, naming it
// RELATIVE in errors. A missing file, malformed text, a number out of the range of a
// double or nesting beyond kMaxJsonDepth is a DataError naming the line and column.
nlohmann::json ReadDataFile(const std::string& relative);
// The bytes of that file, unparsed; the same DataError when it cannot be opened.
std::string ReadDataText(const std::string& relative);
// The same for a file named by its own path (scripts, files outside the assets).
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
nlohmann::json ParseJson(const std::string& text, const std::string& fileName);

// The name of a JSON value's kind for messages ("a number", "a string", ...).
std::string JsonKind(const nlohmann::json& value);
// At most about MAXCHARS characters of VALUE as JSON, "..." where it is cut; never
// walks more of the value than it shows.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 60);

}  // namespace eng
