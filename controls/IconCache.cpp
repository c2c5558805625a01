#include "controls/IconCache.h"

#include "platform/os/DpiScale.h"
#include "foundation/files/FilePaths.h"
#include "platform/os/Folders.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/SvgRenderer.h"

#include <cstring>

namespace {

constexpr int kRecordHeaderSize = 20;
constexpr int kKeySize = 16;
// A cache file beyond this is not ours to trust; the cache starts empty.
constexpr int kMaxIconCacheFileBytes = 64 * 1024 * 1024;

struct IconCacheState {
    ByteBlock bytes;
    bool loaded = false;
    int savedHash = 0;
    int renders = 0;
};

IconCacheState& Cache() {
    static IconCacheState state;
    return state;
}

// The length of the whole records at the start of bytes: the walk stops at a
// record whose length is negative or runs past the end.
int WholeRecordsLength(const ByteBlock& bytes) {
    int pos = 0;
    while (bytes.Size() - pos >= kRecordHeaderSize) {
        int32_t n = ReadLe32(bytes.Data() + pos);
        if (n < 0 || n > bytes.Size() - pos - kRecordHeaderSize) break;
        pos += kRecordHeaderSize + n;
    }
    return pos;
}

// Offset of the record whose key is key, or -1.
int FindRecord(const ByteBlock& bytes, const uint8_t* key) {
    int end = WholeRecordsLength(bytes);
    for (int pos = 0; pos < end; pos += kRecordHeaderSize + ReadLe32(bytes.Data() + pos)) {
        if (std::memcmp(bytes.Data() + pos + 4, key, kKeySize) == 0) return pos;
    }
    return -1;
}

void LoadOnce(IconCacheState& c) {
    if (c.loaded) return;
    c.loaded = true;
    Text path = IconCacheFilePath();
    if (path.IsEmpty() || !c.bytes.LoadFile(path, kMaxIconCacheFileBytes)) c.bytes.Clear();
    c.savedHash = BlockHash(c.bytes);
    // A damaged tail would hide every record appended after it, so each run
    // would render and append the same icons again; it goes, and the next
    // save writes the mended file.
    c.bytes.Resize(WholeRecordsLength(c.bytes));
}

}  // namespace

Text IconCacheFilePath() {
    Text folder = GetSettingsFolder();
    if (folder.IsEmpty()) return Text();
    return folder + u"/cenwu.svgs";
}

ByteBlock GetCachedIconImage(int resourceId, ByteBlock& svg, int width, int height, int format, bool noScaling,
                             int background) {
    IconCacheState& c = Cache();
    LoadOnce(c);
    if (svg.IsEmpty()) AppInstance::ReadResourceBytes(resourceId, u"RCDATA", svg);
    if (!noScaling) {
        width = TruncateToIntRange(width * ControlDpiFactor());
        height = TruncateToIntRange(height * ControlDpiFactor());
    }
    ByteBlock key;
    key.AppendLe32(BlockHash(svg));
    key.AppendLe32(width);
    key.AppendLe32(height);
    key.AppendLe32(format);

    int at = FindRecord(c.bytes, key.Data());
    if (at >= 0) return c.bytes.Mid(at + kRecordHeaderSize, ReadLe32(c.bytes.Data() + at));

    ++c.renders;
    ByteBlock image = SvgRenderer::RenderToImage(svg, width, height, static_cast<uint32_t>(background), format);
    c.bytes.AppendLe32(image.Size());
    c.bytes.Append(key);
    c.bytes.Append(image);
    return image;
}

ByteBlock RenderIconById(int resourceId, int width, int height) {
    ByteBlock svg;
    return GetCachedIconImage(resourceId, svg, width, height, IconFormatPng, false, 0);
}

void SaveIconCacheIfChanged() {
    IconCacheState& c = Cache();
    int h = BlockHash(c.bytes);
    if (h == c.savedHash || c.bytes.IsEmpty()) return;
    Text path = IconCacheFilePath();
    if (!path.IsEmpty() && WriteBytesToFile(path, c.bytes)) c.savedHash = h;
}

void ResetIconCacheForTests() {
    IconCacheState& c = Cache();
    c.bytes.Clear();
    c.loaded = false;
    c.savedHash = 0;
}

int IconCacheRenderCount() { return Cache().renders; }
