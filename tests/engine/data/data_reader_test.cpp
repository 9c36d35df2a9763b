/*
 * Feeds JSON values and texts to the data layer and compares the error text, which has to name the
 * file, the place and what was expected. The plain tests read single values, parse whole texts and
 * cut long values down to excerpts. The LayerNames tests run the engine instead, with scenes that
 * name their layers through data/physics.json. An empty error string stands for an accepted value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/data/data_error.h"
#include "engine/data/type_registry.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

enum class Mood { Calm, Angry };

}  // namespace

// The specialisation has to stand outside the unnamed namespace, which is closed above and opened
// again below. A name's index is its enum value, so two names give the range 0 to 1.
template <>
struct eng::EnumNames<Mood> {
  static constexpr std::array<const char*, 2> names{"Calm", "Angry"};
};

namespace {

// Reads VALUE as a T and returns the error text, or an empty string if it was accepted. The scope
// named "field" is what puts "/field" into the message.
template <class T>
std::string ReadError(const Json& value) {
  ReadContext ctx("data/x.json");
  ReadContext::Scope s(ctx, "field");
  try {
    T out{};
    ctx.Guard([&] { ReadValue(out, value, ctx); });
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DataReader, NumbersOutOfTheFieldsRangeAreErrorsNotConversions) {
  EXPECT_EQ(ReadError<int>(Json(3e9)),
            "data/x.json: at /field: expected an integer from -2147483648 to 2147483647, found a number 3000000000.0");
  EXPECT_NE(ReadError<int>(Json(-1e300)).find("expected an integer from"), std::string::npos);
  EXPECT_NE(ReadError<int>(Json(std::numeric_limits<uint64_t>::max())).find("expected an integer from"), std::string::npos);
  // 9.3e18 is just above the largest int64_t, about 9.22e18, so converting it without a check
  // would be undefined.
  EXPECT_NE(ReadError<int64_t>(Json(9.3e18)).find("expected an integer from"), std::string::npos);
  EXPECT_NE(ReadError<uint8_t>(Json(256)).find("from 0 to 255"), std::string::npos);
  EXPECT_NE(ReadError<unsigned>(Json(-1)).find("from 0 to"), std::string::npos);
  EXPECT_NE(ReadError<int>(Json(2.5)).find("found a number 2.5"), std::string::npos);
  EXPECT_NE(ReadError<float>(Json(1e39)).find("within the range of a float"), std::string::npos);
  EXPECT_NE(ReadError<Vec2>(Json::array({0, 1e300})).find("a 2D vector"), std::string::npos);
  EXPECT_NE(ReadError<Color>(Json::array({1, 1, -1e200})).find("a colour"), std::string::npos);
  // The low 32 bits of 1 << 40 are zero: cut down to an int before the range check, it would pass
  // as Calm.
  EXPECT_NE(ReadError<Mood>(Json(int64_t{1} << 40)).find("a value from 0 to 1"), std::string::npos);

  // The ends of each range are still accepted, and so is a number written as a double if it has no
  // fraction.
  EXPECT_EQ(ReadError<int>(Json(-2147483648.0)), "");
  EXPECT_EQ(ReadError<int64_t>(Json(std::numeric_limits<int64_t>::min())), "");
  EXPECT_EQ(ReadError<uint64_t>(Json(std::numeric_limits<uint64_t>::max())), "");
  EXPECT_EQ(ReadError<float>(Json(-3.4e38)), "");
  EXPECT_EQ(ReadError<int>(Json(7.0)), "");
}

TEST(DataReader, ParsingRefusesWhatWouldStopTheGameAndSaysWhere) {
  auto parseError = [](const std::string& text) -> std::string {
    try {
      ParseJson(text, "f.json");
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  };
  // Column 12 is the minus sign on the second line, so the place given is where the number starts,
  // not where it ends.
  EXPECT_EQ(parseError("{\n  \"a\": [1, -1e309]\n}"),
            "f.json: at line 2, column 12: expected a number within the range of a double, found -1e309");
  // The 257th bracket is the first one over the limit, hence column 257.
  EXPECT_EQ(parseError(std::string(20000, '[') + std::string(20000, ']')),
            "f.json: at line 1, column 257: expected at most 256 levels of nested arrays and objects");
  EXPECT_EQ(parseError(std::string(256, '[') + std::string(256, ']')), "") << "the limit itself is allowed";
  EXPECT_EQ(parseError(R"({"s": "[[[[ 1e999 {{{{", "n": 1e308})"), "") << "text inside strings is not counted";
  EXPECT_NE(parseError("{\"a\": 1,}").find("line 1, column 9: expected well-formed JSON"), std::string::npos);
}

TEST(DataReader, ErrorsQuoteABoundedExcerptOfTheValue) {
  Json deep = Json::array();
  Json* inner = &deep;
  // Each round puts one array into the innermost one and steps into it. INNER stays valid because
  // no array gets a second element that could move the first.
  for (int i = 0; i < 20000; ++i) {
    inner->push_back(Json::array());
    inner = &(*inner)[0];
  }
  std::string shown = JsonExcerpt(deep);
  EXPECT_LE(shown.size(), 60u);
  EXPECT_EQ(shown.rfind("[[[[[[[[[...", 0), 0u) << shown;

  Json wide = Json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  std::string error = ReadError<std::string>(wide);
  EXPECT_LT(error.size(), 140u) << error;
  EXPECT_NE(error.find("found an array [0, 1, 2, 3,"), std::string::npos) << error;
  EXPECT_EQ(JsonExcerpt(Json{{"a", 1}}), "{\"a\": 1}");
}

class LayerNames : public EngineTest {};

TEST_F(LayerNames, AnObjectsLayerIsANumberOrANameFromThePhysicsSettings) {
  WriteAsset("data/physics.json", R"({"layers": ["Default", "", "Water", "Creatures"]})");
  Relaunch();
  // A name stands for its index in the list, so "Creatures", the fourth entry, is layer 3. "Rock"
  // gives no layer and gets 0.
  WriteAsset("scenes/Sea.json", R"({"objects": [
    {"name": "Fish", "layer": "Creatures"}, {"name": "Wave", "layer": 2}, {"name": "Rock"}]})");
  engine().LoadSceneNow("Sea");
  EXPECT_EQ(scene().Find("Fish")->layer, 3);
  EXPECT_EQ(scene().Find("Wave")->layer, 2);
  EXPECT_EQ(scene().Find("Rock")->layer, 0);

  WriteAsset("scenes/Bad.json", R"({"objects": [{"name": "Fish", "layer": "Lava"}]})");
  try {
    engine().LoadSceneNow("Bad");
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "scenes/Bad.json: at /objects/0/layer: expected a layer from 0 to 31 or the name of one in "
              "data/physics.json, found a string \"Lava\"");
  }
}

TEST_F(LayerNames, ABadPhysicsFileStopsEverySceneLoadWithTheSameError) {
  WriteAsset("data/physics.json", R"({"layers": ["Default", "Default"]})");
  WriteAsset("scenes/Sea.json", R"({"objects": []})");
  Relaunch();
  // The second load must fail like the first: a failed read may not leave settings behind that a
  // later load would accept.
  for (int i = 0; i < 2; ++i) {
    try {
      engine().LoadSceneNow("Sea");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), "data/physics.json: at /layers/1: expected a unique name; \"Default\" is already layer 0");
    }
  }
  EXPECT_NE(scene().name(), "Sea");
}

}  // namespace
