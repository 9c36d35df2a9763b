/*
 * Reads dialogue trees from data, writes their links back and refuses trees the runner could not
 * walk. Loaded builds index_, from node number to position in nodes, before anything else, because
 * Find, the link checks and the ring search all rest on it. Faults go to ctx.Fail, which is
 * counted on not to return, while the Scope objects alive at that moment name the place. Since
 * index_ holds positions, a change to nodes after loading calls for another run of Loaded.
 */
#include "engine/dialogue/dialogue_tree.h"

#include <set>

#include "engine/data/persistent_call.h"
#include "engine/data/type_registry.h"

namespace eng {

// A plain link ignores the index: a lone 4 gives 4 for every comment. With [4, 7] per comment,
// index 1 gives 7 and index 2, being outside, gives -1.
int DialogueLinks::For(int index) const {
  if (targets.empty()) return -1;
  if (!perComment) return targets[0];
  return index >= 0 && static_cast<size_t>(index) < targets.size() ? targets[static_cast<size_t>(index)] : -1;
}

void FieldCodec<DialogueLinks>::Read(DialogueLinks& out, const Json& j, ReadContext& ctx) {
  out = {};
  if (j.is_null()) return;
  if (j.is_array()) {
    // Kept apart from the length, so that [4] and 4 stay different and Write gives each back in
    // its own form. An empty array leads nowhere and is written as null.
    out.perComment = true;
    ReadValue(out.targets, j, ctx);
    return;
  }
  if (!j.is_number()) ctx.Fail("a node number, an array of node numbers (one per comment) or null", j);
  out.targets.resize(1);
  ReadValue(out.targets[0], j, ctx);
}

Json FieldCodec<DialogueLinks>::Write(const DialogueLinks& links) {
  if (links.targets.empty()) return nullptr;
  if (!links.perComment) return links.targets[0];
  return WriteValue(links.targets);
}

SHEEP_RECORD(DialogueAction, [](TypeBuilder<DialogueAction>& t) {
  t.Field("component", &DialogueAction::component);
  t.Field("method", &DialogueAction::method);
  t.Field("argument", &DialogueAction::argument);
});

SHEEP_RECORD(DialogueNode, [](TypeBuilder<DialogueNode>& t) {
  t.Field("id", &DialogueNode::id);
  t.Field("player", &DialogueNode::player);
  t.Field("speaker", &DialogueNode::speaker);
  t.Field("comments", &DialogueNode::comments);
  t.Field("next", &DialogueNode::next);
  t.Field("actions", &DialogueNode::actions);
});

SHEEP_DATA_ASSET(DialogueTree, [](TypeBuilder<DialogueTree>& t) {
  t.Field("start", &DialogueTree::start);
  t.Field("nodes", &DialogueTree::nodes);
});

const DialogueNode* DialogueTree::Find(int id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &nodes[it->second];
}

namespace {

void CheckAction(const DialogueAction& a, ReadContext& ctx) {
  const TypeInfo* type = TypeRegistry::Find(a.component);
  // The runner needs componentOwner to turn the component it finds into the object the method is
  // called on, so a type without it cannot be the target.
  if (!type || !type->componentOwner) {
    ReadContext::Scope s(ctx, "component");
    ctx.Fail("a registered component type; '" + a.component + "' is not one");
  }
  CheckMethodCall(*type, a.method, a.argument.Get(), ctx);
}

void CheckNode(const DialogueNode& n, const DialogueTree& tree, ReadContext& ctx) {
  if (n.IsAction() && !n.comments.empty()) {
    ReadContext::Scope s(ctx, "comments");
    ctx.Fail("no comments on an action node (a node either speaks or acts)");
  }
  if (!n.IsAction()) {
    if (n.comments.empty()) {
      ReadContext::Scope s(ctx, "comments");
      ctx.Fail("at least one comment, or actions");
    }
    // True when the two fields contradict each other: a player's node that names a speaker (true
    // == true), or another's node that names none (false == false).
    if (n.player == !n.speaker.empty()) {
      ReadContext::Scope s(ctx, "speaker");
      ctx.Fail(n.player ? "no speaker on the player's node" : "the name of the speaker, or \"player\": true");
    }
  }
  for (size_t i = 0; i < n.actions.size(); ++i) {
    ReadContext::Scope a(ctx, "actions"), b(ctx, i);
    CheckAction(n.actions[i], ctx);
  }
  ReadContext::Scope s(ctx, "next");
  // An action node may not use the array form even with one entry. On a line node the array must
  // match the comments, so [4, 7] for three comments fails; an absent link passes.
  if (n.next.perComment && (n.IsAction() || n.next.targets.size() != n.comments.size()))
    ctx.Fail(n.IsAction() ? "one node number (an action goes one way)"
                          : "one node number per comment (" + std::to_string(n.comments.size()) + ")",
             WriteValue(n.next));
  for (size_t i = 0; i < n.next.targets.size(); ++i) {
    int target = n.next.targets[i];
    if (tree.Has(target)) continue;
    // A plain link has no array position, so its place ends at "next"; for an array the position
    // is added below.
    if (!n.next.perComment) ctx.Fail("the number of a node of this tree; there is no node " + std::to_string(target));
    ReadContext::Scope k(ctx, i);
    ctx.Fail("the number of a node of this tree; there is no node " + std::to_string(target));
  }
}

}  // namespace

// The order of the passes matters: numbers are indexed first, then each node's links are checked
// against the index, and only then are the links followed in search of rings.
void DialogueTree::Loaded(ReadContext& ctx) {
  index_.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    ReadContext::Scope a(ctx, "nodes"), b(ctx, i), c(ctx, "id");
    if (nodes[i].id < 0) ctx.Fail("the node's number (an integer from 0)", nodes[i].id);
    // On a duplicate, emplace keeps the earlier entry, so the message can name it: with ids 1, 2,
    // 1 the third node is reported as clashing with /nodes/0.
    if (!index_.emplace(nodes[i].id, i).second)
      ctx.Fail("a node number no other node has; " + std::to_string(nodes[i].id) + " is also /nodes/" +
               std::to_string(index_[nodes[i].id]));
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    ReadContext::Scope a(ctx, "nodes"), b(ctx, i);
    CheckNode(nodes[i], *this, ctx);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The runtime goes through action nodes without waiting: a ring of them never ends.
    std::set<int> seen;
    // Follows the single link for as long as it meets action nodes; a line node or a missing link
    // ends the walk well. If action 2 leads to 3 and 3 back to 2, the walk from 2 sees 2, 3 and
    // then 2 again, which insert refuses.
    for (const DialogueNode* n = &nodes[i]; n && n->IsAction(); n = Find(n->next.For(0))) {
      if (seen.insert(n->id).second) continue;
      ReadContext::Scope a(ctx, "nodes"), b(ctx, i), c(ctx, "next");
      ctx.Fail("a way out of the action nodes; from node " + std::to_string(nodes[i].id) + " they lead round to node " +
               std::to_string(n->id) + " without a line or an end");
    }
  }
  ReadContext::Scope s(ctx, "start");
  // A start left at its default of -1 fails here too, as node numbers begin at 0.
  if (!Has(start)) ctx.Fail("the number of the node the tree begins at; there is no node " + std::to_string(start));
}

}  // namespace eng
