#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/dialogue/dialogue_runner.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/hud/button.h"
#include "engine/hud/image.h"
#include "engine/hud/picture.h"
#include "engine/hud/text.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

class MissionManager;
class PlayerControl;

// The portrait the NPC box shows while SPEAKER talks.
struct SpeakerPortrait {
  static constexpr bool kIsRecord = true;
  std::string speaker;
  eng::Picture portrait;
};

// The dialogue flow of the dive: plays the current mission's tree (from a node) or an
// additional tree, one line at a time in the NPC's or the player's speech box; a line
// stays 1 s ("Nextdialoge") unless a tap moves on at once. The trees' action nodes and
// the HUD's buttons call its public operations to switch the HUD on piece by piece, to
// start the first mission and to free the submarine after a briefing.
class UI_Manager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> container_NPC;
  eng::Ref<eng::GameObject> container_PLAYER;
  eng::Ref<eng::Text> textNPC;
  eng::Ref<eng::Text> textPlayer;
  eng::Ref<eng::Image> faceNPC;
  eng::Ref<eng::Image> facePlayer;
  eng::AssetRef<eng::DialogueTree> Dialogues;  // the current mission's, set by the mission manager
  std::vector<eng::AssetRef<eng::DialogueTree>> Additdialogues;  // numbered from 1: ContinueDialogue(-n)
  eng::Ref<MissionManager> mission;
  eng::Ref<eng::GameObject> ActionButton;
  eng::Ref<eng::GameObject> Joystick;
  eng::Ref<eng::GameObject> Inventary;
  eng::Ref<eng::GameObject> Fire1Button;
  eng::Ref<eng::GameObject> DashBoard;
  eng::Ref<eng::Button> hideInventory;
  // The speaker's name above an NPC line, and the portrait of each speaker that has
  // one of its own (the others keep faceNPC's authored picture).
  eng::Ref<eng::Text> nameNPC;
  std::vector<SpeakerPortrait> portraitsNPC;

  // Starts a dialogue: ACTUALNODE below 0 begins additional tree number -ACTUALNODE at
  // its start; otherwise the current mission's tree is begun and jumped to node
  // ACTUALNODE. Without a current mission, its tree or that additional tree it logs an
  // error and only ends what was running.
  void ContinueDialogue(int actualNode);
  // Cancels the pending auto-advance and shows the next line at once.
  void NextDialogue();
  // Chooses the player's answer CHOICE of the line shown; the advance follows it.
  void SetPlayerChoice(int choice);
  // "OnMission_1" with "target" = "MissionTerritory1"; the argument is not read.
  void ActivateFirstMission(int choice);
  void ActionButtonExecute();
  void ActivationJoystick();
  void ActivateActionButton();
  void ActivateFire1Button();
  void ActivateDashBoard();
  // Presses hideInventory.
  void HideInventary();
  // Gives the submarine its steering and physics back after a briefing and publishes
  // "OnDeactivateActiveOBJ" with "gameItems" false, so the open step is activated.
  void EndDialogue();

  void UpdateUI(const eng::DialogueNodeData& data);
  void End(const eng::DialogueNodeData& data);

  void Awake() override;
  void OnDisable() override;
  void CheckLoaded(eng::ReadContext& ctx);

 private:
  eng::Routine Nextdialoge();
  void HideBoxes();
  static void Show(const eng::Ref<eng::GameObject>& piece);

  eng::Ref<PlayerControl> player;
  eng::Ref<eng::Rigidbody2D> RB_player;
  eng::DialogueRunner runner_;
};

// What ContinueDialogue(NUMBER) lacks to lead somewhere, or "" when it does: from 0 up a
// node of MISSIONTREE (not checked without one), below 0 an entry of ADDITIONAL (not
// checked when null).
std::string DialogueNumberProblem(int number, const eng::DialogueTree* missionTree,
                                  const std::vector<eng::AssetRef<eng::DialogueTree>>* additional);

// Fails through NAMED (the place that names TREE) when an action node of TREE calls
// UI_Manager.ContinueDialogue with a number that leads nowhere (DialogueNumberProblem).
void CheckDialogueCalls(const eng::DialogueTree& tree, const eng::DialogueTree* missionTree,
                        const std::vector<eng::AssetRef<eng::DialogueTree>>* additional, eng::ReadContext& named);

}  // namespace game
