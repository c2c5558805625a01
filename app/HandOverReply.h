#pragma once
// The answers of a login or verification hand-over. The main window's
// HandOverAnswer holds one (streamed as a 32-bit int: 0, 1, 2); the fetcher's
// hand-over and the run control speak the same values.

#include <cstdint>

enum class HandOverReply : int32_t {
    Stopped = -1,  // no answer: the run was stopped (or the window closed) during the wait
    None = 0,      // none yet
    Continue = 1,  // "我已完成登录或验证，继续采集", or a clean page with auto-continue
    Cancel = 2,    // "取消采集": the run stops
};
