/*
 * Carries the window's mode and size from one run to the next through the stored settings.
 * ApplyStored reads them into the window options; HandleEvent passes size changes to Remember,
 * which writes them, and SetFullscreen writes the mode. The engine's window is looked up through a
 * helper that gives null for an offscreen device, so such a run works on the stored mode alone.
 */
#include "engine/render/window_settings.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/store/settings.h"

namespace eng {
namespace {

RenderDevice* Window() {
  RenderSystem* render = RenderSystem::Find();
  RenderDevice* device = render ? render->device() : nullptr;
  return device && !device->Offscreen() ? device : nullptr;
}

bool Usable(int size) { return size >= WindowSettings::kMinSize && size <= WindowSettings::kMaxSize; }

}  // namespace

void WindowSettings::ApplyStored(WindowOptions& options, bool sizeGiven) {
  if (!Settings::IsOpen()) return;
  const Settings& store = Settings::Get();
  if (store.GetInt(kFullscreenKey, 0) == 1) options.fullscreen = true;
  if (sizeGiven) return;
  const int width = store.GetInt(kWidthKey, 0), height = store.GetInt(kHeightKey, 0);
  // Both sides must be in range or neither is used; a missing key reads as 0 and fails here,
  // leaving the options as they were.
  if (!Usable(width) || !Usable(height)) return;
  options.width = width;
  options.height = height;
  // The display can be asked only once SDL's video runs; before that the stored size stands. Each
  // side is cut on its own: 2560 x 1440 on a usable 1920 x 1040 becomes 1920 x 1040.
  SDL_Rect usable;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    options.width = std::min(options.width, usable.w);
    options.height = std::min(options.height, usable.h);
  }
}

void WindowSettings::SetFullscreen(bool on) {
  if (RenderDevice* device = Window()) {
    // Leaving the window: keep the size it had.
    if (on && !device->Fullscreen()) Remember(*device);
    device->SetFullscreen(on);
  }
  // Stored even when no window runs, so that the choice holds for the next start.
  if (Settings::IsOpen()) Settings::Get().SetInt(kFullscreenKey, on ? 1 : 0);
}

bool WindowSettings::WindowOpen() { return Window() != nullptr; }

bool WindowSettings::Fullscreen() {
  if (RenderDevice* device = Window()) return device->Fullscreen();
  return Settings::IsOpen() && Settings::Get().GetInt(kFullscreenKey, 0) == 1;
}

void WindowSettings::HandleEvent(const SDL_Event& event, RenderDevice& device) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Remember(device);
}

void WindowSettings::Remember(RenderDevice& device) {
  SDL_Window* window = device.Window();
  if (!window || device.Fullscreen() || !Settings::IsOpen()) return;
  // A maximised window's size is the screen's, not one the player chose.
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (!Usable(width) || !Usable(height)) return;
  Settings& store = Settings::Get();
  // A missing key reads as 0, which is outside the usable range, so a first size is written.
  if (store.GetInt(kWidthKey, 0) != width) store.SetInt(kWidthKey, width);
  if (store.GetInt(kHeightKey, 0) != height) store.SetInt(kHeightKey, height);
}

}  // namespace eng
