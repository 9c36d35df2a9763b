#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/dialogue/dialogue_tree.h"

namespace eng {

class GameObject;

// What the runtime tells about the node being shown.
struct DialogueNodeData {
  int node = -1;
  bool isPlayer = false;
  std::string speaker;
  std::vector<std::string> comments;
  int commentIndex = 0;
};

// Walks one dialogue tree at a time, node by node. Line nodes are reported to the
// node handlers and wait for Next or JumpTo; action nodes make their calls and go
// on at once. Running off a node without a link ends the dialogue and reports the
// end, once, with the last line's data. Handlers may begin, jump or stop from
// inside their call; the walk they interrupted does not go on.
class DialogueRunner {
 public:
  using Handler = std::function<void(const DialogueNodeData&)>;

  // Registers a handler for every line node shown / for the end; returns an id
  // for RemoveHandler. Handlers run in the order they were added.
  int AddNodeHandler(Handler handler);
  int AddEndHandler(Handler handler);
  void RemoveHandler(int id);

  // Action calls go to a component of the named type on OWNER first, else on the
  // first active object of the current scene that has one.
  void SetOwner(GameObject* owner);

  // Begins TREE at its start node, quietly stopping any dialogue that runs.
  void Begin(const DialogueTree& tree);
  // Goes to node NUMBER of the running tree. Without a dialogue or for a number
  // the tree lacks it logs an error and returns false.
  bool JumpTo(int number);
  // Follows the current comment's link; the end of the tree when there is none.
  // Does nothing when no dialogue runs.
  void Next();
  // Ends the dialogue without reporting the end (the caller knows).
  void Stop();

  bool Running() const { return tree_ != nullptr; }
  const DialogueTree* tree() const { return tree_; }
  // The current line node's data; after the end, the last line's.
  const DialogueNodeData& Current() const { return current_; }
  // Chooses comment INDEX of the current node (a player's answer), which picks its
  // link. An index outside the comments logs an error and changes nothing.
  void SetCommentIndex(int index);

 private:
  void Enter(int number);
  void Call(const DialogueAction& action);
  void Report(bool end);

  struct Entry {
    int id;
    bool end;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextHandlerId_ = 1;
  Ref<GameObject> owner_;
  const DialogueTree* tree_ = nullptr;
  DialogueNodeData current_;
  // Changes with every move, so that a walk interrupted by a handler or a call stops.
  unsigned moves_ = 0;
};

}  // namespace eng
