#pragma once
// Arrays of values and an owning array of objects.

#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// A growable array of values. Index arguments out of range are ignored by the
// changing operations; Get returns a default value for them.
template <class T>
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(std::initializer_list<T> init) : items_(init) {}

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    void Reserve(int n) { if (n > 0) items_.reserve(static_cast<size_t>(n)); }
    void Resize(int n) { items_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    int Add(T v) { items_.push_back(std::move(v)); return Count() - 1; }
    void Insert(int index, T v) {
        if (index < 0 || index > Count()) return;
        items_.insert(items_.begin() + index, std::move(v));
    }
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || index >= Count() || count <= 0) return;
        int end = std::min(Count(), index + count);
        items_.erase(items_.begin() + index, items_.begin() + end);
    }
    T Get(int index) const { return (index >= 0 && index < Count()) ? items_[index] : T{}; }
    void Set(int index, T v) { if (index >= 0 && index < Count()) items_[index] = std::move(v); }
    T& operator[](int index) { return items_[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    // First index of v at or after from, -1 when absent.
    int IndexOf(const T& v, int from = 0) const {
        for (int i = std::max(from, 0); i < Count(); ++i)
            if (items_[i] == v) return i;
        return -1;
    }
    bool Contains(const T& v) const { return IndexOf(v) >= 0; }
    T& Last() { return items_.back(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }
    friend bool operator==(const ValueArray& a, const ValueArray& b) { return a.items_ == b.items_; }

private:
    std::vector<T> items_;
};

using IntArray = ValueArray<int32_t>;
using LongArray = ValueArray<int64_t>;
using CharArray = ValueArray<char16_t>;

class TextArray : public ValueArray<Text> {
public:
    using ValueArray<Text>::ValueArray;
    // The pieces joined with the separator between them.
    Text Join(const Text& separator) const;
};

// Owns its elements: copies clone them, destruction frees them. Null slots are allowed.
class ObjectArray {
public:
    ObjectArray() = default;
    ObjectArray(const ObjectArray& o) { Assign(o); }
    ObjectArray& operator=(const ObjectArray& o) { if (this != &o) Assign(o); return *this; }
    ObjectArray(ObjectArray&&) noexcept = default;
    ObjectArray& operator=(ObjectArray&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Takes ownership; returns the index.
    int Add(ObjectBase* o) { items_.emplace_back(o); return Count() - 1; }
    void Insert(int index, ObjectBase* o) {
        if (index < 0 || index > Count()) { delete o; return; }
        items_.emplace(items_.begin() + index, o);
    }
    void RemoveAt(int index) { if (index >= 0 && index < Count()) items_.erase(items_.begin() + index); }
    // Gives up ownership of the element at index (the slot is removed).
    ObjectBase* Take(int index) {
        if (index < 0 || index >= Count()) return nullptr;
        ObjectBase* o = items_[index].release();
        items_.erase(items_.begin() + index);
        return o;
    }
    ObjectBase* Get(int index) const { return (index >= 0 && index < Count()) ? items_[index].get() : nullptr; }
    template <class T> T* GetAs(int index) const { return KindCast<T>(Get(index)); }
    // Replaces the clones of this array with clones of the other's elements.
    void Assign(const ObjectArray& o) {
        std::vector<std::unique_ptr<ObjectBase>> copy;
        copy.reserve(o.items_.size());
        for (const auto& e : o.items_) copy.emplace_back(e ? e->Clone() : nullptr);
        items_ = std::move(copy);
    }
    std::vector<std::unique_ptr<ObjectBase>>& Items() { return items_; }
    const std::vector<std::unique_ptr<ObjectBase>>& Items() const { return items_; }

private:
    std::vector<std::unique_ptr<ObjectBase>> items_;
};
