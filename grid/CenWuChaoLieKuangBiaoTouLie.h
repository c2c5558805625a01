#pragma once
// One header column of the product grid: its title, its width in 96-DPI
// pixels (0 or less hides the column) and the index of its header image.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuChaoLieKuangBiaoTouLie : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuChaoLieKuangBiaoTouLie, ObjectBase)
public:
    CenWuChaoLieKuangBiaoTouLie() = default;

    Text Title;
    int32_t Width = 200;
    int32_t HeaderImage = -1;  // index into the grid's header images, -1 none

    // Title, then width and image index as 4 bytes each.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuChaoLieKuangBiaoTouLie& o);
    bool SameAs(const CenWuChaoLieKuangBiaoTouLie& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::Title), Field(&ThisClass::Width), Field(&ThisClass::HeaderImage));
    }
};
