#include "engine/render/render_system.h"
#include "engine/core/check.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/hud/screen.h"
#include "engine/render/camera.h"
#include "engine/render/camera_view.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"

namespace eng {
namespace {

RenderSystem* current = nullptr;

// How many renderers ahead DrawWorld asks the memory for a renderer; its transform,
// whose address the renderer holds, is asked for when it is half as far.
constexpr size_t kAhead = 8;

void PrefetchRenderer(const Renderer* r) {
  if (!r) return;
  const char* p = reinterpret_cast<const char*>(r);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
}

void PrefetchTransform(const Renderer* r) {
  if (!r) return;
  const char* t = reinterpret_cast<const char*>(r->transform());
  __builtin_prefetch(t);
  __builtin_prefetch(t + 64);
  __builtin_prefetch(t + 128);
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  Ref<T> ref(item);
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  Ref<T> ref(item);
  list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const Ref<T>& r : list)
    if (T* t = r.Get()) out.push_back(t);
  return out;
}

}  // namespace

RenderSystem* RenderSystem::Find() { return current; }

RenderSystem& RenderSystem::Get() {
  SHEEP_CHECK(current, "no engine runs, so there is no render system");
  return *current;
}

RenderSystem::RenderSystem() {
  SHEEP_CHECK(!current, "one render system at a time");
  current = this;
}

RenderSystem::~RenderSystem() {
  if (current == this) current = nullptr;
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
  device_ = std::move(device);
  framePresented_ = false;
  prepare_ = true;
}

std::unique_ptr<RenderDevice> RenderSystem::ReleaseDevice() {
  framePresented_ = false;
  return std::move(device_);
}

SizeI RenderSystem::ScreenSize() const {
  if (device_) {
    SizeI s = device_->OutputSize();
    if (s.width > 0 && s.height > 0) return s;
  }
  return {Screen::width(), Screen::height()};
}

void RenderSystem::SetHeadlessScreenSize(SizeI size) { Screen::SetSize(size.width, size.height); }

int RenderSystem::AddOverlay(int order, std::function<void(RenderDevice&)> draw, bool prepares) {
  int id = nextOverlayId_++;
  Overlay o{id, order, std::move(draw), prepares};
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int ord, const Overlay& e) { return ord < e.order; });
  overlays_.insert(at, std::move(o));
  return id;
}

void RenderSystem::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                  overlays_.end());
}

void RenderSystem::AddRenderer(Renderer* r) {
  if (r->slot_ >= 0) return;
  r->slot_ = static_cast<int>(renderers_.size());
  renderers_.emplace_back(r);
}

void RenderSystem::RemoveRenderer(Renderer* r) {
  if (r->slot_ < 0) return;
  renderers_[static_cast<size_t>(r->slot_)] = nullptr;
  r->slot_ = -1;
  ++holes_;
  // Compact once the list is mostly holes, renumbering the places kept.
  if (holes_ > 64 && holes_ * 2 > renderers_.size()) {
    std::vector<Ref<Renderer>> kept;
    kept.reserve(renderers_.size() - holes_);
    for (const Ref<Renderer>& ref : renderers_)
      if (Renderer* live = ref.Get()) {
        live->slot_ = static_cast<int>(kept.size());
        kept.push_back(ref);
      }
    renderers_.swap(kept);
    holes_ = 0;
  }
}

