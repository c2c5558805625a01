#include "platform/net/WebResponse.h"

#include "platform/core/Limits.h"
#include "platform/core/Streams.h"

namespace {

void SaveLines(OutputStream& out, const TextArray& lines) {
    out.WriteInt32(lines.Count());
    for (const Text& line : lines) out.WriteText(line);
}

void LoadLines(InputStream& in, TextArray& lines) {
    lines.Clear();
    int32_t count = in.ReadInt32();
    for (int32_t i = 0; i < count && i < kMaxStreamedArrayItems && in.Good(); ++i) lines.Add(in.ReadText());
}

}  // namespace

CENWU_IMPLEMENT_CLASS(WebResponse, u"CenWu_MingLingJi.WebResponse")

void WebResponse::Clear() {
    Body.Clear();
    HeaderLines.Clear();
    SetCookies.Clear();
    StatusCode = 0;
    FinalUrl.Clear();
    ErrorCode = 0;
    ErrorText.Clear();
}

void WebResponse::CopyFrom(const WebResponse& o) {
    ObjectBase::CopyFrom(o);
    Body = o.Body;
    HeaderLines = o.HeaderLines;
    SetCookies = o.SetCookies;
    StatusCode = o.StatusCode;
    FinalUrl = o.FinalUrl;
    ErrorCode = o.ErrorCode;
    ErrorText = o.ErrorText;
}

bool WebResponse::SameAs(const WebResponse& o) const {
    return ObjectBase::SameAs(o) && Body == o.Body && HeaderLines == o.HeaderLines && SetCookies == o.SetCookies &&
           StatusCode == o.StatusCode && FinalUrl == o.FinalUrl && ErrorCode == o.ErrorCode &&
           ErrorText == o.ErrorText;
}

void WebResponse::Save(OutputStream& out) const {
    out.WriteBlock(Body);
    SaveLines(out, HeaderLines);
    SaveLines(out, SetCookies);
    out.WriteInt32(StatusCode);
    out.WriteText(FinalUrl);
    out.WriteInt32(ErrorCode);
    out.WriteText(ErrorText);
}

void WebResponse::Load(InputStream& in) {
    Body = in.ReadBlock();
    LoadLines(in, HeaderLines);
    LoadLines(in, SetCookies);
    StatusCode = in.ReadInt32();
    FinalUrl = in.ReadText();
    ErrorCode = in.ReadInt32();
    ErrorText = in.ReadText();
}
