#pragma once
#include <string>

namespace eng {

// A new random version-4 GUID as 32 lowercase hexadecimal digits without hyphens.
// Drawn from the process's random source (engine/core/random.h), so a seeded run repeats its ids.
std::string NewGuid();

}  // namespace eng
