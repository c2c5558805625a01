#pragma once
// Four map classes with fixed key and value types. Keys are unique and the
// entries stay in ascending key order (an ordered tree, whatever the names say).
// Equality looks at the class, the null flag and the user tag only; copies are
// deep; Load and Save stream nothing.

#include "foundation/containers/ExtendedObjectBase.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <map>

// The ordinary operations of an ordered map, shared by the four classes.
template <class K, class V>
class OrderedMapOf {
public:
    using MapType = std::map<K, V>;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    // Inserts or assigns.
    void Set(const K& k, V v) { entries_[k] = std::move(v); }
    bool Contains(const K& k) const { return entries_.find(k) != entries_.end(); }
    // The value, or the fallback when the key is absent.
    V Get(const K& k, V fallback = V{}) const {
        auto it = entries_.find(k);
        return it == entries_.end() ? fallback : it->second;
    }
    // Pointer to the stored value, null when absent.
    V* Find(const K& k) { auto it = entries_.find(k); return it == entries_.end() ? nullptr : &it->second; }
    const V* Find(const K& k) const { auto it = entries_.find(k); return it == entries_.end() ? nullptr : &it->second; }
    // True when the key was there.
    bool Remove(const K& k) { return entries_.erase(k) > 0; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    MapType& Entries() { return entries_; }
    const MapType& Entries() const { return entries_; }

protected:
    MapType entries_;
};

#define CENWU_ORDERED_MAP_CLASS(Cls, K, V)                                             \
    class Cls : public ExtendedObjectBase, public OrderedMapOf<K, V> {                 \
        CENWU_DECLARE_CLASS(Cls, ExtendedObjectBase)                                   \
    public:                                                                            \
        Cls() = default;                                                               \
                                                                                       \
    protected:                                                                         \
        void CopyFrom(const Cls& o);                                                   \
        bool SameAs(const Cls& o) const;                                               \
                                                                                       \
    private:                                                                           \
        /* Copied deep; equality leaves the entries out. */                            \
        static constexpr auto Fields() { return FieldList(Field<kFieldCopied>(&Cls::entries_)); } \
    };                                                                                 \
    inline void Cls::CopyFrom(const Cls& o) {                                          \
        ExtendedObjectBase::CopyFrom(o);                                               \
        CopyFields(Fields(), *this, o);                                                \
    }                                                                                  \
    inline bool Cls::SameAs(const Cls& o) const {                                      \
        return ExtendedObjectBase::SameAs(o) && SameFields(Fields(), *this, o);        \
    }

// Timer identifier to timer object, in the registry of window-less timers.
CENWU_ORDERED_MAP_CLASS(BianZhengShuDaoBianZhengShuHaXiBiao, intptr_t, intptr_t)
// Object identity to text, the component-state configuration's key cache.
CENWU_ORDERED_MAP_CLASS(BianZhengShuDaoWenBenXingHaXiBiao, intptr_t, Text)
// Line key to pixels, the per-font text width and height caches.
CENWU_ORDERED_MAP_CLASS(ChangZhengShuDaoZhengShuHaXiBiao, int64_t, int32_t)
// Lines already seen, in the duplicate-line filter.
CENWU_ORDERED_MAP_CLASS(WenBenDaoLuoJiXingHaXiBiao, Text, bool)

#undef CENWU_ORDERED_MAP_CLASS
