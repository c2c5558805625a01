#pragma once
// One request of the web access object as a value: what the arguments of
// CenWuWangYeFangWenLei::PerformRequest say, by name. The defaults are a GET
// of the raw reply with the default headers.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <optional>

struct WebRequest {
    Text url;
    // nullopt = GET, else POST with these bytes.
    std::optional<ByteBlock> body;
    // -1 the raw reply; 0 detect the charset; 1-8 CharsetNameByIndex. Except
    // with -1 the reply is converted to UTF-16.
    int32_t selector = -1;
    int32_t timeoutMs = 60000;
    // Cookie header content, sent only to the address's own site.
    Text cookies;
    // "" direct; "IE" the environment's proxy; else lines of
    // "address[,user[,password]]", one line per transfer in turn.
    Text proxy;
    // "-1" none, "" the completed address, else the value.
    Text referer;
    // "" none.
    Text contentType;
    // "-1" none, "" the default one.
    Text userAgent;
    // Further header lines separated by "\r\n".
    Text extraHeaders;
    // Follows page-level redirects while the depth is below
    // kMaxPageRedirectDepth, looking only at the start of the page
    // (kMaxRedirectSearchChars).
    bool follow = false;
    // Asked on the calling thread before each transfer and, while a worker
    // transfers, after each message: true ends the request at once, the
    // transfer abandoned and no reply kept (LastRequestCancelled). Empty: the
    // request runs to its reply or its time-out.
    std::function<bool()> cancelled;
};
