/*
 * Builds action sets from checked JSON definitions and turns device changes into started,
 * performed and canceled notifications. Load and FromJson build a set, whose maps own its actions,
 * and register it by weak reference. InputSystem::Update hands the devices' changes to the live
 * sets in order, then runs the pending initial state checks. Handlers run in the middle of this
 * and may disable actions, remove handlers or drop whole sets, so each action counts its state
 * changes, removed handlers are erased late and Update holds strong references.
 */
#include "engine/input/input_actions.h"

#include <algorithm>
#include <map>

#include "engine/core/check.h"
#include "engine/core/process_state.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "engine/data/project_files.h"
#include "engine/data/type_registry.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr const char* kInputFolder = "data/input";

// Releases a counter on every way out, handler exceptions included.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

// The file as written; InputActionAsset::Build checks it and builds the set.
struct InputDeviceRecord {
  static constexpr bool kIsRecord = true;
  std::string path;
  bool optional = false;
};
struct InputSchemeRecord {
  static constexpr bool kIsRecord = true;
  std::string name, bindingGroup;
  std::vector<InputDeviceRecord> devices;
};
struct InputBindingRecord {
  static constexpr bool kIsRecord = true;
  std::string path;
  std::vector<std::string> groups;
};
struct InputActionRecord {
  static constexpr bool kIsRecord = true;
  std::string name, id, type, expectedControlType;
  bool initialStateCheck = false;
  std::vector<InputBindingRecord> bindings;
};
struct InputMapRecord {
  static constexpr bool kIsRecord = true;
  std::string name;
  std::vector<InputActionRecord> actions;
};
struct InputActionsFile {
  static constexpr bool kIsRecord = true;
  std::string name;
  std::vector<InputSchemeRecord> controlSchemes;
  std::vector<InputMapRecord> maps;
};

// The operands run from left to right, so each record type is registered before the one that holds
// it: devices before schemes, bindings before actions before maps. A false result would leave the
// rest unregistered.
const bool registered [[maybe_unused]] =
    RegisterRecordType<InputDeviceRecord>("input device", [](TypeBuilder<InputDeviceRecord>& t) {
      t.Field("path", &InputDeviceRecord::path);
      t.Field("optional", &InputDeviceRecord::optional);
    }) &&
    RegisterRecordType<InputSchemeRecord>("control scheme", [](TypeBuilder<InputSchemeRecord>& t) {
      t.Field("name", &InputSchemeRecord::name);
      t.Field("bindingGroup", &InputSchemeRecord::bindingGroup);
      t.Field("devices", &InputSchemeRecord::devices);
    }) &&
    RegisterRecordType<InputBindingRecord>("input binding", [](TypeBuilder<InputBindingRecord>& t) {
      t.Field("path", &InputBindingRecord::path);
      t.Field("groups", &InputBindingRecord::groups);
    }) &&
    RegisterRecordType<InputActionRecord>("input action", [](TypeBuilder<InputActionRecord>& t) {
      t.Field("name", &InputActionRecord::name);
      t.Field("id", &InputActionRecord::id);
      t.Field("type", &InputActionRecord::type);
      t.Field("expectedControlType", &InputActionRecord::expectedControlType);
      t.Field("initialStateCheck", &InputActionRecord::initialStateCheck);
      t.Field("bindings", &InputActionRecord::bindings);
    }) &&
    RegisterRecordType<InputMapRecord>("input action map", [](TypeBuilder<InputMapRecord>& t) {
      t.Field("name", &InputMapRecord::name);
      t.Field("actions", &InputMapRecord::actions);
    }) &&
    RegisterRecordType<InputActionsFile>("input actions", [](TypeBuilder<InputActionsFile>& t) {
      t.Field("name", &InputActionsFile::name);
      t.Field("controlSchemes", &InputActionsFile::controlSchemes);
      t.Field("maps", &InputActionsFile::maps);
    });

// The checks the records' codecs cannot make, each at the place of its key in OBJECT.
class Checker {
 public:
  explicit Checker(ReadContext& ctx) : ctx_(ctx) {}

