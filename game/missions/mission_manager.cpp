/*
 * Moves the story forward in answer to events and shows its result panels. The current place is
 * looked up on each use through three nested indexes, chapter, mission and step, kept in and
 * around GameStoryLine. When a step is reported done, its dialogue node is read first, then the
 * chapter is updated, and the next step is activated at once or left to the event at the
 * dialogue's end. Awake claims Instance and subscribes; the handlers do nothing in any other
 * manager. CheckLoaded tests the indexes and dialogue numbers of the loaded data and names the
 * field at fault.
 */
#include "game/missions/mission_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/core/tags.h"
#include "game/creatures/motor_board.h"
#include "game/dialogue/plot_panels.h"
#include "game/missions/camera_mission_obj.h"
#include "game/missions/fence_grating.h"
#include "game/missions/mission_obj.h"
#include "game/submarine/player_control.h"

namespace game {

// Set by the first Awake and cleared only when that same manager is destroyed.
MissionManager* MissionManager::Instance = nullptr;

SHEEP_COMPONENT(MissionManager, [](eng::TypeBuilder<MissionManager>& t) {
  t.Field("CurrentChamber", &MissionManager::CurrentChamber);
  t.Field("GameStory", &MissionManager::GameStory);
  t.Field("GameStoryLine", &MissionManager::GameStoryLine);
  t.Field("GC", &MissionManager::GC);
  t.Field("gameChambEnd", &MissionManager::gameChambEnd);
  t.Field("gameMissFail", &MissionManager::gameMissFail);
  t.Field("gameMissTrue", &MissionManager::gameMissTrue);
  t.Field("DialogManager", &MissionManager::DialogManager);
  t.Check(&MissionManager::CheckLoaded);
});

// The value is not checked against the mission list: in a finished chapter of 3 missions it is 3,
// so callers must test the upper bound before indexing.
int MissionManager::CurrentMission() const {
  if (CurrentChamber < 0 || CurrentChamber >= static_cast<int>(GameStoryLine.size())) return -1;
  return GameStoryLine[CurrentChamber].CurrentMission;
}

// A bad chapter gives mission -1, and that test comes first, so GameStoryLine is not indexed with
// a bad CurrentChamber. The result can equal the number of steps when all are done.
int MissionManager::CurrentActiveOBJ() const {
  const int mission = CurrentMission();
  if (mission < 0 || mission >= static_cast<int>(GameStoryLine[CurrentChamber].actionMissions.size())) return -1;
  return GameStoryLine[CurrentChamber].actionMissions[mission].currentActiveOBJ;
}

ActionObject* MissionManager::CurrentStep() {
  return FindStep(GameStoryLine, CurrentChamber, CurrentMission(), CurrentActiveOBJ());
}

// The pointer leads into the vectors of GameStoryLine, so it must not be kept across a change of
// their size.
Mission* MissionManager::CurrentMissionRecord() {
  const int mission = CurrentMission();
  if (mission < 0 || mission >= static_cast<int>(GameStoryLine[CurrentChamber].actionMissions.size())) return nullptr;
  return &GameStoryLine[CurrentChamber].actionMissions[mission];
}

void MissionManager::Awake() {
  if (!Instance)
    Instance = this;
  else if (Instance != this)
    eng::Destroy(gameObject());
  // A surplus manager gets here too, because Destroy does not leave this method. It can still
  // receive events until OnDestroy, which is why each handler compares Instance with this.
  eng::EventBus::Subscribe(Events::OnMissionStart, this, &MissionManager::MissionStart, 100);
  eng::EventBus::Subscribe(Events::OnMissionComplete, this, &MissionManager::MissionComplete, 100);
  eng::EventBus::Subscribe(Events::OnMissionFailed, this, &MissionManager::MissionFailed, 100);
  eng::EventBus::Subscribe(Events::OnDeactivateActiveOBJ, this, &MissionManager::DeactivateActiveOBJ, 100);
  eng::EventBus::Subscribe(Events::OnShowMissionTarget, this, &MissionManager::ShowMissionTarget, 100);
  // The dialogue flow gets the mission's tree here, before Start has Brief ask for a node of it.
  if (UI_Manager* dialogue = DialogManager.Get())
    if (Mission* mission = CurrentMissionRecord()) dialogue->Dialogues = mission->currentDialoge;
}

void MissionManager::OnDestroy() {
  eng::EventBus::Unsubscribe(Events::OnMissionStart, this, &MissionManager::MissionStart);
  eng::EventBus::Unsubscribe(Events::OnMissionComplete, this, &MissionManager::MissionComplete);
  eng::EventBus::Unsubscribe(Events::OnMissionFailed, this, &MissionManager::MissionFailed);
  eng::EventBus::Unsubscribe(Events::OnDeactivateActiveOBJ, this, &MissionManager::DeactivateActiveOBJ);
  eng::EventBus::Unsubscribe(Events::OnShowMissionTarget, this, &MissionManager::ShowMissionTarget);
  // Only the owner clears Instance, so the end of a surplus manager leaves the first one in
  // charge.
  if (Instance == this) Instance = nullptr;
}

void MissionManager::Start() {
  // A second manager is on its way out: the story is the first one's to brief.
  if (Instance != this) return;
  Submarine();
  // Must precede Brief, which looks up the current mission afresh and so briefs the one that holds
  // after the update.
  UpdateChapter();
  Brief();
}

PlayerControl* MissionManager::Submarine() {
  // Also later: the dive set-up may make the submarine after this manager has started.
  if (!player)
    if (eng::GameObject* sub = eng::CurrentScene().FindWithTag(Tags::Player)) player = sub->GetComponent<PlayerControl>();
  // Null when no tagged object carries a PlayerControl; callers have to allow for that.
  return player.Get();
}

void MissionManager::UpdateChapter() {
  if (CurrentChamber >= 0 && CurrentChamber < static_cast<int>(GameStoryLine.size()))
    GameStoryLine[CurrentChamber].UpdateStatus();
}

void MissionManager::Brief() {
  UI_Manager* dialogue = DialogManager.Get();
  Mission* mission = CurrentMissionRecord();
  // A finished chapter has no mission record, so nothing is briefed then.
  if (dialogue && mission) dialogue->ContinueDialogue(mission->StartNodeDialog);
}

void MissionManager::MissionStart(eng::GameEvent&) {
  if (Instance == this) Brief();
}

void MissionManager::MissionFailed(eng::GameEvent& event) {
  if (Instance != this) return;
  // The title needs a named local because ShowPanel takes its address, with null meaning "no
  // title".
  const std::string title = event.GetString("MissionName");
  ShowPanel(gameMissFail.Get(), &title, event.GetString("Reason"));
}

void MissionManager::MissionComplete(eng::GameEvent&) {
  if (Instance != this) return;
  // The chapter's update publishes while CurrentMission is still the mission just done.
  Mission* mission = CurrentMissionRecord();
  ShowPanel(gameMissTrue.Get(), nullptr, "Вы завершили миссию: " + (mission ? mission->Name : std::string()));
}

void MissionManager::ShowMissionTarget(eng::GameEvent&) {
  if (Instance != this) return;
  ActionObject* step = CurrentStep();
  eng::Transform* looktarget = step ? step->Looktarget.Get() : nullptr;
  // Works from the step's Looktarget, not its WorkPiece, and gives up unless that transform's
  // object carries a MissionOBJ.
  MissionOBJ* target = looktarget ? looktarget->GetComponent<MissionOBJ>() : nullptr;
  if (!target) return;
  target->ActivateOBJ();
  PointAt(*target->gameObject());
}

void MissionManager::DeactivateActiveOBJ(eng::GameEvent& event) {
  if (Instance != this) return;
  const bool gameItems = event.GetBool("gameItems");
  const ActionObject* done = CurrentStep();
  // Read before UpdateChapter, after which CurrentStep may already be a different step. With no
  // current step the node counts as -1, meaning no dialogue.
  const int node = done ? done->StartNodeDialog : -1;
  if (gameItems && node != -1) {
    if (UI_Manager* dialogue = DialogManager.Get()) dialogue->ContinueDialogue(node);
  }
  UpdateChapter();
  // A finished chapter stops here with its closing panel, even if a dialogue was continued just
  // above, so no further step is activated.
  if (CurrentChamber >= 0 && CurrentChamber < static_cast<int>(GameStoryLine.size()) &&
      GameStoryLine[CurrentChamber].Completed) {
    ShowPanel(gameChambEnd.Get(), nullptr, "Вы завершили эту главу");
    return;
  }
  // With a node the dialogue goes on; its end publishes "gameItems" false, which
  // activates the step that is current then.
  if (node == -1 || !gameItems) ActivateActivOBJ(CurrentActiveOBJ());
}

void MissionManager::ActivateActivOBJ(int sNum) {
  UpdateChapter();
  ActionObject* step = FindStep(GameStoryLine, CurrentChamber, CurrentMission(), sNum);
  if (!step) return;
  // A LookAT step is served entirely by the CameraMissionOBJ on its virtual camera. The step is
  // assigned before ActivateOBJ so that the look starts with the right record; cells and work
  // piece are not touched.
  if (step->WhatToDo == TypeOfAction::LookAT) {
    eng::VirtualCamera* camera = step->VCamera.Get();
    CameraMissionOBJ* look = camera ? camera->GetComponent<CameraMissionOBJ>() : nullptr;
    if (!look) return;
    look->missionOBJ = eng::RecordRef<ActionObject>(step);
    look->ActivateOBJ(Submarine());
    return;
  }
  if (step->FromGenerator) Unlock(step->_choiceCell_id);
  // A step can also reveal another step's object ahead of time: with preViOBJ 3, the cell of step
  // 3 of the same mission is unlocked now, whether or not this step unlocks one of its own.
  if (step->PreViewObjects)
    if (const ActionObject* shown = FindStep(GameStoryLine, CurrentChamber, CurrentMission(), step->preViOBJ))
      Unlock(shown->_choiceCell_id);
  eng::GameObject* piece = step->WorkPiece.Get();
  if (!piece) return;
  // These component tests are independent, not alternatives. A MissionOBJ is woken, a FenceGrating
  // only gets the arrow, and a MotorBoard is set going through its start flag.
  if (auto* target = piece->GetComponent<MissionOBJ>()) {
    target->ActivateOBJ();
    PointAt(*piece);
  }
  if (piece->GetComponent<FenceGrating>()) PointAt(*piece);
  if (auto* boat = piece->GetComponent<MotorBoard>()) {
    boat->start = true;
    PointAt(*piece);
  }
}

void MissionManager::Unlock(int cell) {
  GameCell* table = GC.Get();
  if (!table || cell < 0 || cell >= static_cast<int>(table->gameCell.size())) return;
  // Changes the shared cell table itself, and nothing in this class sets the flag back. A cell
  // number outside the table is ignored.
  table->gameCell[cell].CanShowStoryObject = true;
}

void MissionManager::PointAt(eng::GameObject& target) {
  // MissionOBJ clears this target again when the submarine reaches a GetThere object.
  if (PlayerControl* sub = Submarine()) sub->missionTarget = target.transform();
}

void MissionManager::ShowPanel(eng::GameObject* panel, const std::string* title, const std::string& description) {
  if (!panel) return;
  // The panel is shown even if it has no PlotPanels to fill. A null title leaves the title label's
  // present text alone.
  panel->SetActive(true);
  PlotPanels* texts = panel->GetComponent<PlotPanels>();
  if (!texts) return;
  if (eng::Text* label = texts->TitleName.Get(); label && title) label->text = *title;
  if (eng::Text* label = texts->Description.Get()) label->text = description;
}

namespace {

// Fails at FIELD when VALUE is not from LOW to HIGH, naming what the index designates.
void CheckIndex(eng::ReadContext& ctx, const char* field, int value, int low, int high, const std::string& what) {
  if (value >= low && value <= high) return;
  eng::ReadContext::Scope s(ctx, field);
  // An empty list gives a range such as 0 to -1, which would read as nonsense in the message. Fail
  // is relied on not to return: the next line would report again, and CheckLoaded goes on to index
  // with values checked here.
  if (high < low) ctx.Fail(what + "; there is none", eng::Json(value));
  ctx.Fail(what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")", eng::Json(value));
}

}  // namespace

// The nested Scope objects build the place of an error, such as GameStoryLine, 0, actionMissions,
// 2, and each drops its part when its block ends. A check on a field must therefore stand before
// the scope of a sibling list is opened.
void MissionManager::CheckLoaded(eng::ReadContext& ctx) {
  const int chapters = static_cast<int>(GameStoryLine.size());
  CheckIndex(ctx, "CurrentChamber", CurrentChamber, 0, chapters - 1, "the index of a chapter of GameStoryLine");
  const GameCell* table = GC.Get();
  // Without a table the count is 0, so a FromGenerator step fails whatever its cell number.
  const int cells = table ? static_cast<int>(table->gameCell.size()) : 0;
  const std::string cellWhat = table ? "the index of a cell of " + GC.path : "a cell, but GC names no cell table";
  const UI_Manager* dialogue = DialogManager.Get();
  const auto* additional = dialogue ? &dialogue->Additdialogues : nullptr;
  eng::ReadContext::Scope line(ctx, "GameStoryLine");
  for (int c = 0; c < chapters; ++c) {
    eng::ReadContext::Scope chapter(ctx, c);
    const auto& missions = GameStoryLine[c].actionMissions;
    // The upper limit is the size itself, not size minus 1: with 3 missions, 0 to 3 pass and 3
    // means all done. The step index below follows the same rule.
    CheckIndex(ctx, "CurrentMission", GameStoryLine[c].CurrentMission, 0, static_cast<int>(missions.size()),
               "the index of a mission of the chapter, or their number when all are done");
    eng::ReadContext::Scope missionList(ctx, "actionMissions");
    for (size_t m = 0; m < missions.size(); ++m) {
      eng::ReadContext::Scope missionPlace(ctx, m);
      const Mission& mission = missions[m];
      const int steps = static_cast<int>(mission.actionOBJ.size());
      CheckIndex(ctx, "currentActiveOBJ", mission.currentActiveOBJ, 0, steps,
                 "the index of a step of the mission, or their number when all are done");
      const eng::DialogueTree* tree = mission.currentDialoge.Get();
      // An empty string means the number is valid. Unlike a step's node, a mission's gets no
      // exemption for -1 here.
      if (std::string problem = DialogueNumberProblem(mission.StartNodeDialog, tree, additional); !problem.empty()) {
        eng::ReadContext::Scope s(ctx, "StartNodeDialog");
        ctx.Fail(problem, eng::Json(mission.StartNodeDialog));
      }
      if (tree) {
        eng::ReadContext::Scope s(ctx, "currentDialoge");
        CheckDialogueCalls(*tree, tree, additional, ctx);
      }
      eng::ReadContext::Scope stepList(ctx, "actionOBJ");
      for (int s = 0; s < steps; ++s) {
        eng::ReadContext::Scope stepPlace(ctx, s);
        const ActionObject& step = mission.actionOBJ[s];
        if (step.FromGenerator) CheckIndex(ctx, "_choiceCell_id", step._choiceCell_id, 0, cells - 1, cellWhat);
        if (step.PreViewObjects) {
          CheckIndex(ctx, "preViOBJ", step.preViOBJ, 0, steps - 1, "the index of a step of the mission");
          // Safe to index only because preViOBJ was checked on the line before. The shown step's
          // cell is tested even if that step is not FromGenerator itself, since activation unlocks
          // it regardless; the error is placed at preViOBJ, where the link is made.
          const int shown = mission.actionOBJ[step.preViOBJ]._choiceCell_id;
          if (shown < 0 || shown >= cells) {
            eng::ReadContext::Scope p(ctx, "preViOBJ");
            ctx.Fail("a step whose _choiceCell_id is " + cellWhat + "; step " + std::to_string(step.preViOBJ) +
                         " has " + std::to_string(shown),
                     eng::Json(step.preViOBJ));
          }
        }
        // Skips the rest of the loop body, so a new check that must cover steps without dialogue
        // belongs above this line.
        if (step.StartNodeDialog == -1) continue;
        if (std::string problem = DialogueNumberProblem(step.StartNodeDialog, tree, additional); !problem.empty()) {
          eng::ReadContext::Scope p(ctx, "StartNodeDialog");
          ctx.Fail("-1 (none) or " + problem, eng::Json(step.StartNodeDialog));
        }
      }
    }
  }
}

}  // namespace game
