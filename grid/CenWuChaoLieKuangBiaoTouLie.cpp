#include "grid/CenWuChaoLieKuangBiaoTouLie.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuChaoLieKuangBiaoTouLie, u"CenWuMingLingJi_ChuangKouZuJian.CenWuChaoLieKuangBiaoTouLie")

void CenWuChaoLieKuangBiaoTouLie::Load(InputStream& in) {
    if (!in.Good()) return;
    Title = in.ReadText();
    Width = in.ReadInt32();
    HeaderImage = in.ReadInt32();
}

void CenWuChaoLieKuangBiaoTouLie::Save(OutputStream& out) const {
    out.WriteText(Title);
    out.WriteInt32(Width);
    out.WriteInt32(HeaderImage);
}

void CenWuChaoLieKuangBiaoTouLie::CopyFrom(const CenWuChaoLieKuangBiaoTouLie& o) {
    ObjectBase::CopyFrom(o);
    Title = o.Title;
    Width = o.Width;
    HeaderImage = o.HeaderImage;
}

bool CenWuChaoLieKuangBiaoTouLie::SameAs(const CenWuChaoLieKuangBiaoTouLie& o) const {
    return ObjectBase::SameAs(o) && Title == o.Title && Width == o.Width && HeaderImage == o.HeaderImage;
}
