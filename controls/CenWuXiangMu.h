#pragma once
// One entry of a combo box's list: display text, value, image index into the
// owner's image group, a spare integer and a state. The text "[-]" makes the
// item a separator row.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuXiangMu : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuXiangMu, ObjectBase)
public:
    CenWuXiangMu() = default;
    CenWuXiangMu(const Text& text, int32_t value, int32_t imageIndex, int32_t extraValue, int32_t state)
        : DisplayText(text), Value(value), ImageIndex(imageIndex), ExtraValue(extraValue), State(state) {}

    bool IsSeparator() const { return DisplayText == u"[-]"; }

    Text DisplayText;
    // A number from the list text, an index into the owner's value texts, or a
    // colour (-2 in a colour list: the owner's custom colour).
    int32_t Value = 0;
    // -1 or out of range: no icon.
    int32_t ImageIndex = 0;
    // Kept, copied, compared and streamed only.
    int32_t ExtraValue = 0;
    // 0 selectable; otherwise not choosable: 1 drawn grey, 2 and above the text
    // colour 0x00BBGGRR, negative values drawn normally.
    int32_t State = 0;

    // The text (32-bit byte length and UTF-16LE bytes), then the four integers.
    // A short read keeps them all.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // The flags, tag, text and the four integers.
    void CopyFields(const CenWuXiangMu& o);

protected:
    void CopyFrom(const CenWuXiangMu& o) { CopyFields(o); }
    bool SameAs(const CenWuXiangMu& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::DisplayText), Field(&ThisClass::Value), Field(&ThisClass::ImageIndex),
                         Field(&ThisClass::ExtraValue), Field(&ThisClass::State));
    }
};
