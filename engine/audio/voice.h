#pragma once
#include <cstdint>

namespace eng {

// One sound started by AudioDevice::Play. Ids are unique for the whole process, so a
// voice kept across a device change simply reads as finished. The empty voice (id 0)
// is what Play returns when nothing could be started.
struct Voice {
  std::uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  bool operator==(const Voice&) const = default;
};

}  // namespace eng