  // KEY must be present in OBJECT.
  void Present(const Json& object, const char* key, const std::string& expected) {
    // Asks the JSON and not the record, where a missing key only leaves the field's default value
    // behind.
    if (object.contains(key)) return;
    ReadContext::Scope s(ctx_, key);
    ctx_.Fail(expected + ", found nothing");
  }
  const std::string& Text(const Json& object, const char* key, const std::string& value) {
    // Comes first because the lookup of object[key] below, on a constant object, needs the key to
    // exist.
    Present(object, key, "a non-empty string");
    ReadContext::Scope s(ctx_, key);
    if (value.empty()) ctx_.Fail("a non-empty string", object[key]);
    return value;
  }
  // FindAction splits its argument at the first '/', so a bare name holding one would be read as a
  // map and an action.
  const std::string& Name(const Json& object, const std::string& value) {
    Text(object, "name", value);
    ReadContext::Scope s(ctx_, "name");
    if (value.find('/') != std::string::npos) ctx_.Fail("a name without '/'", object["name"]);
    return value;
  }
  // The caller's list SEEN sets the scope of the comparison: Build keeps one list of action names
  // per map, but one list of ids for the whole file.
  void Unique(std::vector<std::string>& seen, const std::string& value, const Json& object, const char* key,
              const std::string& what) {
    ReadContext::Scope s(ctx_, key);
    if (std::find(seen.begin(), seen.end(), value) != seen.end()) ctx_.Fail(what + " not used before", object[key]);
    seen.push_back(value);
  }

 private:
  ReadContext& ctx_;
};

// Takes one pair of braces off, so "{abc}" and "abc" find the same id. The result is a view into
// the caller's text. "{}" gives an empty id, which no action has, as Build refuses one.
std::string_view StripBraces(std::string_view id) {
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

// True while InputSystem::Update runs, so that it can refuse a nested call.
bool updating = false;

// The sets to update, in the order they were registered. The references are weak, so being listed
// keeps no set alive; Register and Update drop the expired ones.
std::vector<std::weak_ptr<InputActionAsset>>& Registry() {
  static std::vector<std::weak_ptr<InputActionAsset>> assets;
  return assets;
}

}  // namespace

// Build compares a definition's "type" with these names, so changing one changes what the files
// must say.
const char* ToString(InputActionType type) {
  switch (type) {
    case InputActionType::Value:
      return "Value";
    case InputActionType::Button:
      return "Button";
    case InputActionType::PassThrough:
      return "PassThrough";
  }
  return "?";
}

const char* ToString(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::Disabled:
      return "Disabled";
    case InputActionPhase::Waiting:
      return "Waiting";
    case InputActionPhase::Started:
      return "Started";
    case InputActionPhase::Performed:
      return "Performed";
    case InputActionPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

// ---- InputBinding

bool InputBinding::Matches(const InputBinding& mask) const {
  // An empty part of the mask lets everything through and the parts given must all agree, though
  // one shared group is enough. A mask with groups A and B passes a binding in B and C, but not a
  // binding without groups.
  if (!mask.path.empty() && mask.path != path) return false;
  if (!mask.action.empty() && mask.action != action) return false;
  if (mask.groups.empty()) return true;
  return std::any_of(mask.groups.begin(), mask.groups.end(), [&](const std::string& group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
  });
}

InputBinding InputBinding::MaskByGroup(std::string group) {
  InputBinding mask;
  mask.groups.push_back(std::move(group));
  return mask;
}

// ---- ActionNotification

namespace {
// One counter serves all notifications, so a token given out by one means nothing to another. The
// first token is 1; 0 is not handed out.
HandlerToken NextToken() {
  static HandlerToken last = 0;
  return ++last;
}
}  // namespace

HandlerToken ActionNotification::Add(std::function<void(const CallbackContext&)> handler) {
  SHEEP_CHECK(handler, "an empty function is no handler");
  Entry entry;
  entry.token = NextToken();
  entry.function = std::move(handler);
  entries_.push_back(std::move(entry));
  return entries_.back().token;
}

// Leaves the entry's function empty: Fire tells the two kinds of handler apart by whether METHOD
// is set, and the other Remove finds this kind by comparing it.
HandlerToken ActionNotification::Add(ActionHandler handler) {
  Entry entry;
  entry.token = NextToken();
  entry.method = handler;
  entries_.push_back(std::move(entry));
  return entries_.back().token;
}

bool ActionNotification::Remove(HandlerToken token) {
  for (Entry& entry : entries_) {
    if (entry.token != token || entry.removed) continue;
    // Only marked, because a Fire further up the stack may be walking the entries by index.
    // Compact erases at once when none is running.
    entry.removed = true;
    Compact();
    return true;
  }
  return false;
}

bool ActionNotification::Remove(const ActionHandler& handler) {
  // Searches from the back, so of a handler added twice the later one goes first, one for each
  // call. Compact can invalidate the iterator, so the loop has to end right after it.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->removed || entry->method != handler) continue;
    entry->removed = true;
    Compact();
    return true;
  }
  return false;
}

