#pragma once
// Image group: an indexed set of icons. Each index holds the SVG source, the
// bitmap rendered from it at the owner's size (through the icon cache) and a
// draw mode. All indices are rendered at one common size, so an owner can
// render the whole group again when its font or the DPI scale changes. The
// group counts the largest image width and height, which owners use as the
// icon column width and the least row height.

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/ui/BitmapObject.h"

#include <cstdint>
#include <vector>

class CenWuTuPianZu : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuTuPianZu, ObjectBase)
public:
    CenWuTuPianZu() = default;

    // The number of indices (that of Bitmaps).
    int Count() const { return static_cast<int>(Bitmaps.size()); }
    // A shared copy of the bitmap at index; an empty bitmap out of range.
    BitmapObject GetImage(int index) const;
    // Stores and renders the icon of index; the lists grow to index + 1. A
    // width or height of 0 takes the other; -1 only stores the source (loaded
    // from resource id when svg is empty) for RerenderAll. Resource id 0 with
    // an empty svg renders the stored source (nothing when there is none).
    // svg is in-out: a loaded resource stays in it. Returns index, or -1 when
    // width and height are both 0. keepMaximum skips UpdateMaxSize.
    int RenderSvgImage(int index, int resourceId, ByteBlock& svg, int width, int height, int noDpiScaling,
                       int keepMaximum);
    // Renders every stored source again at the new size, then UpdateMaxSize;
    // an index without source keeps its bitmap.
    void RerenderAll(int width, int height, int noDpiScaling);
    // MaxWidth and MaxHeight over all indices (FixedWidth / FixedHeight in place
    // of each bitmap's own when set); an empty bitmap counts as 0 x 0.
    void UpdateMaxSize();

    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    std::vector<BitmapObject> Bitmaps;
    // 0 or -1: plain copy; any other v: raster mode -v of PainterControl::DrawBitmap.
    IntArray DrawModes;
    int32_t FixedWidth = 0;
    int32_t FixedHeight = 0;
    std::vector<ByteBlock> Sources;

    // MaxWidth, MaxHeight, the bitmaps (count, then each as PNG bytes in the
    // byte-block form, empty for none), the draw modes, FixedWidth,
    // FixedHeight, the sources (count, then each block). A damaged stream (-3)
    // leaves the group as it was.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // All seven fields (the lists as copies of their entries).
    void CopyFields(const CenWuTuPianZu& o);
    // Empties the three lists.
    void Destroy();

protected:
    void CopyFrom(const CenWuTuPianZu& o) { CopyFields(o); }
    // Identity: a group equals only itself.
    bool SameAs(const CenWuTuPianZu& o) const;

private:
    void GrowTo(int count);

    // Each list: its count, then every entry as a byte block (bitmaps as PNG
    // files, an empty block for an empty bitmap).
    struct BitmapListForm {
        static void Save(OutputStream& out, const std::vector<BitmapObject>& bitmaps);
        static void Load(InputStream& in, std::vector<BitmapObject>& bitmaps);
    };
    struct SourceListForm {
        static void Save(OutputStream& out, const std::vector<ByteBlock>& sources);
        static void Load(InputStream& in, std::vector<ByteBlock>& sources);
    };
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::MaxWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::MaxHeight),
                         FieldWithForm<BitmapListForm, kFieldCopiedStreamed>(&ThisClass::Bitmaps),
                         Field<kFieldCopiedStreamed>(&ThisClass::DrawModes),
                         Field<kFieldCopiedStreamed>(&ThisClass::FixedWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::FixedHeight),
                         FieldWithForm<SourceListForm, kFieldCopiedStreamed>(&ThisClass::Sources));
    }
};
