#pragma once
// One HTTP transfer as a value: what NetAccess::SendRequest sends, by name.

#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <memory>
#include <optional>

class TransferCancel;

struct NetRequest {
    Text url;
    // A NetAccess::Method (0 GET, 1 POST, 2 HEAD, ...).
    int method = 0;
    // nullopt = no body (a POST then sends an empty one).
    std::optional<ByteBlock> body;
    // "Name: value" each, sent in this order.
    TextArray headerLines;
    // The Cookie header's content; empty sends none (the handle's own cookie
    // engine still sends what earlier replies set).
    Text cookies;
    // Empty = every encoding libcurl decodes.
    Text acceptEncoding;
    // Empty = direct, NetAccess::ProxyFromEnvironment() = the proxy variables
    // of the environment, else the proxy's address ("http://host:port").
    Text proxy;
    Text proxyUser;
    Text proxyPassword;
    // For the whole transfer, redirects included; below 1 = none.
    int timeoutMs = 0;
    // Lets another thread end the transfer early (TransferCancel); null = it
    // runs to its end or its time-out.
    std::shared_ptr<TransferCancel> cancel;
};
