#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

// A map that keeps its total size (in bytes the caller states) under a budget by
// dropping the least recently used entries. The entry just inserted always stays,
// even when it alone is over the budget.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The entry for KEY, now the most recently used; nullptr when absent.
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Adds (or replaces) KEY, then evicts older entries while over the budget.
  // Pointers and references to evicted values dangle.
  Value& Insert(const Key& key, Value value, std::size_t bytes) {
    Erase(key);
    order_.push_front(Node{key, std::move(value), bytes});
    index_.emplace(key, order_.begin());
    bytes_ += bytes;
    Trim();
    return order_.front().value;
  }

  void Erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
  }

  void Clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }

  void SetBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    Trim();
  }

  std::size_t Budget() const { return budget_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return index_.size(); }

 private:
  struct Node {
    Key key;
    Value value;
    std::size_t bytes;
  };

  void Trim() {
    while (bytes_ > budget_ && order_.size() > 1) {
      Node& last = order_.back();
      bytes_ -= last.bytes;
      index_.erase(last.key);
      order_.pop_back();
    }
  }

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<Node> order_;  // most recent first
  std::unordered_map<Key, typename std::list<Node>::iterator, Hash> index_;
};

}  // namespace eng
