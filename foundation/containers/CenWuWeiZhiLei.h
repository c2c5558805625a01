#pragma once
// A plain record of eleven signed 32-bit values. The record gives them no
// meaning; each user stores its own positions in it (the page parser keeps an
// element's start in Value4 and its end in Value5).

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>

class CenWuWeiZhiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuWeiZhiLei, ObjectBase)
public:
    CenWuWeiZhiLei() = default;

    int32_t Value1 = 1;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
    int32_t Value4 = 0;
    int32_t Value5 = 0;
    int32_t Value6 = 0;
    int32_t Value7 = 0;
    int32_t Value8 = 0;
    int32_t Value9 = 0;
    int32_t Value10 = 0;
    int32_t Value11 = 0;

    // Value n (1 to 11); 0 for any other n, and Set ignores it.
    int32_t Get(int n) const;
    void Set(int n, int32_t v);

    // Values in the order 1, 6 to 11, 2 to 5, each 4 bytes little-endian.
    // Nothing is read from a failed stream; a short read sets -3.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuWeiZhiLei& o);
    bool SameAs(const CenWuWeiZhiLei& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::Value1), Field(&ThisClass::Value6), Field(&ThisClass::Value7),
                         Field(&ThisClass::Value8), Field(&ThisClass::Value9), Field(&ThisClass::Value10),
                         Field(&ThisClass::Value11), Field(&ThisClass::Value2), Field(&ThisClass::Value3),
                         Field(&ThisClass::Value4), Field(&ThisClass::Value5));
    }

    int32_t* Slot(int n);
};
