#pragma once
// Loads objects from damaged copies of a saved stream, to check that a load
// either refuses the stream (status -3) or leaves an object its operations can use.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ObjectBase;

// Values written over a 32-bit field: the extremes, small negatives and
// numbers just past typical lengths.
const std::vector<int32_t>& ForgedFieldValues();

// Saves sample, then for every byte offset in offsets (all offsets of the
// stream when empty) loads a fresh instance of the sample's class from a copy
// whose 4 bytes there hold each forged value, and from the stream cut at that
// offset. use gets each loaded object and the stream's status after the load.
void LoadForgedStreams(const ObjectBase& sample,
                       const std::function<void(ObjectBase& loaded, int status)>& use,
                       const std::vector<int>& offsets = {});

// The checks every class must pass after any load: the status is good or -3,
// the object can be cloned and saved, and an accepted state loads again.
void CheckLoadedObject(ObjectBase& loaded, int status);
