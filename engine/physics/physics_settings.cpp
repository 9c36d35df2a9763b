/*
 * Keeps the layer names, the collision matrix and the solver values, and builds them from JSON.
 * All JSON goes through Read: the type registry fills a PhysicsSettingsFile, then Read checks it
 * and turns layer names into numbers. Load and FromJson return a new object each time, while
 * Project keeps either the settings or the error in a process-wide cache. Registered callbacks
 * empty that cache or set it aside, so a reference from Project must not be kept across them.
 */
#include "engine/physics/physics_settings.h"

#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/check.h"
#include "engine/data/asset_path.h"
#include "engine/core/process_state.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "engine/data/project_files.h"
#include "engine/data/type_registry.h"
#include "engine/physics/physics_limits.h"

namespace eng {
namespace {

constexpr int kMaxIterations = 100;
constexpr const char* kProjectFile = "data/physics.json";

// The file as it stands; checked and turned into settings by PhysicsSettings::Read.
struct PhysicsSettingsFile {
  static constexpr bool kIsRecord = true;
  // Read copies gravity and both iteration counts over those of a new PhysicsSettings, so these
  // defaults must match the ones in the header.
  Vec2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  std::vector<std::string> layers;
  std::vector<std::array<std::string, 2>> ignoreCollisions;
};

const bool recordRegistered [[maybe_unused]] = RegisterRecordType<PhysicsSettingsFile>("physics settings", [](TypeBuilder<PhysicsSettingsFile>& t) {
  t.Field("gravity", &PhysicsSettingsFile::gravity,
          [](const Vec2& g) { return PointWithin(g, PhysicsLimits::kMaxGravity); });
  t.Field("velocityIterations", &PhysicsSettingsFile::velocityIterations);
  t.Field("positionIterations", &PhysicsSettingsFile::positionIterations);
  t.Field("layers", &PhysicsSettingsFile::layers);
  t.Field("ignoreCollisions", &PhysicsSettingsFile::ignoreCollisions);
});

}  // namespace

PhysicsSettings::PhysicsSettings() {
  names_[0] = "Default";
  rows_.fill(0xFFFFFFFFu);
}

// Returns the layer so that the call can wrap an index or a shift, both undefined outside 0..31.
int PhysicsSettings::Checked(int layer) {
  SHEEP_CHECK(layer >= 0 && layer < kLayerCount, "a layer is 0..31, not " + std::to_string(layer));
  return layer;
}

const std::string& PhysicsSettings::LayerName(int layer) const { return names_[Checked(layer)]; }

int PhysicsSettings::NameToLayer(std::string_view name) const {
  // An unnamed layer is stored as an empty string, which an empty name would otherwise match.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

LayerMask PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    SHEEP_CHECK_OR_RETURN(layer >= 0, "GetMask: no layer is called \"" + std::string(name) + "\"", mask);
    mask = mask.With(layer);
  }
  return mask;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
  // Giving a layer its own name again is allowed, and several layers may be unnamed.
  SHEEP_CHECK(name.empty() || NameToLayer(name) < 0 || NameToLayer(name) == layer,
              "layer names are unique; \"" + name + "\" is already layer " + std::to_string(NameToLayer(name)));
  names_[Checked(layer)] = std::move(name);
}

// Bit b of row a says whether the two layers touch. Both rows change because Collides reads only
// one: SetCollides(1, 3, false) clears bit 3 of row 1 and bit 1 of row 3.
void PhysicsSettings::SetCollides(int a, int b, bool collide) {
  Checked(a);
  Checked(b);
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
  return FromJson(ReadJsonFile(file), file.string());
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
  ReadContext ctx(file);
  return ctx.Guard([&] { return Read(json, ctx); });
}

