/*
 * Turns a scene's JSON file into a Scene. The name is checked, the file is found and read, and its
 * objects are built in file order into a scene whose build is already open. Fixups run last, once
 * every object exists, so references may point forward in the file.
 */
#include "engine/data/scene_file.h"

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/data/asset_path.h"
#include "engine/data/object_builder.h"

namespace eng {
namespace {

std::unique_ptr<Scene> Build(const std::string& name, const Json& file, ReadContext& ctx) {
  if (!file.is_object()) ctx.Fail("a scene object {\"objects\": [...]}", file);
  // Unknown keys are refused so that a misspelt "objects" is an error rather than an empty scene.
  // A file without the key at all does give an empty one.
  for (auto it = file.begin(); it != file.end(); ++it)
    if (it.key() != "objects" && it.key() != "_comment") {
      ReadContext::Scope s(ctx, it.key());
      ctx.Fail("only \"objects\" in a scene file; '" + it.key() + "' is not known");
    }
  auto scene = std::make_unique<Scene>(name);
  scene->BeginBuild();
  if (file.contains("objects")) {
    ReadContext::Scope s(ctx, "objects");
    const Json& objects = file["objects"];
    if (!objects.is_array()) ctx.Fail("an array of objects", objects);
    for (size_t i = 0; i < objects.size(); ++i) {
      // Adds the index to the place, so an error names the object it came from.
      ReadContext::Scope si(ctx, i);
      BuildObject(objects[i], ctx, *scene, nullptr);
    }
  }
  // Deferred work such as the check of a PersistentCall happens here; an error in it discards the
  // scene.
  ctx.RunFixups();
  return scene;
}

}  // namespace

std::unique_ptr<Scene> BuildSceneFromFile(const std::string& name) {
  std::string relative = "scenes/" + name + ".json";
  // Scenes sit directly in the scenes folder: "menu" becomes "scenes/menu.json", while "a/b" is
  // refused before any path is looked up.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    throw DataError(name, "", "expected a scene name without path separators");
  if (!std::filesystem::exists(AssetPath(relative)))
    throw DataError(relative, "", "expected a scene file; there is no such scene: '" + name + "'");
  Json file = ReadDataFile(relative);
  ReadContext ctx(relative);
  return ctx.Guard([&] { return Build(name, file, ctx); });
}

}  // namespace eng
