/*
 * Plays dialogue trees line by line and gives trees and buttons operations to call by name.
 * ContinueDialogue picks a tree and starts runner_, whose handlers, set in Awake, bring each node
 * to UpdateUI and the finish to End. UpdateUI fills a speech box and starts the "Nextdialoge"
 * timer, which asks runner_ for the next node. The timer must be stopped before the dialogue is
 * moved on by other means, or it would advance a line too early. At load, CheckLoaded looks
 * through the additional trees for calls that lead nowhere.
 */
#include "game/dialogue/ui_manager.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/core/tags.h"
#include "game/missions/mission_manager.h"
#include "game/submarine/player_control.h"

namespace game {

SHEEP_RECORD(SpeakerPortrait, [](eng::TypeBuilder<SpeakerPortrait>& t) {
  t.Field("speaker", &SpeakerPortrait::speaker);
  t.Field("portrait", &SpeakerPortrait::portrait);
});

SHEEP_COMPONENT(UI_Manager, [](eng::TypeBuilder<UI_Manager>& t) {
  t.Field("container_NPC", &UI_Manager::container_NPC);
  t.Field("container_PLAYER", &UI_Manager::container_PLAYER);
  t.Field("textNPC", &UI_Manager::textNPC);
  t.Field("textPlayer", &UI_Manager::textPlayer);
  t.Field("faceNPC", &UI_Manager::faceNPC);
  t.Field("facePlayer", &UI_Manager::facePlayer);
  t.RuntimeField("Dialogues", &UI_Manager::Dialogues);
  t.Field("Additdialogues", &UI_Manager::Additdialogues);
  t.Field("mission", &UI_Manager::mission);
  t.Field("ActionButton", &UI_Manager::ActionButton);
  t.Field("Joystick", &UI_Manager::Joystick);
  t.Field("Inventary", &UI_Manager::Inventary);
  t.Field("Fire1Button", &UI_Manager::Fire1Button);
  t.Field("DashBoard", &UI_Manager::DashBoard);
  t.Field("hideInventory", &UI_Manager::hideInventory);
  t.Field("nameNPC", &UI_Manager::nameNPC);
  t.Field("portraitsNPC", &UI_Manager::portraitsNPC);
  // CheckDialogueCalls compares against this very name, so a rename has to be made there and in
  // the trees as well.
  t.Method("ContinueDialogue", &UI_Manager::ContinueDialogue);
  t.Method("NextDialogue", &UI_Manager::NextDialogue);
  t.Method("SetPlayerChoice", &UI_Manager::SetPlayerChoice);
  t.Method("ActivateFirstMission", &UI_Manager::ActivateFirstMission);
  t.Method("ActionButtonExecute", &UI_Manager::ActionButtonExecute);
  t.Method("ActivationJoystick", &UI_Manager::ActivationJoystick);
  t.Method("ActivateActionButton", &UI_Manager::ActivateActionButton);
  t.Method("ActivateFire1Button", &UI_Manager::ActivateFire1Button);
  t.Method("ActivateDashBoard", &UI_Manager::ActivateDashBoard);
  t.Method("HideInventary", &UI_Manager::HideInventary);
  t.Method("EndDialogue", &UI_Manager::EndDialogue);
  t.Check(&UI_Manager::CheckLoaded);
});

// The handlers must be in place before a dialogue begins, as they are what puts its lines on
// screen.
void UI_Manager::Awake() {
  HideBoxes();
  runner_.SetOwner(gameObject());
  runner_.AddNodeHandler([this](const eng::DialogueNodeData& data) { UpdateUI(data); });
  runner_.AddEndHandler([this](const eng::DialogueNodeData& data) { End(data); });
}

// Closes the dialogue along with the component, so that no speech box is left standing. End
// ignores the node it is given.
void UI_Manager::OnDisable() {
  if (container_NPC) End(runner_.Current());
}

void UI_Manager::ContinueDialogue(int actualNode) {
  // The old line's timer goes first; left running, it could cut short the first line of the new
  // dialogue.
  StopCoroutine("Nextdialoge");
  runner_.Stop();
  HideBoxes();
  if (actualNode < 0) {
    // Widened before the sign is turned, because the negative of INT_MIN does not fit an int. Node
    // -2 gives number 2, which is entry 1 of the list; 0 is not an additional dialogue but a node
    // of the mission's tree.
    const size_t number = static_cast<size_t>(-static_cast<long long>(actualNode));
    if (number > Additdialogues.size() || !Additdialogues[number - 1]) {
      eng::Log::Error("UI_Manager: no additional dialogue " + std::to_string(number) + " (there are " +
                      std::to_string(Additdialogues.size()) + "); nothing begins");
      return;
    }
    runner_.Begin(*Additdialogues[number - 1].Get());
    return;
  }
  MissionManager* manager = MissionManager::Instance;
  Mission* current = manager ? manager->CurrentMissionRecord() : nullptr;
  if (!current) {
    eng::Log::Error("UI_Manager: dialogue node " + std::to_string(actualNode) + " asked with no current mission");
    return;
  }
  const eng::DialogueTree* tree = current->currentDialoge.Get();
  if (!tree) {
    eng::Log::Error("UI_Manager: mission \"" + current->Name + "\" has no dialogue tree for node " +
                    std::to_string(actualNode));
    return;
  }
  // Checked before Begin, so that a wrong number does not set off the start node's actions.
  if (!tree->Has(actualNode)) {
    eng::Log::Error("UI_Manager: " + tree->assetPath() + " has no node " + std::to_string(actualNode) +
                    "; nothing begins");
    return;
  }
  runner_.Begin(*tree);
  // Entering the start node again would repeat its actions.
  if (actualNode != tree->start) runner_.JumpTo(actualNode);
}

void UI_Manager::NextDialogue() {
  // Otherwise the timer of the line being left would also advance the one that follows.
  StopCoroutine("Nextdialoge");
  if (runner_.Running()) runner_.Next();
}

void UI_Manager::SetPlayerChoice(int choice) { runner_.SetCommentIndex(choice); }

void UI_Manager::ActivateFirstMission(int) {
  // Nothing is published if no event could be created.
  if (auto e = eng::EventBus::CreateEvent(Events::OnMission_1))
    eng::EventBus::Trigger(e->SetString("target", Tags::MissionTerritory1));
}

// Only switches on; an unset or destroyed piece is passed over.
void UI_Manager::Show(const eng::Ref<eng::GameObject>& piece) {
  if (eng::GameObject* o = piece.Get()) o->SetActive(true);
}

// Does the same as ActivateActionButton; both names are registered, so data may use either.
void UI_Manager::ActionButtonExecute() { Show(ActionButton); }
void UI_Manager::ActivationJoystick() { Show(Joystick); }
void UI_Manager::ActivateActionButton() { Show(ActionButton); }
void UI_Manager::ActivateFire1Button() { Show(Fire1Button); }
void UI_Manager::ActivateDashBoard() { Show(DashBoard); }

void UI_Manager::HideInventary() {
  // Goes through the button, so that whatever is tied to its press happens as if the player had
  // tapped it.
  if (eng::Button* button = hideInventory.Get()) button->Press();
}

void UI_Manager::EndDialogue() {
  StopCoroutine("Nextdialoge");
  // The submarine is looked up at the first call and again if the reference has died; its body is
  // fetched along with it.
  if (!player) {
    if (eng::GameObject* sub = eng::CurrentScene().FindWithTag(Tags::Player)) {
      player = sub->GetComponent<PlayerControl>();
      RB_player = sub->GetComponent<eng::Rigidbody2D>();
    }
  }
  if (PlayerControl* sub = player.Get()) {
    sub->CanRotate = true;
    if (eng::Rigidbody2D* body = RB_player.Get()) {
      // The speed is cleared before physics resumes, so the submarine does not drift off with what
      // it had before the briefing.
      body->SetVelocity({0, 0});
      body->SetSimulated(true);
    }
  }
  // Published even when no submarine was found.
  if (auto e = eng::EventBus::CreateEvent(Events::OnDeactivateActiveOBJ))
    eng::EventBus::Trigger(e->SetBool("gameItems", false));
}

void UI_Manager::UpdateUI(const eng::DialogueNodeData& data) {
  HideBoxes();
  // The sign is tested before the cast, which would turn -1 into a huge number. With three
  // comments the indices 0 to 2 give a line; others show the box with empty text.
  const bool hasLine = data.commentIndex >= 0 && static_cast<size_t>(data.commentIndex) < data.comments.size();
  const std::string line = hasLine ? data.comments[data.commentIndex] : std::string();
  if (data.isPlayer) {
    Show(container_PLAYER);
    if (eng::Text* text = textPlayer.Get()) text->text = line;
  } else {
    Show(container_NPC);
    if (eng::Text* text = textNPC.Get()) text->text = line;
    if (eng::Text* name = nameNPC.Get()) name->text = data.speaker;
    if (eng::Image* face = faceNPC.Get())
      for (const SpeakerPortrait& p : portraitsNPC)
        if (p.speaker == data.speaker) face->sprite = p.portrait;
  }
  // Restarts the timer, so that this line gets its full second whatever was left of the previous
  // one.
  StopCoroutine("Nextdialoge");
  StartCoroutine("Nextdialoge", Nextdialoge());
}

// Serves both as the runner's end handler and as the clean-up for OnDisable.
void UI_Manager::End(const eng::DialogueNodeData&) {
  HideBoxes();
  runner_.Stop();
}

eng::Routine UI_Manager::Nextdialoge() {
  co_await eng::Wait(1);
  // The dialogue may have ended during the wait.
  if (runner_.Running()) runner_.Next();
}

void UI_Manager::HideBoxes() {
  if (eng::GameObject* box = container_NPC.Get()) box->SetActive(false);
  if (eng::GameObject* box = container_PLAYER.Get()) box->SetActive(false);
}

// The scopes add the list's name and the index to the place an error reports, while the message
// counts from 1 as ContinueDialogue does. No mission tree is passed, so numbers from 0 up are not
// checked here.
void UI_Manager::CheckLoaded(eng::ReadContext& ctx) {
  eng::ReadContext::Scope list(ctx, "Additdialogues");
  for (size_t i = 0; i < Additdialogues.size(); ++i) {
    eng::ReadContext::Scope entry(ctx, i);
    if (!Additdialogues[i]) ctx.Fail("a dialogue tree (additional dialogue " + std::to_string(i + 1) + ")");
    CheckDialogueCalls(*Additdialogues[i].Get(), nullptr, &Additdialogues, ctx);
  }
}

// The text returned says what was expected, for use in an error message. With two additional
// dialogues, -2 passes because 2 >= 2, while -3 yields "from -1 to -2".
std::string DialogueNumberProblem(int number, const eng::DialogueTree* missionTree,
                                  const std::vector<eng::AssetRef<eng::DialogueTree>>* additional) {
  if (number >= 0) {
    // Without a mission tree there is nothing to check against, so the number passes.
    if (!missionTree || missionTree->Has(number)) return "";
    return "a node of " + missionTree->assetPath() + "; it has no node " + std::to_string(number);
  }
  if (!additional || static_cast<long long>(additional->size()) >= -static_cast<long long>(number)) return "";
  // Has its own wording, as the general one would end in a range from -1 to -0.
  if (additional->empty()) return "a node number (0 or more): the dialogue manager has no additional dialogues";
  return "a node number (0 or more) or an additional dialogue from -1 to -" + std::to_string(additional->size());
}

// Goes through the actions of all nodes and tests those that call ContinueDialogue with a number.
void CheckDialogueCalls(const eng::DialogueTree& tree, const eng::DialogueTree* missionTree,
                        const std::vector<eng::AssetRef<eng::DialogueTree>>* additional, eng::ReadContext& named) {
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (size_t a = 0; a < tree.nodes[n].actions.size(); ++a) {
      const eng::DialogueAction& action = tree.nodes[n].actions[a];
      if (action.component != "UI_Manager" || action.method != "ContinueDialogue" || !action.argument.is_number())
        continue;
      // The call's own reading refuses what is no int; here only ints that lead nowhere.
      long double number = 0;
      if (!eng::detail::WholeNumberIn(action.argument, INT_MIN, INT_MAX, number)) continue;
      const std::string problem = DialogueNumberProblem(static_cast<int>(number), missionTree, additional);
      if (problem.empty()) continue;
      // A context of its own spells out the path within the tree's file, such as nodes, 4,
      // actions, 0, argument. The error it raises is caught and passed on through named, so the
      // report covers both the tree and the place that refers to it.
      eng::ReadContext inner(tree.assetPath());
      try {
        eng::ReadContext::Scope nodes(inner, "nodes"), node(inner, n), actions(inner, "actions"), call(inner, a),
            argument(inner, "argument");
        inner.Fail(problem, action.argument);
      } catch (const eng::DataError& e) {
        named.FailNamed("a dialogue tree whose calls lead somewhere", e);
      }
    }
}

}  // namespace game
