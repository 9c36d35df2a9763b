#pragma once
#include <cstdlib>

// Whether a real window can open: the window tests fail loudly without one.
inline bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
