/*
 * Keeps the group's bitmap, draw-mode and source lists in step. GrowTo extends all three,
 * RenderSvgImage fills one index through the icon cache, and RerenderAll replays each stored
 * source at a new size before a single UpdateMaxSize. Load reads into a scratch group and copies
 * it over only when the stream is still good.
 */
#include "controls/CenWuTuPianZu.h"

#include "controls/IconCache.h"
#include "platform/core/Streams.h"
#include "platform/ui/AppInstance.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuTuPianZu, u"CenWuMingLingJi_ChuangKouZuJian.CenWuTuPianZu")

BitmapObject CenWuTuPianZu::GetImage(int index) const {
    return (index >= 0 && index < Count()) ? Bitmaps[static_cast<size_t>(index)] : BitmapObject();
}

// Only grows. Sources is sized on its own because after a load it may be longer than Bitmaps.
void CenWuTuPianZu::GrowTo(int count) {
    if (count <= Count()) return;
    Bitmaps.resize(static_cast<size_t>(count));
    DrawModes.Resize(count);
    if (static_cast<int>(Sources.size()) < count) Sources.resize(static_cast<size_t>(count));
}

int CenWuTuPianZu::RenderSvgImage(int index, int resourceId, ByteBlock& svg, int width, int height, int noDpiScaling,
                                  int keepMaximum) {
    if (width == 0 && height == 0) return -1;
    if (index < 0) return -1;
    GrowTo(index + 1);
    // Example: 0 x 24 becomes 24 x 24. A lone -1 is kept as it is and still takes the store-only
    // branch below.
    if (width == 0) width = height;
    if (height == 0) height = width;
    ByteBlock& source = Sources[static_cast<size_t>(index)];
    if (width == -1 || height == -1) {
        if (svg.IsEmpty()) AppInstance::ReadResourceBytes(resourceId, u"RCDATA", svg);
        source = svg;
        return index;
    }
    // This is the path RerenderAll takes. With no new source the stored one is rendered, and an
    // index that never had a source keeps its bitmap and draw mode.
    if (resourceId == 0 && svg.IsEmpty()) {
        if (source.IsEmpty()) return index;
        svg = source;
    }
    ByteBlock image = GetCachedIconImage(resourceId, svg, width, height, IconFormatPng, noDpiScaling != 0, 0);
    Bitmaps[static_cast<size_t>(index)] = AppInstance::PictureFromBytes(image);
    DrawModes[index] = 0;
    source = svg;
    if (!keepMaximum) UpdateMaxSize();
    return index;
}

void CenWuTuPianZu::RerenderAll(int width, int height, int noDpiScaling) {
    // Bounded by Sources, which can outnumber Bitmaps. keepMaximum 1 defers the maximum to one
    // call after the loop.
    for (int i = 0; i < static_cast<int>(Sources.size()); ++i) {
        ByteBlock none;
        RenderSvgImage(i, 0, none, width, height, noDpiScaling, 1);
    }
    UpdateMaxSize();
}

void CenWuTuPianZu::UpdateMaxSize() {
    MaxWidth = 0;
    MaxHeight = 0;
    for (const BitmapObject& b : Bitmaps) {
        SizeInfo size = b.GetSize();
        // Example: FixedHeight 16 with bitmaps 20 and 32 high gives MaxHeight 16. An empty group
        // gives 0 x 0.
        MaxHeight = std::max(MaxHeight, FixedHeight ? FixedHeight : size.Height);
        MaxWidth = std::max(MaxWidth, FixedWidth ? FixedWidth : size.Width);
    }
}

void CenWuTuPianZu::Load(InputStream& in) {
    if (!in.Good()) return;
    CenWuTuPianZu loaded;
    LoadFields(Fields(), in, loaded);
    if (!in.Good()) return;
    // The lists always grow together.
    loaded.DrawModes.Resize(static_cast<int>(loaded.Bitmaps.size()));
    if (loaded.Sources.size() < loaded.Bitmaps.size()) loaded.Sources.resize(loaded.Bitmaps.size());
    // The stream holds the fields only: the object's own flags and tag stay.
    loaded.SetNullObject(IsNullObject());
    loaded.SetUserTag(UserTag());
    // CopyFields also copies the ObjectBase state, which is why the flags and tag were first put
    // on the scratch group.
    CopyFields(loaded);
}

void CenWuTuPianZu::BitmapListForm::Save(OutputStream& out, const std::vector<BitmapObject>& bitmaps) {
    out.WriteInt32(static_cast<int32_t>(bitmaps.size()));
    for (const BitmapObject& b : bitmaps) out.WriteBlock(b.ToPngBytes());
}

void CenWuTuPianZu::BitmapListForm::Load(InputStream& in, std::vector<BitmapObject>& bitmaps) {
    int count = in.ReadCount();
    // Entries are appended and reading stops at the first failure, so a count beyond the stream
    // yields only the entries present.
    for (int i = 0; i < count && in.Good(); ++i) {
        ByteBlock png = in.ReadBlock();
        bitmaps.push_back(png.IsEmpty() ? BitmapObject() : AppInstance::PictureFromBytes(png));
    }
}

void CenWuTuPianZu::SourceListForm::Save(OutputStream& out, const std::vector<ByteBlock>& sources) {
    out.WriteInt32(static_cast<int32_t>(sources.size()));
    for (const ByteBlock& s : sources) out.WriteBlock(s);
}

void CenWuTuPianZu::SourceListForm::Load(InputStream& in, std::vector<ByteBlock>& sources) {
    int count = in.ReadCount();
    for (int i = 0; i < count && in.Good(); ++i) sources.push_back(in.ReadBlock());
}

void CenWuTuPianZu::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuTuPianZu::CopyFields(const CenWuTuPianZu& o) {
    ObjectBase::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
}

void CenWuTuPianZu::Destroy() {
    // MaxWidth, MaxHeight and the fixed sizes keep their values.
    Bitmaps.clear();
    DrawModes.Clear();
    Sources.clear();
}

bool CenWuTuPianZu::SameAs(const CenWuTuPianZu& o) const { return this == &o; }
