#include "engine/input/input_actions.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"

namespace eng {
namespace {

using nlohmann::json;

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

std::string EscapePointer(const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return escaped;
}

std::string Found(const json* value) {
  if (!value) return "nothing";
  if (value->is_string()) return "\"" + value->get<std::string>() + "\"";
  return JsonKind(*value);
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

// Reads one definition, naming the file and the JSON pointer of whatever is wrong.
class DefinitionReader {
 public:
  explicit DefinitionReader(const std::string& file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& expected, const json* found) const {
    throw DataError(file_, place.empty() ? "/" : place, "expected " + expected + ", found " + Found(found));
  }

  const json& Object(const json& value, const std::string& place, const std::vector<std::string>& fields) const {
    if (!value.is_object()) Fail(place, "an object", &value);
    for (const auto& [key, item] : value.items())
      if (std::find(fields.begin(), fields.end(), key) == fields.end())
        throw DataError(file_, place + "/" + EscapePointer(key),
                        "unknown field (expected one of " + Join(fields) + ")");
    return value;
  }

  static const json* Field(const json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  std::string String(const json& object, const std::string& place, const char* key) const {
    const json* value = Field(object, key);
    if (!value || !value->is_string() || value->get<std::string>().empty())
      Fail(place + "/" + key, "a non-empty string", value);
    return value->get<std::string>();
  }

  std::string Name(const json& object, const std::string& place) const {
    std::string name = String(object, place, "name");
    if (name.find('/') != std::string::npos) Fail(place + "/name", "a name without '/'", Field(object, "name"));
    return name;
  }

  bool Bool(const json& object, const std::string& place, const char* key, bool fallback) const {
    const json* value = Field(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(place + "/" + key, "true or false", value);
    return value->get<bool>();
  }

  const json& Array(const json& object, const std::string& place, const char* key, bool required) const {
    static const json empty = json::array();
    const json* value = Field(object, key);
    if (!value && !required) return empty;
    if (!value || !value->is_array()) Fail(place + "/" + key, "an array", value);
    return *value;
  }

  std::string Unique(const std::vector<std::string>& seen, const std::string& value, const std::string& place,
                     const std::string& what, const json* found) const {
    if (std::find(seen.begin(), seen.end(), value) != seen.end()) Fail(place, what + " not used before", found);
    return value;
  }

 private:
  const std::string& file_;
};

InputControlScheme ReadScheme(const DefinitionReader& reader, const json& value, const std::string& place,
                              const std::vector<std::string>& namesBefore) {
  const json& item = reader.Object(value, place, {"name", "bindingGroup", "devices"});
  InputControlScheme scheme;
  scheme.name = reader.Unique(namesBefore, reader.String(item, place, "name"), place + "/name", "a scheme name",
                              DefinitionReader::Field(item, "name"));
  scheme.bindingGroup = reader.String(item, place, "bindingGroup");
  const json& devices = reader.Array(item, place, "devices", true);
  for (size_t d = 0; d < devices.size(); ++d) {
    std::string devicePlace = place + "/devices/" + std::to_string(d);
    const json& device = reader.Object(devices[d], devicePlace, {"path", "optional"});
    InputDeviceRequirement requirement;
    requirement.controlPath = reader.String(device, devicePlace, "path");
    if (!DeviceFromPath(requirement.controlPath))
      reader.Fail(devicePlace + "/path", "one of <Keyboard>, <Gamepad>", DefinitionReader::Field(device, "path"));
    requirement.isOptional = reader.Bool(device, devicePlace, "optional", false);
    scheme.deviceRequirements.push_back(std::move(requirement));
  }
  return scheme;
}

std::pair<InputBinding, InputControl> ReadBinding(const DefinitionReader& reader, const json& value,
                                                  const std::string& place, const std::string& action,
                                                  const std::vector<std::string>& groups) {
  const json& item = reader.Object(value, place, {"path", "groups"});
  InputBinding binding;
  binding.action = action;
  binding.path = reader.String(item, place, "path");
  std::optional<InputControl> control = InputControl::FromPath(binding.path);
  if (!control)
    reader.Fail(place + "/path", "a control path such as \"<Keyboard>/escape\" or \"<Gamepad>/buttonSouth\"",
                DefinitionReader::Field(item, "path"));
  const json& groupsJson = reader.Array(item, place, "groups", false);
  for (size_t g = 0; g < groupsJson.size(); ++g) {
    const json& group = groupsJson[g];
    if (!group.is_string() || std::find(groups.begin(), groups.end(), group.get<std::string>()) == groups.end())
      reader.Fail(place + "/groups/" + std::to_string(g),
                  "the binding group of a control scheme (" + (groups.empty() ? "none declared" : Join(groups)) + ")",
                  &group);
    binding.groups.push_back(group.get<std::string>());
  }
  return {std::move(binding), *control};
}

std::string_view StripBraces(std::string_view id) {
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

bool updating = false;

std::vector<std::weak_ptr<InputActionAsset>>& Registry() {
  static std::vector<std::weak_ptr<InputActionAsset>> assets;
  return assets;
}

}  // namespace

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
HandlerToken NextToken() {
  static HandlerToken last = 0;
  return ++last;
}
}  // namespace

HandlerToken ActionNotification::Add(std::function<void(const CallbackContext&)> handler) {
  assert(handler && "an empty function is no handler");
  Entry entry;
  entry.token = NextToken();
  entry.function = std::move(handler);
  entries_.push_back(std::move(entry));
  return entries_.back().token;
}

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
    entry.removed = true;
    Compact();
    return true;
  }
  return false;
}

bool ActionNotification::Remove(const ActionHandler& handler) {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->removed || entry->method != handler) continue;
    entry->removed = true;
    Compact();
    return true;
  }
  return false;
}

