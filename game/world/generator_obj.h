#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/data/record.h"
#include "engine/data/template_library.h"
#include "game/missions/type_of_action.h"

namespace game {

// One object of a table cell: the template to copy, where, and how often.
struct GeneratorOBJ : eng::Record {
  static constexpr bool kIsRecord = true;

  std::string name;  // the template's name and the object's index in its cell
  eng::TemplateRef Monster;
  eng::Vec2 position;
  bool Regenerateble = false;  // created at every population, without limit
  bool StoryObject = false;    // created at most once while the table is loaded; never removed by the area
  int CountRegenerate = 0;     // run time only: how many times it has been created
  int MaxRegenerate = 1;
  // The story step whose work piece this object is: chapter, mission, step; -1: none.
  int Chamber = -1;
  int Mission = -1;
  int ActiveOBJ = -1;
  TypeOfAction WhatToDo = TypeOfAction::GetThere;

  GeneratorOBJ() = default;
  explicit GeneratorOBJ(const eng::TemplateRef& monster, eng::Vec2 at = {}) : Monster(monster), position(at) {}

  // Whether the three story indices are all set.
  bool Linked() const { return Chamber != -1 && Mission != -1 && ActiveOBJ != -1; }
};

}  // namespace game
