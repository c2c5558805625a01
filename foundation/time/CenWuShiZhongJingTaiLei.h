#pragma once
// Window-less timer that calls a plain stored procedure; the object plays no
// part in a tick and is never registered. Its destructor does not stop the
// timer: the owner sets the interval to 0 before dropping it.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"
#include "platform/os/WindowlessTimer.h"

#include <cstdint>

class CenWuShiZhongJingTaiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuShiZhongJingTaiLei, ObjectBase)
public:
    // Seeds the C generator (the timer classes reseed at every construction).
    CenWuShiZhongJingTaiLei();
    CenWuShiZhongJingTaiLei(const CenWuShiZhongJingTaiLei& o);
    CenWuShiZhongJingTaiLei& operator=(const CenWuShiZhongJingTaiLei& o);

    // Set by the owner before the timer starts; handed to the system unchanged.
    TimerProc Callback = nullptr;
    Text TextValue;

    // As CenWuShiZhongLei::SetInterval, with the stored callback.
    void SetInterval(int32_t ms);
    uintptr_t TimerId() const { return timerId_; }
    int32_t Interval() const { return interval_; }

    // Streams callback (8 bytes), timer identifier (8), interval (4) and text
    // value. Load takes only the text: a code address or a timer identifier
    // read from a stream is never adopted.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuShiZhongJingTaiLei& o);
    bool SameAs(const CenWuShiZhongJingTaiLei& o) const;

private:
    uintptr_t timerId_ = 0;
    int32_t interval_ = 0;

    // The callback address and the timer are written but never adopted from a
    // stream.
    static constexpr unsigned kTimerUse = kFieldCopied | kFieldCompared | kFieldSavedOnly;
    static constexpr auto Fields() {
        return FieldList(FieldStoredAs<int64_t, kTimerUse>(&ThisClass::Callback),
                         FieldStoredAs<int64_t, kTimerUse>(&ThisClass::timerId_),
                         Field<kTimerUse>(&ThisClass::interval_), Field(&ThisClass::TextValue));
    }
};