// Inside a running Fire this also stops the handlers whose turn has not come yet.
void ActionNotification::RemoveAll() {
  for (Entry& entry : entries_) entry.removed = true;
  Compact();
}

// Entries marked as removed can still be in the list while a Fire runs, so its size would be too
// high.
int ActionNotification::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionNotification::Fire(const CallbackContext& context) {
  {
    // A counter and not a flag, since a handler can cause the same notification to fire again.
    // Entries are then erased only when the outermost call is done.
    DepthGuard guard(firing_);
    // Handlers added from here on wait for the next notification.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = entries_[i];
      if (entry.removed) continue;
      if (entry.method)
        (*entry.method)(context);
      else
        entry.function(context);
    }
  }
  // Has to come after the guard's block, as Compact does nothing while firing_ is above 0. If a
  // handler throws, this is skipped and the marked entries wait for the next Compact.
  Compact();
}

void ActionNotification::Compact() {
  if (firing_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

// ---- InputAction

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType, bool initialStateCheck, std::vector<InputBinding> bindings,
                         std::vector<InputControl> controls)
    : map_(&map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(initialStateCheck),
      bindings_(std::move(bindings)),
      controls_(std::move(controls)) {}

// Enabling an enabled action changes nothing: its phase, its held controls and a pending initial
// check stay as they are.
void InputAction::Enable() {
  SHEEP_CHECK(!map_->asset().destroyed(), "enabling an action of a destroyed input action set");
  if (enabled_) return;
  enabled_ = true;
  // Without the initial check, a control that is already down counts only once a new press of it
  // is reported.
  initialCheckPending_ = initialStateCheck_;
  phase_ = InputActionPhase::Waiting;
  // Every change of state moves the epoch on. Code that has just notified compares it with the
  // value it kept, to see whether a handler enabled, disabled, pressed or released the action
  // meanwhile; if so, the phase is no longer its to set.
  ++epoch_;
}

void InputAction::Disable() {
  // A set that is being destroyed by its last owner has nobody left to tell.
  std::shared_ptr<InputActionAsset> keepAlive = map_->asset().weak_from_this().lock();
  // KEEPALIVE also holds the set while canceled handlers run, so one that drops the last owner
  // does not delete this action in the middle of the call.
  Disable(keepAlive != nullptr);
}

void InputAction::Disable(bool notify) {
  if (!enabled_) return;
  enabled_ = false;
  initialCheckPending_ = false;
  std::uint64_t epoch = ++epoch_;
  // However many controls are down there is one canceled notification, naming the control that has
  // been held longest. The state is cleared before it goes out, so a handler that calls Disable
  // again finds nothing left to do.
  if (!held_.empty()) {
    InputControl control = held_.front();
    held_.clear();
    phase_ = InputActionPhase::Canceled;
    if (notify) Notify(canceled, InputActionPhase::Canceled, control, 0.0f);
  }
  // A handler that enabled the action again has already set the phase to Waiting, which must
  // stand.
  if (epoch_ == epoch) phase_ = InputActionPhase::Disabled;
}

void InputAction::Apply(const InputChange& change) {
  if (!enabled_) return;
  switch (change.kind) {
    case InputChange::Kind::Press:
      Press(change.control);
      break;
    case InputChange::Kind::Release:
      Release(change.control);
      break;
    case InputChange::Kind::ReleaseAll: {
      // A copy, because Release erases from held_ while the loop runs. If a handler disables the
      // action, the remaining calls return without effect.
      std::vector<InputControl> held = held_;
      for (const InputControl& control : held) Release(control);
      break;
    }
  }
}

void InputAction::CheckInitialState() {
  if (!enabled_ || !initialCheckPending_) return;
  // Cleared before any handler runs, so the check happens once for each enabling. The presses
  // below go through Press and look like ordinary ones; a control that is bound twice or already
  // held is not reported again.
  initialCheckPending_ = false;
  const InputDevices& devices = InputDevices::Get();
  for (size_t i = 0; i < controls_.size(); ++i)
    if (BindingActive(i) && devices.IsPressed(controls_[i])) Press(controls_[i]);
}

// For types other than PassThrough the held controls act as one. With two keys bound, the first
// going down gives started and performed, the second nothing; the first going up gives nothing,
// and the second going up gives canceled.
void InputAction::Press(InputControl control) {
  if (!enabled_ || !Drives(control) || std::find(held_.begin(), held_.end(), control) != held_.end()) return;
  held_.push_back(control);
  std::uint64_t epoch = ++epoch_;
  // A pass-through action reports every control by itself, whatever else is held: performed with 1
  // when it goes down and with 0 when it goes up, and no started.
  if (type_ == InputActionType::PassThrough) {
    phase_ = InputActionPhase::Performed;
    Notify(performed, InputActionPhase::Performed, control, 1.0f);
    return;
  }
  // A second control going down adds nothing: the action is already performed.
  if (held_.size() > 1) return;
  phase_ = InputActionPhase::Started;
  Notify(started, InputActionPhase::Started, control, 1.0f);
  if (epoch_ != epoch) return;  // a handler disabled the action or let go of it
  phase_ = InputActionPhase::Performed;
  Notify(performed, InputActionPhase::Performed, control, 1.0f);
}

void InputAction::Release(InputControl control) {
  // Asks held_ and not Drives, so a control pressed under an earlier binding mask or device list
  // can still be let go.
  auto found = std::find(held_.begin(), held_.end(), control);
  if (!enabled_ || found == held_.end()) return;
  held_.erase(found);
  std::uint64_t epoch = ++epoch_;
  if (type_ == InputActionType::PassThrough) {
    Notify(performed, InputActionPhase::Performed, control, 0.0f);
    // While other controls are down the phase stays Performed.
    if (epoch_ == epoch && held_.empty()) phase_ = InputActionPhase::Waiting;
    return;
  }
  if (!held_.empty()) return;
  phase_ = InputActionPhase::Canceled;
  Notify(canceled, InputActionPhase::Canceled, control, 0.0f);
  if (epoch_ == epoch) phase_ = InputActionPhase::Waiting;
}

// BINDING indexes bindings_ and controls_ alike. A mask or device list that is not set allows
// everything, whereas a device list that is set but empty allows nothing.
bool InputAction::BindingActive(size_t binding) const {
  const InputActionAsset& asset = map_->asset();
  if (asset.bindingMask_ && !bindings_[binding].Matches(*asset.bindingMask_)) return false;
  if (asset.devices_) {
    const std::vector<InputDeviceKind>& allowed = *asset.devices_;
    if (std::find(allowed.begin(), allowed.end(), controls_[binding].device) == allowed.end()) return false;
  }
  return true;
}

// One active binding is enough: a control bound twice still drives the action when the mask leaves
// out just one of the two.
bool InputAction::Drives(InputControl control) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] == control && BindingActive(i)) return true;
  return false;
}