void ActionNotification::RemoveAll() {
  for (Entry& entry : entries_) entry.removed = true;
  Compact();
}

int ActionNotification::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionNotification::Fire(const CallbackContext& context) {
  {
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

void InputAction::Enable() {
  assert(!map_->asset().destroyed() && "enabling an action of a destroyed input action set");
  if (enabled_) return;
  enabled_ = true;
  initialCheckPending_ = initialStateCheck_;
  phase_ = InputActionPhase::Waiting;
  ++epoch_;
}

void InputAction::Disable() {
  // A set that is being destroyed by its last owner has nobody left to tell.
  std::shared_ptr<InputActionAsset> keepAlive = map_->asset().weak_from_this().lock();
  Disable(keepAlive != nullptr);
}

void InputAction::Disable(bool notify) {
  if (!enabled_) return;
  enabled_ = false;
  initialCheckPending_ = false;
  std::uint64_t epoch = ++epoch_;
  if (!held_.empty()) {
    InputControl control = held_.front();
    held_.clear();
    phase_ = InputActionPhase::Canceled;
    if (notify) Notify(canceled, InputActionPhase::Canceled, control, 0.0f);
  }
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
      std::vector<InputControl> held = held_;
      for (const InputControl& control : held) Release(control);
      break;
    }
  }
}

void InputAction::CheckInitialState() {
  if (!enabled_ || !initialCheckPending_) return;
  initialCheckPending_ = false;
  const InputDevices& devices = InputDevices::Get();
  for (size_t i = 0; i < controls_.size(); ++i)
    if (BindingActive(i) && devices.IsPressed(controls_[i])) Press(controls_[i]);
}

void InputAction::Press(InputControl control) {
  if (!enabled_ || !Drives(control) || std::find(held_.begin(), held_.end(), control) != held_.end()) return;
  held_.push_back(control);
  std::uint64_t epoch = ++epoch_;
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
  auto found = std::find(held_.begin(), held_.end(), control);
  if (!enabled_ || found == held_.end()) return;
  held_.erase(found);
  std::uint64_t epoch = ++epoch_;
  if (type_ == InputActionType::PassThrough) {
    Notify(performed, InputActionPhase::Performed, control, 0.0f);
    if (epoch_ == epoch && held_.empty()) phase_ = InputActionPhase::Waiting;
    return;
  }
  if (!held_.empty()) return;
  phase_ = InputActionPhase::Canceled;
  Notify(canceled, InputActionPhase::Canceled, control, 0.0f);
  if (epoch_ == epoch) phase_ = InputActionPhase::Waiting;
}

bool InputAction::BindingActive(size_t binding) const {
  const InputActionAsset& asset = map_->asset();
  if (asset.bindingMask_ && !bindings_[binding].Matches(*asset.bindingMask_)) return false;
  if (asset.devices_) {
    const std::vector<InputDeviceKind>& allowed = *asset.devices_;
    if (std::find(allowed.begin(), allowed.end(), controls_[binding].device) == allowed.end()) return false;
  }
  return true;
}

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

void InputActionMap::Disable() {
  for (InputAction* action : actionList_) action->Disable();
}

bool InputActionMap::enabled() const {
  return std::any_of(actionList_.begin(), actionList_.end(), [](const InputAction* a) { return a->enabled(); });
}

// ---- InputActionAsset

std::shared_ptr<InputActionAsset> InputActionAsset::Load(const std::string& relative) {
  static std::map<std::string, json> checked;
  std::string file = AssetPath(relative).string();
  auto found = checked.find(file);
  if (found != checked.end()) return FromJson(found->second, file);
  json definition = ReadJsonFile(file);
  std::shared_ptr<InputActionAsset> asset = FromJson(definition, file);
  checked.emplace(file, std::move(definition));
  return asset;
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const json& definition, const std::string& fileName) {
  std::shared_ptr<InputActionAsset> asset(new InputActionAsset(fileName));
  asset->Build(definition);
  InputSystem::Register(asset);
  return asset;
}

InputActionAsset::~InputActionAsset() {
  for (InputAction* action : actionList_) action->Disable(false);
}

