/*
 * Moves a dialogue from node to node until it meets a line, which waits, or runs out of links.
 * Begin, JumpTo and Next all lead to Enter, which runs action nodes through Call and hands lines
 * and the end to Report. Both Call and Report can run foreign code that re-enters the runner, so
 * Enter and Report compare moves_ before and after to learn whether their walk is still the
 * current one.
 */
#include "engine/dialogue/dialogue_runner.h"

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/persistent_call.h"
#include "engine/data/type_registry.h"

namespace eng {

int DialogueRunner::AddNodeHandler(Handler handler) {
  handlers_.push_back({nextHandlerId_, false, std::move(handler)});
  return nextHandlerId_++;
}

int DialogueRunner::AddEndHandler(Handler handler) {
  handlers_.push_back({nextHandlerId_, true, std::move(handler)});
  return nextHandlerId_++;
}

void DialogueRunner::RemoveHandler(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void DialogueRunner::SetOwner(GameObject* owner) { owner_ = owner; }

void DialogueRunner::Begin(const DialogueTree& tree) {
  Stop();
  // Only the address is kept, so the tree must outlive the dialogue.
  tree_ = &tree;
  current_ = {};
  Enter(tree.start);
}

bool DialogueRunner::JumpTo(int number) {
  SHEEP_CHECK_OR_RETURN(tree_, "dialogue jump to node " + std::to_string(number) + " with no dialogue running", false);
  SHEEP_CHECK_OR_RETURN(tree_->Has(number),
                        tree_->assetPath() + " has no node " + std::to_string(number) + " to jump to", false);
  Enter(number);
  return true;
}

void DialogueRunner::Next() {
  if (!tree_) return;
  const DialogueNode* node = tree_->Find(current_.node);
  // With links [4, 7] and comment 1 chosen this enters node 7. Where there is no link, -1 matches
  // no node and Enter ends the dialogue.
  Enter(node ? node->next.For(current_.commentIndex) : -1);
}

void DialogueRunner::Stop() {
  tree_ = nullptr;
  ++moves_;
}

void DialogueRunner::SetCommentIndex(int index) {
  SHEEP_CHECK_OR_RETURN(tree_ && index >= 0 && static_cast<size_t>(index) < current_.comments.size(),
                        "dialogue comment " + std::to_string(index) + " chosen where node " +
                            std::to_string(current_.node) + " has " + std::to_string(current_.comments.size()));
  current_.commentIndex = index;
}

void DialogueRunner::Enter(int number) {
  // Loading checked every link and ruled out rings of action nodes, so this ends.
  for (;;) {
    unsigned move = ++moves_;
    const DialogueNode* node = tree_ ? tree_->Find(number) : nullptr;
    if (!node) {
      // Cleared before the report, so that an end handler finds Running() false and can begin
      // another tree.
      tree_ = nullptr;
      Report(true);
      return;
    }
    if (!node->IsAction()) {
      current_ = {node->id, node->player, node->speaker, node->comments, 0};
      Report(false);
      return;
    }
    for (const DialogueAction& action : node->actions) {
      Call(action);
      // The call began, jumped or stopped a dialogue; that newer move has already done its own
      // reporting, so the remaining actions of this node are dropped.
      if (moves_ != move) return;
    }
    // An action node has at most one link, so index 0 stands for it.
    number = node->next.For(0);
  }
}

void DialogueRunner::Call(const DialogueAction& action) {
  const TypeInfo* type = TypeRegistry::Find(action.component);
  const MethodInfo* method = type ? type->FindMethod(action.method) : nullptr;
  if (!method) return;
  // The active check belongs to the scene search alone; it is not made for the owner.
  Component* target = owner_ ? FindComponent(*owner_.Get(), type) : nullptr;
  if (!target && Engine::Exists()) {
    for (GameObject* o : CurrentScene().AllObjects()) {
      if (!o->activeInHierarchy()) continue;
      if ((target = FindComponent(*o, type))) break;
    }
  }
  SHEEP_CHECK_OR_RETURN(
      target, "dialogue action " + action.component + "." + action.method + " skipped: no active object has one");
  try {
    method->call(type->componentOwner(target),
                 method->takesArgument && !action.argument.IsNull() ? &action.argument.Get() : nullptr);
  } catch (const DataError& e) {
    Log::Error("dialogue action " + action.component + "." + action.method + " skipped: " + e.what());
  }
}

void DialogueRunner::Report(bool end) {
  // A handler may add or remove handlers.
  std::vector<Entry> pending = handlers_;
  unsigned move = moves_;
  for (const Entry& e : pending) {
    if (e.end != end) continue;
    e.handler(current_);
    // The later handlers have already been told of any newer node from inside the call that moved
    // on; telling them of the old one now would put the two in the wrong order.
    if (!end && moves_ != move) return;
  }
}

}  // namespace eng
