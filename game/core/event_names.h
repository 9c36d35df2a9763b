/*
 * Gives the event names as constants, so that code using them shares one spelling and a mistyped
 * identifier fails to compile instead of naming an event that does not exist.
 */
#pragma once

// The names of the game's events, as declared in assets/data/events.json.
namespace game::Events {
// Each constant's text equals its identifier. The compiler cannot compare the text with
// events.json, so a renamed event has to change in both places.
inline constexpr const char* OnGameStart = "OnGameStart";
inline constexpr const char* OnMission_1 = "OnMission_1";
inline constexpr const char* OnMissionStart = "OnMissionStart";
inline constexpr const char* OnMissionComplete = "OnMissionComplete";
inline constexpr const char* OnMissionFailed = "OnMissionFailed";
inline constexpr const char* OnDeactivateActiveOBJ = "OnDeactivateActiveOBJ";
inline constexpr const char* OnShowMissionTarget = "OnShowMissionTarget";
inline constexpr const char* OnImportantNotification = "OnImportantNotification";
inline constexpr const char* OnEnterBase = "OnEnterBase";
inline constexpr const char* OnShowWorkMenuBase = "OnShowWorkMenuBase";
inline constexpr const char* MoveProbeArea = "MoveProbeArea";
inline constexpr const char* OnPlayerDeath = "OnPlayerDeath";
}  // namespace game::Events
