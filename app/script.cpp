/*
 * Reads a script of timed steps from JSON and turns it into a checked list, so that a mistake is
 * told before the run starts. LoadScript reads the file, ParseScript parses the text, ReadSteps
 * walks the list and ReadStep fills one step. They share one ReadContext, whose scopes follow the
 * key or index being read. The code counts on ctx.Fail not returning: what follows a failed check
 * uses the value as if it were good.
 */
#include "app/script.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/data/data_error.h"
#include "engine/data/type_registry.h"

namespace app {
namespace {

using eng::Json;
using eng::ReadContext;
using Kind = ScriptStep::Kind;

// The key of the step that says what it does, and the kind it makes.
struct Verb {
  const char* key;
  Kind kind;
};
// ReadStep looks steps up here and VerbList builds its error text from it; a new verb also needs a
// case in ReadStep's switch.
const Verb kVerbs[] = {{"joystick", Kind::Joystick}, {"press", Kind::Press},       {"release", Kind::Release},
                       {"pointerDown", Kind::PointerDown}, {"pointerMove", Kind::PointerMove},
                       {"pointerUp", Kind::PointerUp},     {"tap", Kind::Tap},    {"screenshot", Kind::Screenshot},
                       {"dump", Kind::Dump},               {"clock", Kind::Clock},
                       {"place", Kind::Place},             {"quit", Kind::Quit}};

std::string VerbList() {
  std::string s;
  for (const Verb& v : kVerbs) s += (s.empty() ? "" : ", ") + std::string(v.key);
  return s;
}

// A pointer target: [x, y] in screen pixels or the name of a HUD object.
void ReadPoint(ScriptStep& step, const Json& j, ReadContext& ctx) {
  // "FireButton" becomes a name with onObject set; [640, 360] goes into value instead.
  if (j.is_string()) {
    step.name = j.get<std::string>();
    step.onObject = true;
    return;
  }
  if (j.is_array()) {
    eng::ReadValue(step.value, j, ctx);
    return;
  }
  ctx.Fail("a screen point [x, y] or the name of a HUD object", j);
}

ScriptStep ReadStep(const Json& j, ReadContext& ctx) {
  ScriptStep step;
  if (!j.is_object()) ctx.Fail("a step object such as {\"time\": 1.5, \"tap\": \"FireButton\"}", j);
  if (!j.contains("time")) ctx.Fail("the step's \"time\" in seconds");
  {
    ReadContext::Scope s(ctx, "time");
    eng::ReadValue(step.time, j["time"], ctx);
    if (step.time < 0) ctx.Fail("a time of 0 seconds or more", j["time"]);
  }
  const Verb* verb = nullptr;
  // The loop goes on after a match to catch a second action, such as "tap" and "quit" in one step.
  for (const Verb& v : kVerbs)
    if (j.contains(v.key)) {
      if (verb) ctx.Fail(std::string("one action per step; both \"") + verb->key + "\" and \"" + v.key + "\" are given");
      verb = &v;
    }
  if (!verb) ctx.Fail("one of " + VerbList());
  step.kind = verb->kind;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // "pointer" is allowed just for verbs starting with "po": pointerDown, pointerMove and
    // pointerUp, but not press or place. A new verb with those two letters would accept it too.
    if (k == "time" || k == verb->key || k == "_comment" || (k == "pointer" && verb->key[0] == 'p' && verb->key[1] == 'o'))
      continue;
    ReadContext::Scope s(ctx, k);
    ctx.Fail(std::string("no other key in a \"") + verb->key + "\" step; '" + k + "' is not known");
  }
  {
    ReadContext::Scope s(ctx, verb->key);
    const Json& v = j[verb->key];
    switch (step.kind) {
      case Kind::Joystick:
        if (v.is_null())
          step.release = true;
        else
          eng::ReadValue(step.value, v, ctx);
        // The axes are tested one by one, so [1, 1] passes although its length is about 1.41.
        if (step.value.x < -1 || step.value.x > 1 || step.value.y < -1 || step.value.y > 1)
          ctx.Fail("joystick values from -1 to 1", v);
        break;
      case Kind::Press:
      case Kind::Release:
      case Kind::Tap:
        eng::ReadValue(step.name, v, ctx);
        if (step.name.empty()) ctx.Fail("a non-empty name", v);
        break;
      case Kind::PointerDown:
      case Kind::PointerMove:
      case Kind::PointerUp:
        ReadPoint(step, v, ctx);
        break;
      case Kind::Screenshot:
      case Kind::Dump:
        eng::ReadValue(step.file, v, ctx);
        if (step.file.empty()) ctx.Fail("a file name", v);
        break;
      case Kind::Clock:
        // A string sets the clock and a whole number moves it on: 90 fills clockSeconds and leaves
        // clockTime unset. A number such as 1.5 is refused.
        if (v.is_string()) {
          step.clockTime = eng::LocalDateTime::Parse(v.get<std::string>());
          if (!step.clockTime) ctx.Fail("a valid local date and time \"YYYY-MM-DD HH:MM:SS\"", v);
        } else if (v.is_number_integer()) {
          step.clockSeconds = v.get<int64_t>();
        } else {
          ctx.Fail("a date and time \"YYYY-MM-DD HH:MM:SS\" to set, or whole seconds to move the clock on", v);
        }
        break;
      case Kind::Place: {
        const char* form = "{\"object\": name, \"position\": [x, y], \"rotation\": degrees (optional)}";
        if (!v.is_object() || !v.contains("object") || !v.contains("position")) ctx.Fail(form, v);
        // Rotation is optional, so a misspelt one would go unnoticed without this check.
        for (auto f = v.begin(); f != v.end(); ++f)
          if (f.key() != "object" && f.key() != "position" && f.key() != "rotation") {
            ReadContext::Scope sf(ctx, f.key());
            ctx.Fail(std::string(form) + "; '" + f.key() + "' is not known");
          }
        {
          ReadContext::Scope so(ctx, "object");
          eng::ReadValue(step.name, v["object"], ctx);
          if (step.name.empty()) ctx.Fail("a non-empty object name", v["object"]);
        }
        {
          ReadContext::Scope sp(ctx, "position");
          eng::ReadValue(step.position, v["position"], ctx);
          // The limit of 1e6 is the message's 1,000 km, which makes a world unit one metre.
          if (std::abs(step.position.x) > 1e6f || std::abs(step.position.y) > 1e6f)
            ctx.Fail("a world position within 1,000 km", v["position"]);
        }
        if (v.contains("rotation")) {
          ReadContext::Scope sr(ctx, "rotation");
          eng::ReadValue(step.angle, v["rotation"], ctx);
          // 36000 degrees are 100 full turns either way.
          if (std::abs(step.angle) > 36000) ctx.Fail("an angle from -36000 to 36000 degrees", v["rotation"]);
        }
        break;
      }
      // The key alone asks for the quit; its value is not read.
      case Kind::Quit:
        break;
    }
  }
  if (j.contains("pointer")) {
    ReadContext::Scope sp(ctx, "pointer");
    eng::ReadValue(step.pointer, j["pointer"], ctx);
    if (step.pointer < 0 || step.pointer > 9) ctx.Fail("a pointer number from 0 to 9", j["pointer"]);
  }
  return step;
}

Script ReadSteps(const Json& j, ReadContext& ctx) {
  const std::string& fileName = ctx.file();
  const Json* list = &j;
  if (j.is_object()) {
    if (!j.contains("steps")) ctx.Fail("a list of steps, or {\"steps\": [...]}");
    list = &j["steps"];
  }
  // Declared out here so that the "steps" scope lasts for the whole list; a bare list gets no such
  // scope.
  std::optional<ReadContext::Scope> s;
  if (j.is_object()) s.emplace(ctx, "steps");
  if (!list->is_array()) ctx.Fail("a list of steps", *list);
  Script script{fileName, {}};
  double last = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    ReadContext::Scope si(ctx, i);
    ScriptStep step = ReadStep((*list)[i], ctx);
    // Equal times are allowed and keep their order: 1, 1, 2 passes, while 1, 2, 1.5 fails at the
    // third step.
    if (step.time < last) {
      ReadContext::Scope st(ctx, "time");
      ctx.Fail("steps in time order; this one comes before the step above it", (*list)[i]["time"]);
    }
    last = step.time;
    step.index = i;
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace

// FILENAME just names where the text came from; no file is opened here.
Script ParseScript(const std::string& text, const std::string& fileName) {
  Json j = eng::ParseJson(text, fileName);
  ReadContext ctx(fileName);
  return ctx.Guard([&] { return ReadSteps(j, ctx); });
}

Script LoadScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::DataError(file, "", "expected a readable script file; it cannot be opened");
  std::stringstream text;
  // An empty file adds nothing and sets the stream's failbit, but str() still returns "", which is
  // left to the JSON parser to judge.
  text << in.rdbuf();
  return ParseScript(text.str(), file);
}

}  // namespace app