PhysicsSettings PhysicsSettings::Read(const nlohmann::json& json, ReadContext& ctx) {
  if (!json.is_object()) ctx.Fail("an object of physics settings at the top", json);
  // Keys starting with "_" are comments.
  Json fields = Json::object();
  for (auto& [key, value] : json.items())
    if (!key.starts_with("_")) fields[key] = value;
  PhysicsSettingsFile f;
  TypeRegistry::ReadFields(*TypeRegistry::Of<PhysicsSettingsFile>(), &f, fields, ctx);

  PhysicsSettings s;
  s.gravity = f.gravity;
  for (auto [key, value, target] : {std::tuple{"velocityIterations", f.velocityIterations, &s.velocityIterations},
                                    std::tuple{"positionIterations", f.positionIterations, &s.positionIterations}}) {
    ReadContext::Scope at(ctx, key);
    // The defaults 8 and 3 pass, so a value that fails came from the file and fields[key] exists.
    if (value < 1 || value > kMaxIterations)
      ctx.Fail("an integer from 1 to " + std::to_string(kMaxIterations), fields[key]);
    *target = value;
  }
  if (fields.contains("layers")) {
    ReadContext::Scope at(ctx, "layers");
    if (f.layers.size() > kLayerCount)
      ctx.Fail("an array of at most 32 layer names, found " + std::to_string(f.layers.size()) + " of them");
    // A layers list replaces all the names, "Default" included; without the key, layer 0 stays
    // "Default".
    s.names_.fill("");
    for (size_t i = 0; i < f.layers.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      // Only earlier entries are filled in yet, so a match is a duplicate: ["Ground", "",
      // "Ground"] fails at the third. Empty names give -1 and may repeat.
      int earlier = s.NameToLayer(f.layers[i]);
      if (earlier >= 0) ctx.Fail("a unique name; \"" + f.layers[i] + "\" is already layer " + std::to_string(earlier));
      s.names_[i] = f.layers[i];
    }
  }
  // Has to follow the layers, since each name is looked up in s. An empty name gives -1 too, so an
  // unnamed layer cannot be part of a pair.
  ReadContext::Scope pairs(ctx, "ignoreCollisions");
  for (size_t i = 0; i < f.ignoreCollisions.size(); ++i) {
    ReadContext::Scope item(ctx, i);
    int layer[2];
    for (size_t k = 0; k < 2; ++k) {
      ReadContext::Scope side(ctx, k);
      const std::string& name = f.ignoreCollisions[i][k];
      layer[k] = s.NameToLayer(name);
      if (layer[k] < 0) ctx.Fail("the name of a layer listed under /layers; \"" + name + "\" is none");
    }
    s.SetCollides(layer[0], layer[1], false);
  }
  return s;
}

namespace {

// The project's settings, or the error that stopped them, read once per process.
struct ProjectCache {
  // At most one of the two is set; neither means the file has not been read yet.
  std::optional<PhysicsSettings> settings;
  std::optional<DataError> error;
};

ProjectCache& Cache() {
  // Never deleted, so it can still be used while other statics are destroyed at exit.
  static auto* cache = new ProjectCache();
  return *cache;
}

const bool stateRegistered [[maybe_unused]] = ProcessState::Register("physics settings", [] { Cache() = {}; });

ProjectCache& Aside() {
  static auto* aside = new ProjectCache();
  return *aside;
}

// The first callback moves the cache aside, so the next call to Project reads the file afresh. The
// third puts the old state back, and the last drops it.
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "physics settings", {[] { Aside() = std::move(Cache()), Cache() = {}; }, nullptr,
                         [] { Cache() = std::move(Aside()), Aside() = {}; }, [] { Aside() = {}; }});
const bool fileRegistered [[maybe_unused]] = ProjectFiles::Register(
    "physics settings", [] { PhysicsSettings::Project(); }, {kProjectFile});

}  // namespace

const PhysicsSettings& PhysicsSettings::Project() {
  ProjectCache& c = Cache();
  if (c.error) throw *c.error;
  if (c.settings) return *c.settings;
  // A project without a settings file simply takes the defaults.
  if (!std::filesystem::exists(AssetPath(kProjectFile))) return c.settings.emplace();
  // Reading the file is inside the try as well, so a DataError from there is kept like one from
  // the checks. Any other exception is not kept, and the next call tries again.
  try {
    ReadContext ctx(kProjectFile);
    Json json = ReadDataFile(kProjectFile);
    return c.settings.emplace(ctx.Guard([&] { return Read(json, ctx); }));
  } catch (const DataError& e) {
    c.error = e;
    throw;
  }
}

}  // namespace eng
