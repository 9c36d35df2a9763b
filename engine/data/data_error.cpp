/*
 * Turns file text into parsed JSON or into a DataError that tells where the text is wrong.
 * ParseJson scans the text for depth and number range, then runs the parser and converts its byte
 * offset to a line and column. The file readers feed their text into it and differ in how the path
 * is resolved and named. The remaining functions describe a JSON value in short form for such
 * messages.
 */
#include "engine/data/data_error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/asset_path.h"

namespace eng {
namespace {

struct TextPlace {
  int line = 1, column = 1;
};

TextPlace PlaceOf(const std::string& text, size_t offset) {
  TextPlace p;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

[[noreturn]] void FailAt(const std::string& text, size_t offset, const std::string& fileName, const std::string& what) {
  TextPlace p = PlaceOf(text, offset);
  throw DataError(fileName, "line " + std::to_string(p.line) + ", column " + std::to_string(p.column), what);
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The parser accepts any depth and throws on numbers beyond a double without saying
// where: find both first, with their line and column.
void CheckDepthAndNumbers(const std::string& text, const std::string& fileName) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      // Brackets and digits inside strings are thereby not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        FailAt(text, i, fileName, "expected at most " + std::to_string(kMaxJsonDepth) + " levels of nested arrays and objects");
    } else if (c == ']' || c == '}') {
      // Stray or mismatched closing brackets are not judged here; the parser refuses them
      // afterwards.
      --depth;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      size_t end = i;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      std::string token = text.substr(i, end - i);
      errno = 0;
      // strtod takes the longest valid start of the token, so a malformed one such as 1-2 passes
      // here and is left to the parser. Overflow gives infinity: 1e400 is refused, while 1e-400
      // comes out as zero or nearly so and passes.
      double v = std::strtod(token.c_str(), nullptr);
      if (std::isinf(v))
        FailAt(text, i, fileName,
               "expected a number within the range of a double, found " + token.substr(0, 40) + (token.size() > 40 ? "..." : ""));
      // The loop's own ++i then lands on the first character after the number.
      i = end - 1;
    }
  }
}

// Appends V to OUT and stops descending once OUT is longer than MAX. The result may run past MAX;
// JsonExcerpt makes the exact cut.
void Excerpt(const nlohmann::json& v, std::string& out, size_t max, int depth) {
  if (out.size() > max) return;
  if (v.is_array() || v.is_object()) {
    bool object = v.is_object();
    out += object ? '{' : '[';
    // The outermost value has depth 0, so a container on the ninth level shows as [...] or {...}.
    // An empty one still prints as it is.
    if (depth >= 8 && !v.empty()) {
      out += "...";
    } else {
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (out.size() > max) break;
        if (!first) out += ", ";
        first = false;
        if (object) out += nlohmann::json(it.key()).dump() + ": ";
        Excerpt(it.value(), out, max, depth + 1);
      }
    }
    out += object ? '}' : ']';
    return;
  }
  // By default dump throws on a string that is not valid UTF-8; the replace handler puts in a
  // substitute character, so building an error message does not fail on the bad value itself.
  std::string scalar = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += scalar.size() > max ? scalar.substr(0, max) : scalar;
}

// A folder opens as a stream that reads nothing, which would be told as malformed JSON.
std::string ReadText(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw DataError(name, "", "expected a readable file; it is a folder");
  // Binary mode keeps line ends untranslated, so offsets and hashes refer to the bytes on disk.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(name, "", "expected a readable file; it cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string ReadDataText(const std::string& relative) { return ReadText(AssetPath(relative), relative); }

nlohmann::json ReadDataFile(const std::string& relative) { return ParseJson(ReadDataText(relative), relative); }

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  return ParseJson(ReadText(file, file.string()), file.string());
}

nlohmann::json ParseJson(const std::string& text, const std::string& fileName) {
  CheckDepthAndNumbers(text, fileName);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    auto cut = what.find("parse error");
    // Drops the library's bracketed exception id, which stands before these words.
    if (cut != std::string::npos) what = what.substr(cut);
    FailAt(text, e.byte > 0 ? e.byte - 1 : 0, fileName, "expected well-formed JSON (" + what + ")");
  } catch (const nlohmann::json::exception& e) {
    throw DataError(fileName, "", std::string("expected well-formed JSON (") + e.what() + ")");
  }
}

std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars) {
  std::string out;
  Excerpt(value, out, maxChars, 0);
  // The dots count towards the limit: with 60, 57 characters are kept and three dots added. A
  // limit of 3 or less leaves just the dots.
  if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
  return out;
}

}  // namespace eng
