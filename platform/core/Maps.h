#pragma once
// Hash maps and sets of the general class library.

#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A hash map with unique keys. Get returns the fallback when the key is absent.
template <class K, class V>
class KeyToValueMap {
public:
    int Count() const { return static_cast<int>(map_.size()); }
    bool IsEmpty() const { return map_.empty(); }
    void Clear() { map_.clear(); }
    void Set(const K& k, V v) { map_[k] = std::move(v); }
    bool Contains(const K& k) const { return map_.find(k) != map_.end(); }
    V Get(const K& k, V fallback = V{}) const {
        auto it = map_.find(k);
        return it == map_.end() ? fallback : it->second;
    }
    // Pointer to the stored value, null when absent.
    V* Find(const K& k) { auto it = map_.find(k); return it == map_.end() ? nullptr : &it->second; }
    const V* Find(const K& k) const { auto it = map_.find(k); return it == map_.end() ? nullptr : &it->second; }
    bool Remove(const K& k) { return map_.erase(k) > 0; }
    auto begin() { return map_.begin(); }
    auto end() { return map_.end(); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::unordered_map<K, V> map_;
};

using TextToTextMap = KeyToValueMap<Text, Text>;
using TextToIntMap = KeyToValueMap<Text, int32_t>;
using IntToIntMap = KeyToValueMap<int64_t, int64_t>;

// Owns its objects: Set replaces and frees an older value; copies clone.
class IntToObjectMap {
public:
    IntToObjectMap() = default;
    IntToObjectMap(const IntToObjectMap& o) { *this = o; }
    IntToObjectMap& operator=(const IntToObjectMap& o) {
        if (this == &o) return *this;
        map_.clear();
        for (const auto& [k, v] : o.map_) map_[k].reset(v ? v->Clone() : nullptr);
        return *this;
    }
    int Count() const { return static_cast<int>(map_.size()); }
    void Clear() { map_.clear(); }
    void Set(int64_t k, ObjectBase* v) { map_[k].reset(v); }
    ObjectBase* Get(int64_t k) const { auto it = map_.find(k); return it == map_.end() ? nullptr : it->second.get(); }
    bool Contains(int64_t k) const { return map_.find(k) != map_.end(); }
    bool Remove(int64_t k) { return map_.erase(k) > 0; }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::unordered_map<int64_t, std::unique_ptr<ObjectBase>> map_;
};

// A set of texts (hashed, no order).
class TextSet {
public:
    int Count() const { return static_cast<int>(set_.size()); }
    void Clear() { set_.clear(); }
    // True when the text was not present yet.
    bool Add(const Text& t) { return set_.insert(t).second; }
    bool Contains(const Text& t) const { return set_.count(t) > 0; }
    bool Remove(const Text& t) { return set_.erase(t) > 0; }
    auto begin() const { return set_.begin(); }
    auto end() const { return set_.end(); }

private:
    std::unordered_set<Text> set_;
};

// A set of texts that keeps the order of first insertion.
class TextOrderedSet {
public:
    int Count() const { return static_cast<int>(order_.size()); }
    void Clear() { order_.clear(); index_.clear(); }
    // True when the text was not present yet; it goes to the end.
    bool Add(const Text& t) {
        if (!index_.emplace(t, static_cast<int>(order_.size())).second) return false;
        order_.push_back(t);
        return true;
    }
    bool Contains(const Text& t) const { return index_.count(t) > 0; }
    // Position in insertion order, -1 when absent.
    int IndexOf(const Text& t) const { auto it = index_.find(t); return it == index_.end() ? -1 : it->second; }
    bool Remove(const Text& t);
    const Text& At(int i) const { return order_[static_cast<size_t>(i)]; }
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    std::vector<Text> order_;
    std::unordered_map<Text, int> index_;
};
