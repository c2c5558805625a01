/*
 * Reads and writes int, char and text arrays in their stream form: a 32-bit count, then each
 * element. The three loaders share LoadArray, which clears the array, reads the count, then reads
 * one element at a time through a lambda.
 */
#include "foundation/containers/ValueArrayStream.h"

#include "platform/core/Streams.h"

namespace {

// Elements are read one by one, so a forged count cannot make us reserve memory
// the stream does not back.
template <class Array, class ReadOne>
void LoadArray(InputStream& in, Array& items, ReadOne readOne) {
    items.Clear();
    if (!in.Good()) return;
    int32_t count = in.ReadInt32();
    if (!in.Good()) return;
    if (count < 0) {
        // A negative count is reported as a short read and leaves the array empty.
        in.SetStatus(StreamShortRead);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto v = readOne();
        // Checked before Add, so the value of a failed read is never stored.
        if (!in.Good()) return;
        items.Add(std::move(v));
    }
}

}  // namespace

void SaveIntArray(OutputStream& out, const IntArray& items) {
    out.WriteInt32(items.Count());
    for (int32_t v : items) out.WriteInt32(v);
}

void SaveCharArray(OutputStream& out, const CharArray& items) {
    out.WriteInt32(items.Count());
    for (char16_t c : items) out.WriteInt16(static_cast<int16_t>(c));
}

void SaveTextArray(OutputStream& out, const TextArray& items) {
    out.WriteInt32(items.Count());
    for (const Text& t : items) out.WriteText(t);
}

void LoadIntArray(InputStream& in, IntArray& items) {
    LoadArray(in, items, [&] { return in.ReadInt32(); });
}

void LoadCharArray(InputStream& in, CharArray& items) {
    // Read through uint16_t, so units above 0x7FFF come back whole: 0xFFFF is read as -1 and
    // becomes U+FFFF.
    LoadArray(in, items, [&] { return static_cast<char16_t>(static_cast<uint16_t>(in.ReadInt16())); });
}

void LoadTextArray(InputStream& in, TextArray& items) {
    LoadArray(in, items, [&] { return in.ReadText(); });
}
