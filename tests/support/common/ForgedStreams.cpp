/*
 * Checks that an object's loader survives damaged copies of its own saved bytes. The saved form is
 * cut short at each chosen offset, and each 4-byte window is overwritten with edge-case integers
 * in little-endian order. Each damaged stream is loaded into a fresh default object and then
 * handed, with the stream's status, to a callback. CheckLoadedObject is one such callback: it
 * requires an Ok or short-read status and a clone of the same class, and when the status is Ok it
 * also requires that the object, saved again, loads back with Ok.
 */
#include "ForgedStreams.h"

#include "platform/core/ByteBlock.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

const std::vector<int32_t>& ForgedFieldValues() {
    // The values lie at the signed limits, around zero, at small counts, and at the one-byte,
    // 16-bit and 24-bit edges.
    static const std::vector<int32_t> values = {INT_MIN, INT_MIN + 1, -256, -2, -1, 0, 1, 2,
                                                3, 7, 255, 65536, 65537, 0x00FFFFFF, INT_MAX - 1, INT_MAX};
    return values;
}

namespace {

ByteBlock SavedForm(const ObjectBase& object) {
    MemoryOutputStream out;
    object.Save(out);
    return out.Block();
}

void LoadInto(const ObjectBase& sample, const ByteBlock& bytes,
              const std::function<void(ObjectBase&, int)>& use) {
    // Each load uses a fresh default object, so no state carries over from one forged stream to
    // the next.
    std::unique_ptr<ObjectBase> loaded(sample.CreateDefault());
    MemoryInputStream in(bytes);
    loaded->Load(in);
    use(*loaded, in.Status());
}

}  // namespace

void LoadForgedStreams(const ObjectBase& sample, const std::function<void(ObjectBase&, int)>& use,
                       const std::vector<int>& offsets) {
    const ByteBlock saved = SavedForm(sample);
    std::vector<int> where = offsets;
    // An empty offset list means every byte position, from 0 to Size - 1.
    if (where.empty())
        for (int i = 0; i < saved.Size(); ++i) where.push_back(i);
    for (int at : where) {
        // An offset equal to Size is allowed, which loads the whole stream uncut.
        if (at < 0 || at > saved.Size()) continue;
        SCOPED_TRACE(testing::Message() << "forged at byte " << at << " of " << saved.Size());
        LoadInto(sample, saved.Mid(0, at), use);
        // The overwrite is made only where four bytes fit: for a 10-byte form the last offset
        // overwritten is 6.
        if (at + 4 > saved.Size()) continue;
        for (int32_t value : ForgedFieldValues()) {
            SCOPED_TRACE(testing::Message() << "value " << value);
            ByteBlock forged = saved;
            const uint32_t v = static_cast<uint32_t>(value);
            // The value is stored least significant byte first, so -2 is written as FE FF FF FF.
            const uint8_t le[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
            std::memcpy(forged.Data() + at, le, 4);
            LoadInto(sample, forged, use);
        }
    }
}

void CheckLoadedObject(ObjectBase& loaded, int status) {
    EXPECT_TRUE(status == StreamOk || status == StreamShortRead) << status;
    std::unique_ptr<ObjectBase> copy(loaded.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetClassInfo(), &loaded.GetClassInfo());
    const ByteBlock again = SavedForm(loaded);
    // After a short read only the clone and the save are checked, because the saved state may not
    // be complete.
    if (status != StreamOk) return;
    std::unique_ptr<ObjectBase> reloaded(loaded.CreateDefault());
    MemoryInputStream in(again);
    reloaded->Load(in);
    EXPECT_EQ(in.Status(), StreamOk) << "an accepted state must load again";
}