void InputActionAsset::Build(const json& definition) {
  DefinitionReader reader(fileName_);
  reader.Object(definition, "", {"name", "controlSchemes", "maps"});
  name_ = reader.String(definition, "", "name");

  std::vector<std::string> groups;
  const json& schemes = reader.Array(definition, "", "controlSchemes", false);
  for (size_t s = 0; s < schemes.size(); ++s) {
    std::string place = "/controlSchemes/" + std::to_string(s);
    std::vector<std::string> names;
    for (const InputControlScheme& other : controlSchemes_) names.push_back(other.name);
    InputControlScheme scheme = ReadScheme(reader, schemes[s], place, names);
    groups.push_back(scheme.bindingGroup);
    controlSchemes_.push_back(std::move(scheme));
  }

  std::vector<std::string> ids;
  const json& maps = reader.Array(definition, "", "maps", true);
  for (size_t m = 0; m < maps.size(); ++m) {
    std::string place = "/maps/" + std::to_string(m);
    const json& mapJson = reader.Object(maps[m], place, {"name", "actions"});
    std::vector<std::string> mapNames;
    for (const InputActionMap* other : mapList_) mapNames.push_back(other->name());
    std::string mapName = reader.Unique(mapNames, reader.Name(mapJson, place), place + "/name", "a map name",
                                        DefinitionReader::Field(mapJson, "name"));
    maps_.push_back(std::unique_ptr<InputActionMap>(new InputActionMap(*this, mapName)));
    InputActionMap* map = maps_.back().get();
    mapList_.push_back(map);

    const json& actions = reader.Array(mapJson, place, "actions", true);
    for (size_t a = 0; a < actions.size(); ++a) {
      std::string actionPlace = place + "/actions/" + std::to_string(a);
      const json& item = reader.Object(actions[a], actionPlace,
                                       {"name", "id", "type", "expectedControlType", "initialStateCheck", "bindings"});
      std::vector<std::string> actionNames;
      for (const InputAction* other : map->actionList_) actionNames.push_back(other->name());
      std::string name = reader.Unique(actionNames, reader.Name(item, actionPlace), actionPlace + "/name",
                                       "an action name", DefinitionReader::Field(item, "name"));
      std::string id = reader.Unique(ids, reader.String(item, actionPlace, "id"), actionPlace + "/id", "an id",
                                     DefinitionReader::Field(item, "id"));
      ids.push_back(id);

      const json* typeJson = DefinitionReader::Field(item, "type");
      std::optional<InputActionType> type;
      for (InputActionType candidate : {InputActionType::Value, InputActionType::Button, InputActionType::PassThrough})
        if (typeJson && typeJson->is_string() && typeJson->get<std::string>() == ToString(candidate)) type = candidate;
      if (!type) reader.Fail(actionPlace + "/type", "one of Value, Button, PassThrough", typeJson);

      std::string expected;
      if (const json* expectedJson = DefinitionReader::Field(item, "expectedControlType")) {
        if (!expectedJson->is_string() || expectedJson->get<std::string>() != "Button")
          reader.Fail(actionPlace + "/expectedControlType", "Button", expectedJson);
        expected = "Button";
      }
      bool initialStateCheck = reader.Bool(item, actionPlace, "initialStateCheck", false);

      std::vector<InputBinding> bindings;
      std::vector<InputControl> controls;
      const json& bindingsJson = reader.Array(item, actionPlace, "bindings", false);
      for (size_t b = 0; b < bindingsJson.size(); ++b) {
        std::string bindingPlace = actionPlace + "/bindings/" + std::to_string(b);
        auto [binding, control] = ReadBinding(reader, bindingsJson[b], bindingPlace, name, groups);
        bindings.push_back(std::move(binding));
        controls.push_back(control);
      }

      map->actions_.push_back(std::unique_ptr<InputAction>(new InputAction(
          *map, name, id, *type, expected, initialStateCheck, std::move(bindings), std::move(controls))));
      map->actionList_.push_back(map->actions_.back().get());
      actionList_.push_back(map->actionList_.back());
    }
  }
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
  for (InputActionMap* map : mapList_)
    if (map->name() == name) return map;
  if (throwIfNotFound) throw DataError(fileName_, "/maps", "expected a map \"" + std::string(name) + "\"");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  size_t slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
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

void InputActionAsset::Destroy() {
  if (destroyed_) return;
  Disable();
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
  std::erase_if(assets, [](const std::weak_ptr<InputActionAsset>& a) { return a.expired(); });
  assets.push_back(asset);
}

void InputSystem::Update() {
  assert(!updating && "InputSystem::Update must not run inside an action handler");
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
  for (const std::weak_ptr<InputActionAsset>& asset : assets) live.push_back(asset.lock());

  for (const InputChange& change : changes)
    for (const std::shared_ptr<InputActionAsset>& asset : live) asset->Apply(change);
  for (const std::shared_ptr<InputActionAsset>& asset : live) asset->CheckInitialStates();
}

}  // namespace eng
