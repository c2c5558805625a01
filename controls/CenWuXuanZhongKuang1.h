#pragma once
// CenWuXuanZhongKuang1: the check box, a CenWuAnNiu1 in toggle style with a
// check mark of the text's height in place of the icon, face and border in the
// control's background colour and the content starting at the left edge.

#include "controls/CenWuAnNiu1.h"

class CenWuXuanZhongKuang1 : public CenWuAnNiu1 {
    CENWU_DECLARE_CLASS(CenWuXuanZhongKuang1, CenWuAnNiu1)
public:
    CenWuXuanZhongKuang1();

protected:
    void CopyFrom(const CenWuXuanZhongKuang1& o) { CenWuAnNiu1::CopyFrom(o); }
    bool SameAs(const CenWuXuanZhongKuang1& o) const { return CenWuAnNiu1::SameAs(o); }
};