void InputAction::Notify(ActionNotification& notification, InputActionPhase phase, InputControl control, float value) {
  notification.Fire(CallbackContext(*this, phase, control, value));
}

// ---- InputActionMap

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  // The name is compared with the text as given, the id with the braces taken off; the first
  // action in file order wins.
  std::string_view id = StripBraces(nameOrId);
  for (InputAction* action : actionList_)
    if (action->name() == nameOrId || action->id() == id) return action;
  if (throwIfNotFound)
    throw DataError(asset_->fileName(), "/maps",
                    "expected an action \"" + std::string(nameOrId) + "\" in the map \"" + name_ + "\"");
  return nullptr;
}

void InputActionMap::Enable() {
  for (InputAction* action : actionList_) action->Enable();
}

// Can run canceled handlers between one action and the next, unlike Enable, which notifies nobody.
void InputActionMap::Disable() {
  for (InputAction* action : actionList_) action->Disable();
}

// One enabled action makes the map count as enabled, so true does not mean that all of them are.
bool InputActionMap::enabled() const {
  return std::any_of(actionList_.begin(), actionList_.end(), [](const InputAction* a) { return a->enabled(); });
}

// ---- InputActionAsset

namespace {

// Definitions already read and checked, by their path under assets/.
std::map<std::string, json>& Checked() {
  // Allocated once and not freed, so the map can still be used while other static objects are
  // destroyed at exit.
  static auto* checked = new std::map<std::string, json>();
  return *checked;
}

const bool stateRegistered [[maybe_unused]] = ProcessState::Register("input definitions", [] { Checked().clear(); });

// Holds the earlier definitions while a live reload reads the files anew.
std::map<std::string, json>& CheckedAside() {
  static auto* aside = new std::map<std::string, json>();
  return *aside;
}

// The first function moves the definitions aside and leaves the cache empty, so that Load reads
// the files again. The third puts the old ones back in place of whatever was read since, and the
// last lets them go.
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "input definitions", {[] { CheckedAside().swap(Checked()), Checked().clear(); }, nullptr,
                          [] { Checked().swap(CheckedAside()), CheckedAside().clear(); }, [] { CheckedAside().clear(); }});

