#pragma once
// Font description record: a face name and seven numbers, with the text form
// "face, size, bold, italic, underline, strike-out, angle" that the controls
// pass around and give to WinControl::SetFontText.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuZiTiLei1 : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuZiTiLei1, ObjectBase)
public:
    CenWuZiTiLei1();

    Text FaceName;
    int32_t PointSize = 11;
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t StrikeOut = 0;
    // Tenths of a degree (escapement and orientation).
    int32_t Angle = 0;
    // Not part of the text form; carried for whoever sets it.
    int32_t ExtraValue = 0;

    // Sets the seven values of the text form (missing pieces give an empty
    // name or 0); the extra value is kept.
    void ParseText(const Text& text);
    // "微软雅黑, 11, 0, 0, 0, 0, 0" for the defaults.
    Text ToText() const;

    // Face name (32-bit length and bytes), then the seven numbers (4 bytes each).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuZiTiLei1& o);
    bool SameAs(const CenWuZiTiLei1& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::FaceName), Field(&ThisClass::PointSize), Field(&ThisClass::Bold),
                         Field(&ThisClass::Italic), Field(&ThisClass::Underline), Field(&ThisClass::StrikeOut),
                         Field(&ThisClass::Angle), Field(&ThisClass::ExtraValue));
    }
};
