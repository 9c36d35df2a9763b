#pragma once
#include <vector>

#include "engine/data/data_asset.h"
#include "game/missions/chapter.h"

namespace game {

// The story line as a data asset: chapters, missions and steps, always addressed in
// that order.
class MissionStatus : public eng::DataAsset {
 public:
  std::vector<Chapter> GameStoryLine;
};

}  // namespace game
