#include "controls/CenWuXiangMu.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuXiangMu, u"CenWuMingLingJi_ChuangKouZuJian.CenWuXiangMu")

void CenWuXiangMu::Load(InputStream& in) {
    if (!in.Good()) return;
    Text text = in.ReadText();
    int32_t value = in.ReadInt32();
    int32_t image = in.ReadInt32();
    int32_t extra = in.ReadInt32();
    int32_t state = in.ReadInt32();
    if (!in.Good()) return;
    DisplayText = text;
    Value = value;
    ImageIndex = image;
    ExtraValue = extra;
    State = state;
}

void CenWuXiangMu::Save(OutputStream& out) const {
    out.WriteText(DisplayText);
    for (int32_t v : {Value, ImageIndex, ExtraValue, State}) out.WriteInt32(v);
}

void CenWuXiangMu::CopyFields(const CenWuXiangMu& o) {
    ObjectBase::CopyFrom(o);
    DisplayText = o.DisplayText;
    Value = o.Value;
    ImageIndex = o.ImageIndex;
    ExtraValue = o.ExtraValue;
    State = o.State;
}

bool CenWuXiangMu::SameAs(const CenWuXiangMu& o) const {
    return ObjectBase::SameAs(o) && DisplayText == o.DisplayText && Value == o.Value && ImageIndex == o.ImageIndex &&
           ExtraValue == o.ExtraValue && State == o.State;
}
