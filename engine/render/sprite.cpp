#include "engine/render/sprite.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "engine/data/type_registry.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"

namespace eng {
namespace {

// Reads files and SVG sizes without a renderer; keyed by absolute path, so that a
// change of the asset root (tests) never finds a stale answer.
std::unique_ptr<TextureCache>& ProbeCache() {
  static auto* cache = new std::unique_ptr<TextureCache>(std::make_unique<TextureCache>(nullptr));
  return *cache;
}
TextureCache& Probes() { return *ProbeCache(); }

// A live reload probes every image again, so that a broken one stops it; once the new
// scene runs, the renderer reads changed art anew too.
std::unique_ptr<TextureCache>& ProbesAside() {
  static auto* aside = new std::unique_ptr<TextureCache>();
  return *aside;
}
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "images", {[] { ProbesAside() = std::exchange(ProbeCache(), std::make_unique<TextureCache>(nullptr)); }, nullptr,
               [] { ProbeCache() = std::move(ProbesAside()); },
               [] {
                 ProbesAside().reset();
                 if (RenderSystem* render = RenderSystem::Find(); render && render->device())
                   render->device()->Textures().ForgetFiles();
               }});

std::string Absolute(const std::string& path) {
  std::filesystem::path p(path);
  return (p.is_absolute() ? p : AssetPath(path)).string();
}

}  // namespace

Sprite Sprite::Load(const std::string& path) {
  if (path.empty()) throw DataError(path, "", "expected the path of an SVG or PNG image");
  std::string file = Absolute(path);
  if (auto error = Probes().Probe(file)) throw DataError(path, "", "expected a readable image (" + *error + ")");
  Sprite s;
  s.path_ = path;
  s.natural_ = Probes().NaturalSize(file);
  return s;
}

Json FieldCodec<Sprite>::Write(const Sprite& s) { return s ? Json(s.path()) : Json(nullptr); }

void FieldCodec<Sprite>::Read(Sprite& out, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("the path of an SVG or PNG image under assets/ (a string) or null", j);
  std::string path = j.get<std::string>();
  if (path.empty()) ctx.Fail("the path of an SVG or PNG image under assets/, or null", j);
  std::string file = Absolute(path);
  if (auto error = Probes().Probe(file)) ctx.Fail("a readable image at " + path + " (" + *error + ")");
  out = Sprite::Load(path);
}

}  // namespace eng
