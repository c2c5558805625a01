/*
 * Implements the reply record: Clear empties every field, TimedOut and Cancelled map libcurl's
 * error codes, and copying, comparing and streaming all walk the same field list. Both text arrays
 * stream through LinesForm as a 32-bit count followed by each line.
 */
#include "platform/net/WebResponse.h"

#include "platform/core/Limits.h"
#include "platform/core/Streams.h"

#include <curl/curl.h>

CENWU_IMPLEMENT_CLASS(WebResponse, u"CenWu_MingLingJi.WebResponse")

void WebResponse::Clear() {
    Body.Clear();
    HeaderLines.Clear();
    SetCookies.Clear();
    // 0 is the "no response arrived" value the header promises, so a failed transfer leaves it
    // there.
    StatusCode = 0;
    FinalUrl.Clear();
    ErrorCode = 0;
    ErrorText.Clear();
}

bool WebResponse::TimedOut() const { return ErrorCode == CURLE_OPERATION_TIMEDOUT; }

bool WebResponse::Cancelled() const { return ErrorCode == CURLE_ABORTED_BY_CALLBACK; }

// Every response, redirects included, starts its header lines with its status line.
bool WebResponse::Unanswered() const { return Failed() && !Cancelled() && HeaderLines.IsEmpty(); }

void WebResponse::CopyFrom(const WebResponse& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool WebResponse::SameAs(const WebResponse& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void WebResponse::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void WebResponse::LinesForm::Save(OutputStream& out, const TextArray& lines) {
    // The count is written as a 32-bit integer, the form Load reads back.
    out.WriteInt32(lines.Count());
    for (const Text& line : lines) out.WriteText(line);
}

void WebResponse::LinesForm::Load(InputStream& in, TextArray& lines) {
    lines.Clear();
    int32_t count = in.ReadInt32();
    // Stops at the first of three limits: the stored count, kMaxStreamedArrayItems, or a failed
    // read, so a count of two billion on a short stream reads only the lines actually present.
    for (int32_t i = 0; i < count && i < kMaxStreamedArrayItems && in.Good(); ++i) lines.Add(in.ReadText());
}

void WebResponse::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
