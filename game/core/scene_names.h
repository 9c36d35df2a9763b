#pragma once

// Every scene the game loads.
namespace game::Scenes {
inline constexpr const char* Menu = "Menu";
inline constexpr const char* SampleScene = "SampleScene";
inline constexpr const char* Base = "Base";
inline constexpr const char* Shop = "Shop";
inline constexpr const char* DieScene = "Die_Scene";
inline constexpr const char* Advertisement = "Advertisement";
// The scene a plain launch opens.
inline constexpr const char* First = "Menu";
}  // namespace game::Scenes
