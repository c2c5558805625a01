#include "controls/CenWuXuanZhongKuang1.h"

CENWU_IMPLEMENT_CLASS(CenWuXuanZhongKuang1, u"CenWuMingLingJi_ChuangKouZuJian.CenWuXuanZhongKuang1")

CenWuXuanZhongKuang1::CenWuXuanZhongKuang1() {
    toggleStyle = 1;
    for (int i = 0; i < 4; ++i) {
        faceColours[i] = static_cast<int32_t>(0xFF000000u);
        borderColours[i] = static_cast<int32_t>(0xFF000000u);
    }
    markKind = 2;
    centreContent = 0;
    leftMargin = 0;
    // Nothing is drawn before the first show, so no redraw is needed here.
}
