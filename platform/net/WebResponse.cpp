#include "platform/net/WebResponse.h"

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