void RenderSystem::AddCamera(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::RemoveCamera(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::AddVirtualCamera(VirtualCamera* v) { AddOnce(virtualCameras_, v); }
void RenderSystem::RemoveVirtualCamera(VirtualCamera* v) { RemoveFrom(virtualCameras_, v); }
std::vector<Camera*> RenderSystem::Cameras() const { return Live(cameras_); }
std::vector<VirtualCamera*> RenderSystem::VirtualCameras() const { return Live(virtualCameras_); }

void RenderSystem::DrawWorld(const Camera& camera) {
  CameraView view = camera.View(device_->OutputSize());
  // Each renderer goes back to its place in the last frame's order, the new ones after
  // them: most frames, the sort then carries only the few whose keys changed.
  const size_t before = items_.size();
  items_.assign(before, DrawItem{});
  // Renderers lie all over the heap, and most frames walk a thousand or more of them
  // (most off the screen): asking for the ones a few steps ahead while this one is
  // read hides much of the wait for memory.
  for (size_t i = 0, n = renderers_.size(); i < n; ++i) {
    if (i + kAhead < n) PrefetchRenderer(renderers_[i + kAhead].Get());
    if (i + kAhead / 2 < n) PrefetchTransform(renderers_[i + kAhead / 2].Get());
    Renderer* r = renderers_[i].Get();
    if (!r) continue;
    DrawItem item{r->sortingOrder, r->SortDepth(), r->batchKey_, r->serial(), r};
    size_t rank = static_cast<size_t>(r->drawRank_);
    if (r->drawRank_ >= 0 && rank < before && !items_[rank].renderer)
      items_[rank] = item;
    else
      items_.push_back(item);
  }
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const DrawItem& i) { return !i.renderer; }),
               items_.end());
  auto drawnBefore = [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.batch != b.batch) return a.batch < b.batch;
    return a.serial < b.serial;
  };
  // An insertion pass over the almost sorted list; past a few moves per item (a new
  // scene) a full sort is cheaper. The keys order every pair, so both give one order.
  size_t moves = 0;
  const size_t budget = 8 * items_.size() + 64;
  for (size_t i = 1; i < items_.size() && moves <= budget; ++i) {
    DrawItem item = items_[i];
    size_t j = i;
    for (; j > 0 && drawnBefore(item, items_[j - 1]); --j) items_[j] = items_[j - 1];
    items_[j] = item;
    moves += i - j;
  }
  if (moves > budget) std::sort(items_.begin(), items_.end(), drawnBefore);
  for (size_t i = 0; i < items_.size(); ++i) items_[i].renderer->drawRank_ = static_cast<int>(i);
  for (size_t i = 0, n = items_.size(); i < n; ++i) {
    if (i + kAhead < n) PrefetchRenderer(items_[i + kAhead].renderer);
    if (i + kAhead / 2 < n) PrefetchTransform(items_[i + kAhead / 2].renderer);
    items_[i].renderer->Draw(*device_, view);
  }
}

void RenderSystem::DrawFrame() {
  if (!device_) return;
  if (prepare_) {
    // A frame drawn only to learn which images the scene shows, and at what sizes.
    prepare_ = false;
    device_->Textures().BeginPreparing();
    DrawEverything(true);
    device_->Textures().FinishPreparing();
  }
  DrawEverything(false);
}

void RenderSystem::DrawEverything(bool preparing) {
  Camera* camera = Camera::main();
  device_->Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  if (camera) DrawWorld(*camera);
  // The ids first: an overlay may add or remove overlays. The list is taken from the
  // member, so that a frame allocates nothing and a frame drawn from an overlay gets
  // a list of its own.
  std::vector<int> ids = std::move(overlayIds_);
  ids.clear();
  for (const Overlay& o : overlays_)
    if (o.prepares || !preparing) ids.push_back(o.id);
  for (int id : ids) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; });
    if (it == overlays_.end()) continue;
    // A copy: the overlay may remove itself while it draws.
    std::function<void(RenderDevice&)> draw = it->draw;
    draw(*device_);
  }
  overlayIds_ = std::move(ids);
}

void RenderSystem::Render() {
  if (!device_ || (drawOnDemand_ && pendingShot_.empty())) return;
  // A picture shows everything, images still being made included.
  if (!pendingShot_.empty()) prepare_ = true;
  DrawFrame();
  if (!pendingShot_.empty()) {
    std::filesystem::path file;
    file.swap(pendingShot_);
    device_->SaveScreenshot(file);
  }
  device_->Present();
  framePresented_ = true;
}

bool RenderSystem::Screenshot(const std::filesystem::path& file) {
  if (!device_) {
    Log::Error("Cannot save the screenshot " + file.string() + ": nothing is rendered (no render device)");
    return false;
  }
  bool redraw = drawOnDemand_ || !framePresented_ || !device_->Offscreen();
  if (redraw) {
    prepare_ = true;
    DrawFrame();
  }
  bool saved = device_->SaveScreenshot(file);
  if (redraw) {
    device_->Present();
    framePresented_ = true;
  }
  return saved;
}

namespace {
const bool registered = EngineSystems::Register("render", 100, [] { return std::make_unique<RenderSystem>(); });
}  // namespace

}  // namespace eng
