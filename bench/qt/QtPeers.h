#pragma once
// The peers the benchmarks hold the program against that are Qt itself. This
// folder is the one place outside platform/ that includes Qt: a peer must be
// Qt's own code, not the program's adapters over it.

#include <cstddef>

namespace qt_peer {

// QString::fromUtf8 over the bytes; returns the string's length (units).
size_t DecodeUtf8(const char* bytes, size_t size);

}  // namespace qt_peer
