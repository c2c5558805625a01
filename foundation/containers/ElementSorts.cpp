/*
 * Both sorts first compute one 64-bit key per record, then Shell-sort a list of indices by those
 * keys. Finally they rebuild the array from clones taken in that index order. The records
 * themselves are never swapped; the index list carries the whole order.
 */
#include "foundation/containers/ElementSorts.h"

#include "foundation/containers/CenWuWeiZhiLei.h"
#include "platform/core/Arrays.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Shell sort of the indices 0..n-1 by key with the gaps n/2, n/4, ..., 1.
// An index moves down its gap chain past every strictly greater key.
std::vector<int32_t> ShellSortedIndices(const std::vector<int64_t>& keys) {
    const int n = static_cast<int>(keys.size());
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int gap = n / 2; gap >= 1; gap /= 2) {
        // Gapped insertion: order[j + gap] is moved down its chain of slots gap apart. Worked
        // example, keys [3,1,2]: the only gap is 1, which gives [1,0,2] and then [1,2,0], that is,
        // keys 1, 2, 3.
        for (int j = 0; j + gap < n; ++j) {
            int32_t moving = order[j + gap];
            int k = j;
            while (k >= 0 && keys[order[k]] > keys[moving]) {
                order[k + gap] = order[k];
                k -= gap;
            }
            order[k + gap] = moving;
        }
    }
    return order;
}

void Rebuild(ObjectArray& records, const std::vector<int32_t>& order) {
    std::vector<std::unique_ptr<ObjectBase>> sorted;
    sorted.reserve(order.size());
    for (int32_t i : order) {
        const ObjectBase* o = records.Get(i);
        // A null slot stays null at its new position.
        sorted.emplace_back(o ? o->Clone() : nullptr);
    }
    // Assigning the new list destroys the old record objects, so pointers taken into the array
    // before the sort no longer hold.
    records.Items() = std::move(sorted);
}

template <class KeyOf>
std::vector<int64_t> Keys(const ObjectArray& records, KeyOf keyOf) {
    std::vector<int64_t> keys(static_cast<size_t>(records.Count()), 0);
    for (int i = 0; i < records.Count(); ++i)
        if (const auto* r = records.GetAs<CenWuWeiZhiLei>(i)) keys[i] = keyOf(*r);
    return keys;
}

}  // namespace

void SortElementsByStart(ObjectArray& records) {
    auto keys = Keys(records, [](const CenWuWeiZhiLei& r) { return int64_t(r.Value4); });
    Rebuild(records, ShellSortedIndices(keys));
}

void SortElementsBySpan(ObjectArray& records) {
    // The subtraction is done in 64 bits so that extreme starts and ends cannot overflow. For
    // example, start 10 and end 14 give span 5.
    auto keys = Keys(records, [](const CenWuWeiZhiLei& r) { return int64_t(r.Value5) - r.Value4 + 1; });
    std::vector<int32_t> order = ShellSortedIndices(keys);
    std::reverse(order.begin(), order.end());
    Rebuild(records, order);
}
