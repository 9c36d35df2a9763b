#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Takes the story out of the dive scene SCENE: the chapter's object, the boss's kill step
// and the dialogue's manager go, and the HUD is whole from the start, as the briefing
// leaves it. For dives that measure the submarine, not the story.
inline void LeaveOutTheStory(nlohmann::json& scene) {
  nlohmann::json& objects = scene["objects"];
  for (size_t i = objects.size(); i-- > 0;) {
    nlohmann::json& o = objects[i];
    const std::string id = o.value("id", "");
    if (id == "story") {
      objects.erase(i);
    } else if (id == "boss") {
      o.erase("components");
    } else if (id == "dialogue") {
      o["components"][0].erase("mission");
    } else if (id == "hud") {
      for (nlohmann::json& piece : o["children"]) piece.erase("active");
    }
  }
}
