#pragma once

// Every tag the game's code compares objects with (designers set them in the data).
namespace game::Tags {
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* BossSheep = "BossSheep";
inline constexpr const char* Fence = "Fence";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Fuel = "Fuel";
inline constexpr const char* Chest = "Chest";
inline constexpr const char* Capsule = "Capsule";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* Torpedo = "Torpedo";
inline constexpr const char* ETorpedo = "ETorpedo";
inline constexpr const char* Missile = "Missile";
inline constexpr const char* Buoy = "Buoy";
// A blast that breaks a grating.
inline constexpr const char* Explossion = "Explossion";
// The dialogue manager's object.
inline constexpr const char* UI_Manager = "UI_Manager";
// The first mission's target.
inline constexpr const char* MissionTerritory1 = "MissionTerritory1";
// The grids of the inventory and the shop, and the reload indicator of the HUD.
inline constexpr const char* PlayerInventory = "PlayerInventory";
inline constexpr const char* FuelSlot = "FuelSlot";
inline constexpr const char* ArsenalSlot_1 = "ArsenalSlot_1";
inline constexpr const char* ShopSlot = "ShopSlot";
inline constexpr const char* indikatorRechanged = "indikatorRechanged";
}  // namespace game::Tags