// Every definition of the project is checked before the first scene, so that a bad
// one stops the run instead of the first component that asks for it.
const bool fileRegistered [[maybe_unused]] =
    ProjectFiles::RegisterFolder("input actions", kInputFolder, [](const std::string& relative) {
      // Loaded only for the checks and to fill the cache; the set that comes out is destroyed at
      // once.
      if (!Checked().count(relative)) InputActionAsset::Load(relative)->Destroy();
    });

}  // namespace

// Every call builds a set of its own with its own state. The cache saves reading the file, but
// Build still runs each time.
std::shared_ptr<InputActionAsset> InputActionAsset::Load(const std::string& relative) {
  auto found = Checked().find(relative);
  if (found != Checked().end()) return FromJson(found->second, relative);
  json definition = ReadDataFile(relative);
  std::shared_ptr<InputActionAsset> asset = FromJson(definition, relative);
  // Stored only after FromJson has accepted it, so a definition that fails is read and reported
  // again at the next call.
  Checked().emplace(relative, std::move(definition));
  return asset;
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const json& definition, const std::string& fileName) {
  std::shared_ptr<InputActionAsset> asset(new InputActionAsset(fileName));
  asset->Build(definition);
  // Comes after Build, so a definition that throws leaves no half-built set for Update to find.
  InputSystem::Register(asset);
  return asset;
}

InputActionAsset::~InputActionAsset() {
  for (InputAction* action : actionList_) action->Disable(false);
}

