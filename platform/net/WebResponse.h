#pragma once
// The reply record of one HTTP transfer.

#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

class WebResponse : public ObjectBase {
    CENWU_DECLARE_CLASS(WebResponse, ObjectBase)

public:
    WebResponse() = default;

    // Body of the last response, decoded from its content encoding; empty after
    // any failure (a partial body is never kept).
    ByteBlock Body;
    // Header lines of every response in order, redirects included; each response
    // starts with its status line ("HTTP/1.1 302 Found"). No line breaks.
    TextArray HeaderLines;
    // Values of the Set-Cookie lines of every response, in order, attributes kept.
    TextArray SetCookies;
    // Status of the last response; 0 when none arrived.
    int StatusCode = 0;
    // Address of the last request made (after redirects).
    Text FinalUrl;
    // 0 on success, else libcurl's code, with a readable description (for logs;
    // never shown to the user).
    int ErrorCode = 0;
    Text ErrorText;

    bool Failed() const { return ErrorCode != 0; }
    // The transfer ran out of time: no reply, or one that stalled on its way.
    bool TimedOut() const;
    // The transfer was cancelled (TransferCancel) before its reply was whole.
    bool Cancelled() const;
    // The transfer failed before a byte of any response came: the connection
    // was refused or reset, the name did not resolve, the time ran out before
    // the reply. A reply that began and broke off, or that came empty or with
    // an error status, is an answer; a cancelled transfer is neither.
    bool Unanswered() const;
    void Clear();

    // Body, header lines, Set-Cookie values, status, final address, error code and text.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const WebResponse& o);
    bool SameAs(const WebResponse& o) const;

private:
    // The count, then each line as a text; a forged count reads no further
    // than the stream holds.
    struct LinesForm {
        static void Save(OutputStream& out, const TextArray& lines);
        static void Load(InputStream& in, TextArray& lines);
    };
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::Body), FieldWithForm<LinesForm>(&ThisClass::HeaderLines),
                         FieldWithForm<LinesForm>(&ThisClass::SetCookies), Field(&ThisClass::StatusCode),
                         Field(&ThisClass::FinalUrl), Field(&ThisClass::ErrorCode), Field(&ThisClass::ErrorText));
    }
};
