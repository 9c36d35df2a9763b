/*
 * Loads templates from their JSON files, keeps one prototype per path and builds them all into one
 * hidden scene. A TemplateRef field calls Load while its own file is being read, so templates that
 * name others load recursively. A live reload moves the whole library aside, fills a new one, then
 * restores or drops the old.
 */
#include "engine/data/template_library.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/data/asset_path.h"
#include "engine/data/live_reload.h"
#include "engine/data/object_builder.h"
#include "engine/data/type_registry.h"

namespace eng {
namespace {

struct Library {
  std::unique_ptr<Scene> store = std::make_unique<Scene>("(templates)", false);
  // These point at objects built in store, so the two must be replaced together.
  std::map<std::string, GameObject*> loaded;
  std::set<std::string> loading;  // a template that contains itself would never end
};

Library& Lib() {
  static auto* lib = new Library();
  return *lib;
}

// The generation a live reload replaces, kept until the new scene runs.
std::unique_ptr<Library>& Aside() {
  static auto* aside = new std::unique_ptr<Library>();
  return *aside;
}

const bool registered [[maybe_unused]] = ProcessState::Register("templates", [] { TemplateLibrary::UnloadAll(); });

// The callbacks in order: set the library aside and start an empty one, load again each path whose
// file still exists, put the old library back, drop the old library. Moving it keeps the address
// of its scene, so old prototypes stay valid while aside.
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "templates", {[] { Aside() = std::make_unique<Library>(std::move(Lib())), Lib() = Library(); },
                  [] {
                    std::error_code ec;
                    for (const auto& [path, prototype] : Aside()->loaded)
                      if (std::filesystem::exists(AssetPath(path), ec)) TemplateLibrary::Load(path);
                  },
                  [] { Lib() = std::move(*Aside()), Aside().reset(); }, [] { Aside().reset(); }});

}  // namespace

GameObject* TemplateLibrary::Load(const std::string& path) {
  Library& lib = Lib();
  if (auto it = lib.loaded.find(path); it != lib.loaded.end()) return it->second;
  // If a names b and b names a, the second Load of a finds it still in loading and stops here
  // instead of recursing for ever.
  if (lib.loading.count(path)) throw DataError(path, "/template", "expected a template that does not contain itself");
  lib.loading.insert(path);
  // Erases the path when an exception leaves Load too, so a failed template can be tried again.
  struct Done {
    Library& l;
    const std::string& p;
    ~Done() { l.loading.erase(p); }
  } done{lib, path};
  Json desc = ReadDataFile(path);
  ReadContext ctx(path);
  GameObject* root = ctx.Guard([&] {
    GameObject* built = BuildObject(desc, ctx, *lib.store, nullptr);
    // References may name objects that come later in the file, so they are resolved only after the
    // whole hierarchy is built. The template enters loaded only if this succeeds.
    ctx.RunFixups();
    return built;
  });
  lib.loaded[path] = root;
  return root;
}

void TemplateLibrary::UnloadAll() {
  Library& lib = Lib();
  // Cleared before the store is replaced, so that no entry outlives the scene its object was built
  // in.
  lib.loaded.clear();
  lib.store = std::make_unique<Scene>("(templates)", false);
  Aside().reset();
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& r) { return r.prototype ? Json(r.path) : Json(nullptr); }

void FieldCodec<TemplateRef>::Read(TemplateRef& out, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("the path of a template under assets/ (a string) or null", j);
  out.path = j.get<std::string>();
  try {
    out.prototype = TemplateLibrary::Load(out.path);
  } catch (const DataError& e) {
    ctx.FailNamed("a loadable template", e);
  }
}

}  // namespace eng