void InputActionAsset::Build(const json& definition) {
  ReadContext ctx(fileName_);
  ctx.Guard([&] {
    if (!definition.is_object()) ctx.Fail("an object", definition);
    InputActionsFile file;
    // Fills the plain records first. Below, each record is walked together with the JSON it came
    // from: the record gives the values, the JSON tells whether a key was written and what to
    // quote in an error.
    TypeRegistry::ReadFields(*TypeRegistry::Of<InputActionsFile>(), &file, definition, ctx);
    Checker check(ctx);
    name_ = check.Text(definition, "name", file.name);

    // Schemes are read before maps because each binding's groups are looked up in GROUPS.
    std::vector<std::string> groups, schemeNames;
    {
      ReadContext::Scope s(ctx, "controlSchemes");
      for (size_t i = 0; i < file.controlSchemes.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        const InputSchemeRecord& r = file.controlSchemes[i];
        const Json& j = definition["controlSchemes"][i];
        InputControlScheme scheme;
        scheme.name = check.Text(j, "name", r.name);
        check.Unique(schemeNames, r.name, j, "name", "a scheme name");
        scheme.bindingGroup = check.Text(j, "bindingGroup", r.bindingGroup);
        check.Present(j, "devices", "an array");
        ReadContext::Scope devices(ctx, "devices");
        for (size_t d = 0; d < r.devices.size(); ++d) {
          ReadContext::Scope device(ctx, d);
          const Json& dj = j["devices"][d];
          std::string path = check.Text(dj, "path", r.devices[d].path);
          if (!DeviceFromPath(path)) {
            ReadContext::Scope at(ctx, "path");
            ctx.Fail("one of <Keyboard>, <Gamepad>", dj["path"]);
          }
          scheme.deviceRequirements.push_back({path, r.devices[d].optional});
        }
        // Scheme names must differ, but two schemes may share a binding group.
        groups.push_back(scheme.bindingGroup);
        controlSchemes_.push_back(std::move(scheme));
      }
    }

    check.Present(definition, "maps", "an array");
    ReadContext::Scope mapsScope(ctx, "maps");
    // Declared outside the loop over the maps, so an id may occur once in the whole file. Action
    // names start afresh in each map and can repeat between maps.
    std::vector<std::string> mapNames, ids;
    for (size_t m = 0; m < file.maps.size(); ++m) {
      ReadContext::Scope mapScope(ctx, m);
      const InputMapRecord& mr = file.maps[m];
      const Json& mj = definition["maps"][m];
      check.Name(mj, mr.name);
      check.Unique(mapNames, mr.name, mj, "name", "a map name");
      // Held by pointer because each action keeps the address of its map, which must not move when
      // maps_ grows.
      maps_.push_back(std::unique_ptr<InputActionMap>(new InputActionMap(*this, mr.name)));
      InputActionMap* map = maps_.back().get();
      mapList_.push_back(map);

      check.Present(mj, "actions", "an array");
      ReadContext::Scope actionsScope(ctx, "actions");
      std::vector<std::string> actionNames;
      for (size_t a = 0; a < mr.actions.size(); ++a) {
        ReadContext::Scope actionScope(ctx, a);
        const InputActionRecord& ar = mr.actions[a];
        const Json& aj = mj["actions"][a];
        check.Name(aj, ar.name);
        check.Unique(actionNames, ar.name, aj, "name", "an action name");
        check.Text(aj, "id", ar.id);
        check.Unique(ids, ar.id, aj, "id", "an id");

        std::optional<InputActionType> type;
        for (InputActionType candidate : {InputActionType::Value, InputActionType::Button, InputActionType::PassThrough})
          if (ar.type == ToString(candidate)) type = candidate;
        // The action is built from *type further down, so Build counts on a failed check ending
        // the read here.
        if (!type) {
          check.Present(aj, "type", "one of Value, Button, PassThrough");
          ReadContext::Scope at(ctx, "type");
          ctx.Fail("one of Value, Button, PassThrough", aj["type"]);
        }
        // The key may be left out; when it is written, Button is the one value accepted.
        if (aj.contains("expectedControlType") && ar.expectedControlType != "Button") {
          ReadContext::Scope at(ctx, "expectedControlType");
          ctx.Fail("Button", aj["expectedControlType"]);
        }

        // These two grow together, one control for each binding at the same index, which
        // BindingActive and CheckInitialState rely on.
        std::vector<InputBinding> bindings;
        std::vector<InputControl> controls;
        ReadContext::Scope bindingsScope(ctx, "bindings");
        for (size_t b = 0; b < ar.bindings.size(); ++b) {
          ReadContext::Scope bindingScope(ctx, b);
          const InputBindingRecord& br = ar.bindings[b];
          const Json& bj = aj["bindings"][b];
          InputBinding binding;
          binding.action = ar.name;
          binding.path = check.Text(bj, "path", br.path);
          std::optional<InputControl> control = InputControl::FromPath(binding.path);
          if (!control) {
            ReadContext::Scope at(ctx, "path");
            ctx.Fail("a control path such as \"<Keyboard>/escape\" or \"<Gamepad>/buttonSouth\"", bj["path"]);
          }
          for (size_t g = 0; g < br.groups.size(); ++g)
            if (std::find(groups.begin(), groups.end(), br.groups[g]) == groups.end()) {
              ReadContext::Scope at(ctx, "groups");
              ReadContext::Scope group(ctx, g);
              ctx.Fail("the binding group of a control scheme (" + (groups.empty() ? "none declared" : Join(groups)) + ")",
                       bj["groups"][g]);
            }
          binding.groups = br.groups;
          bindings.push_back(std::move(binding));
          controls.push_back(*control);
        }

        map->actions_.push_back(std::unique_ptr<InputAction>(
            new InputAction(*map, ar.name, ar.id, *type, aj.contains("expectedControlType") ? "Button" : "",
                            ar.initialStateCheck, std::move(bindings), std::move(controls))));
        // The map's actions_ owns the action. Both lists hold plain pointers in file order, the
        // order in which changes are applied and names are searched.
        map->actionList_.push_back(map->actions_.back().get());
        actionList_.push_back(map->actionList_.back());
      }
    }
  });
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
  for (InputActionMap* map : mapList_)
    if (map->name() == name) return map;
  if (throwIfNotFound) throw DataError(fileName_, "/maps", "expected a map \"" + std::string(name) + "\"");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  // "menu/back" looks for the action "back" in the map "menu" only. Without a slash the first
  // match over all maps wins, so a name used in two maps gives the one that comes first in the
  // file.
  size_t slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    // The inner lookups are not asked to throw, so the error below can name the whole text the
    // caller gave.
    if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
      if (InputAction* action = map->FindAction(nameOrId.substr(slash + 1))) return action;
  } else {
    std::string_view id = StripBraces(nameOrId);
    for (InputAction* action : actionList_)
      if (action->name() == nameOrId || action->id() == id) return action;
  }
  if (throwIfNotFound) throw DataError(fileName_, "/maps", "expected an action \"" + std::string(nameOrId) + "\"");
  return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
  return std::find(actionList_.begin(), actionList_.end(), action) != actionList_.end();
}

