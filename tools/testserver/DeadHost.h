#pragma once
// A host on 127.0.0.1 that never gives an HTTP reply, in the ways real hosts
// fail: it refuses connections, resets them, closes them without a byte, or
// its name does not resolve. One that breaks off a reply it began is here
// too, as the case where something did come.

#include "tools/testserver/LoopbackAcceptor.h"

#include <string>

class DeadHost {
public:
    enum class Kind {
        Refuses,         // a port bound and never listened on: every connect is refused
        Resets,          // reads the request, then resets the connection
        ClosesSilently,  // reads the request, then closes without sending anything
        BreaksOffReply,  // reads the request, sends a status line and part of the body, resets
        Unresolvable,    // a name the resolver rejects itself (a 64-character label), so no
                         // query leaves the machine
    };

    explicit DeadHost(Kind kind) : kind_(kind) {}
    DeadHost(const DeadHost&) = delete;
    DeadHost& operator=(const DeadHost&) = delete;

    // Takes a free port on 127.0.0.1 (none for Unresolvable); false when it cannot.
    bool Start();
    void Stop();

    // "http://127.0.0.1:<port>", or the unresolvable name's address.
    std::string BaseUrl() const;
    std::string Url(const std::string& pathAndQuery) const { return BaseUrl() + pathAndQuery; }
    // Connections accepted so far (always 0 for Refuses and Unresolvable).
    int Connections() const { return acceptor_.Accepted(); }
    // Waits (bounded) until at least count connections were accepted.
    bool WaitForConnections(int count, int timeoutMs) const;

private:
    void Serve(int client);

    const Kind kind_;
    LoopbackAcceptor acceptor_;
};
