/*
 * Erases the text from both containers and shifts later stored positions down by one.
 */
#include "platform/core/Maps.h"

bool TextOrderedSet::Remove(const Text& t) {
    auto it = index_.find(t);
    if (it == index_.end()) return false;
    int at = it->second;
    index_.erase(it);
    order_.erase(order_.begin() + at);
    for (auto& [key, idx] : index_)
        if (idx > at) --idx;
    return true;
}