std::vector<InputBinding> InputActionAsset::bindings() const {
  std::vector<InputBinding> all;
  for (const InputAction* action : actionList_)
    all.insert(all.end(), action->bindings().begin(), action->bindings().end());
  return all;
}

// The index counts within the found action's own bindings, not within the joined list that
// bindings() returns. With no match ACTION becomes null and the result is -1.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  for (InputAction* candidate : actionList_) {
    const std::vector<InputBinding>& list = candidate->bindings();
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].Matches(mask)) continue;
      action = candidate;
      return static_cast<int>(i);
    }
  }
  action = nullptr;
  return -1;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < controlSchemes_.size(); ++i)
    if (controlSchemes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void InputActionAsset::Enable() {
  for (InputActionMap* map : mapList_) map->Enable();
}

void InputActionAsset::Disable() {
  for (InputActionMap* map : mapList_) map->Disable();
}

bool InputActionAsset::enabled() const {
  return std::any_of(mapList_.begin(), mapList_.end(), [](const InputActionMap* m) { return m->enabled(); });
}

// Ends the set's work but not its memory: maps and actions stay allocated until the last owner
// lets go, so pointers to them still hold.
void InputActionAsset::Destroy() {
  if (destroyed_) return;
  Disable();
  // Set after Disable, whose canceled handlers may still enable actions; from here on
  // InputAction::Enable refuses.
  destroyed_ = true;
  for (InputAction* action : actionList_) {
    action->Disable(false);  // a canceled handler may have enabled it again
    action->started.RemoveAll();
    action->performed.RemoveAll();
    action->canceled.RemoveAll();
  }
}

void InputActionAsset::Apply(const InputChange& change) {
  for (InputAction* action : actionList_) {
    // Asked before each action, since a handler of the one before may have destroyed the set.
    if (destroyed_) return;
    action->Apply(change);
  }
}

void InputActionAsset::CheckInitialStates() {
  for (InputAction* action : actionList_) {
    if (destroyed_) return;
    action->CheckInitialState();
  }
}

// ---- InputSystem

void InputSystem::Register(const std::shared_ptr<InputActionAsset>& asset) {
  std::vector<std::weak_ptr<InputActionAsset>>& assets = Registry();
  // Pruned here as well, so the list does not pile up expired entries when sets come and go
  // between updates.
  std::erase_if(assets, [](const std::weak_ptr<InputActionAsset>& a) { return a.expired(); });
  assets.push_back(asset);
}

void InputSystem::Update() {
  SHEEP_CHECK(!updating, "InputSystem::Update must not run inside an action handler");
  // Resets the flag on every way out; a handler that throws would otherwise leave all later
  // updates refused.
  struct Flag {
    Flag() { updating = true; }
    ~Flag() { updating = false; }
  } flag;

  std::vector<InputChange> changes = InputDevices::Get().TakeChanges();
  // Strong references for the whole update: a handler may drop the last owner of any set.
  std::vector<std::shared_ptr<InputActionAsset>> live;
  std::vector<std::weak_ptr<InputActionAsset>>& assets = Registry();
  std::erase_if(assets, [](const std::weak_ptr<InputActionAsset>& a) {
    std::shared_ptr<InputActionAsset> asset = a.lock();
    return !asset || asset->destroyed();
  });
  // The erase above has left only sets that are alive. A set loaded by a handler during this
  // update is not in LIVE and gets its first changes at the next one.
  for (const std::weak_ptr<InputActionAsset>& asset : assets) live.push_back(asset.lock());

  // Each change reaches every set before the next one goes out, so presses and releases keep their
  // order across sets.
  for (const InputChange& change : changes)
    for (const std::shared_ptr<InputActionAsset>& asset : live) asset->Apply(change);
  // Runs after the changes, so a control that went down in them is already held and is not pressed
  // a second time.
  for (const std::shared_ptr<InputActionAsset>& asset : live) asset->CheckInitialStates();
}

}  // namespace eng
