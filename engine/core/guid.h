#pragma once
#include <string>

namespace eng {

// A new random version-4 GUID as 32 lowercase hexadecimal digits without hyphens.
// Main thread only; the generator is seeded once per process from the system.
std::string NewGuid();

}  // namespace eng
