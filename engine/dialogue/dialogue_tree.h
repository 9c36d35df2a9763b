#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/json_value.h"

namespace eng {

// Where a node leads: nothing (the tree ends after it), one node for every comment,
// or one node per comment (a player's answers choosing their way). In data a node
// number, an array of node numbers as long as the comments, or absent.
struct DialogueLinks {
  std::vector<int> targets;
  bool perComment = false;

  // The node that follows comment INDEX, or -1 where the tree ends.
  int For(int index) const;
};

template <>
struct FieldCodec<DialogueLinks> : PlainCopy<DialogueLinks> {
  static void Read(DialogueLinks& out, const Json& j, ReadContext& ctx);
  static Json Write(const DialogueLinks& links);
};

// A call an action node makes: METHOD (registered with TypeBuilder::Method) of a
// component of the registered type COMPONENT, with ARGUMENT when it is not null.
struct DialogueAction {
  static constexpr bool kIsRecord = true;
  std::string component;
  std::string method;
  JsonValue argument;
};

// One numbered node: a line node says its COMMENTS (for the player, the possible
// answers) as the player or as SPEAKER; an action node makes its ACTIONS in order and goes
// straight on to its link.
struct DialogueNode {
  static constexpr bool kIsRecord = true;
  int id = -1;
  bool player = false;
  std::string speaker;
  std::vector<std::string> comments;
  DialogueLinks next;
  std::vector<DialogueAction> actions;

  bool IsAction() const { return !actions.empty(); }
};

// A dialogue tree: {"type": "DialogueTree", "start": 1, "nodes": [...]}. Loading
// checks that node numbers are unique, every link and the start name a node, and
// every action names a registered method; any fault is a DataError at its place.
class DialogueTree : public DataAsset {
 public:
  int start = -1;
  std::vector<DialogueNode> nodes;

  // The node numbered ID, or null.
  const DialogueNode* Find(int id) const;
  bool Has(int id) const { return Find(id) != nullptr; }

  void Loaded(ReadContext& ctx) override;

 private:
  std::unordered_map<int, size_t> index_;
};

}  // namespace eng
