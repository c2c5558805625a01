#pragma once
// When the program stops asking a host: an image origin for the rest of an
// export, or a product-page or description service for the rest of a result
// page. A host that gave a read no reply at all (it never answers, refuses,
// resets, or its name does not resolve) is given up at once: every further
// read would cost as long. A host that answered is given up only when its
// reads keep running out of time, kAnsweredTimeOutsInARow of them in a row:
// one slow or stalled reply costs that read alone, and any read that ended
// otherwise (a whole reply, an error page) ends the row.

#include <cstdint>

class HostGiveUp {
public:
    static constexpr int32_t kAnsweredTimeOutsInARow = 2;

    enum class Read {
        Unanswered,        // no reply at all, on either try
        AnsweredTimedOut,  // the host answered, and the read ran out of time
        Ended,             // any other end: a whole reply, an error page, a reply broken off
    };

    // How a read ended, from whether it got no reply at all and whether it ran
    // out of time: no reply says more than the time-out it may also have met.
    static constexpr Read ReadOf(bool unanswered, bool timedOut) {
        return unanswered ? Read::Unanswered : timedOut ? Read::AnsweredTimedOut : Read::Ended;
    }

    // Records how a read of the host ended; true once the host is given up.
    bool Record(Read read) {
        if (read == Read::Unanswered) givenUp_ = true;
        timeOutsInARow_ = read == Read::AnsweredTimedOut ? timeOutsInARow_ + 1 : 0;
        if (timeOutsInARow_ >= kAnsweredTimeOutsInARow) givenUp_ = true;
        return givenUp_;
    }
    bool GivenUp() const { return givenUp_; }

private:
    int32_t timeOutsInARow_ = 0;
    bool givenUp_ = false;
};
