#pragma once
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/record_ref.h"
#include "game/missions/mission_manager.h"

// A mission manager in SCENE whose story line is one chapter of one mission holding
// STEPS, its first step current. Tests move the story on by setting Current().
class StoryInScene {
 public:
  StoryInScene(eng::Scene& scene, std::vector<game::ActionObject> steps) {
    eng::GameObject* o = scene.CreateObject("Missions");
    manager = o->AddComponent<game::MissionManager>();
    game::Chapter chapter;
    chapter.actionMissions.emplace_back();
    chapter.actionMissions[0].actionOBJ = std::move(steps);
    manager->GameStoryLine.push_back(std::move(chapter));
  }
  game::ActionObject& Step(int i) { return manager->GameStoryLine[0].actionMissions[0].actionOBJ.at(i); }
  eng::RecordRef<game::ActionObject> Ref(int i) { return eng::RecordRef<game::ActionObject>(&Step(i)); }
  void Current(int i) { manager->GameStoryLine[0].actionMissions[0].currentActiveOBJ = i; }
  std::vector<bool> Done() {
    std::vector<bool> done;
    for (const game::ActionObject& s : manager->GameStoryLine[0].actionMissions[0].actionOBJ) done.push_back(s.Deactivate);
    return done;
  }

  game::MissionManager* manager = nullptr;
};
