// The grid as a window: children, metrics, header and body painting.

#include "grid/CenWuChaoLieKuang.h"

#include "controls/ControlDpi.h"

#include <algorithm>
#include <cmath>

void CenWuChaoLieKuang::CreateComponents() {}
void CenWuChaoLieKuang::BindEvents() {}

void CenWuChaoLieKuang::UpdateMetrics() {
    PainterControl& body = BodyBuffer;
    DotsWidth = body.MeasureText(u"..").Width;
    CellFont.ParseText(CellFontName + u", " + Text::FromInt(CellFontSize) + u", 0, 0, 0, 0, 0");
    body.SetFontText(CellFont.ToText());
    TextHeight = body.MeasureText(u"A").Height;
    if (RowHeightSetting < 1) RowHeight = TextHeight + ScaleByDpi(6);
    else RowHeight = TruncateToIntRange(RowHeightSetting * ControlDpiFactor());
    RowHeight = std::max({RowHeight, CheckBoxSize, TextHeight, RowImageSize});
    double rows = (body.GetClientHeight() - 2) / static_cast<double>(RowHeight + RowSpacing);
    VisibleRowCount = static_cast<int32_t>(std::ceil(rows));
    body.SetBackColor(static_cast<uint32_t>(BodyColour));
}

void CenWuChaoLieKuang::PaintRowsNow(const RowPaintRequest&) {}
void CenWuChaoLieKuang::PaintHeaderNow(int32_t) {}
