#pragma once
// Told by the page fetcher where a hand-over starts and ends, so a run can
// keep its phase by it.

#include <cstdint>

class HandOverListener {
public:
    virtual ~HandOverListener() = default;
    virtual void HandOverStarted() = 0;
    // answer: 1 continue, 2 cancel (the fetcher then sets the run state to -1),
    // -1 the run was stopped.
    virtual void HandOverEnded(int32_t answer) = 0;
};
