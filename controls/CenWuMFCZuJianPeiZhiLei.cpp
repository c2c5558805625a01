#include "controls/CenWuMFCZuJianPeiZhiLei.h"

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "controls/CenWuXuanZeGa2.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "controls/CenWuZuGeKuang1.h"
#include "controls/WindowHelpers.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Arrays.h"
#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Screens.h"
#include "platform/ui/WinForm.h"

#include <algorithm>
#include <cmath>

CENWU_IMPLEMENT_CLASS(CenWuMFCZuJianPeiZhiLei, u"CenWu_MingLingJi.CenWuMFCZuJianPeiZhiLei")

namespace {

// Show states of a stored window position.
constexpr int32_t kShowNormal = 0;
constexpr int32_t kShowMinimized = 2;
constexpr int32_t kShowMaximized = 3;

// A form counts as visible when at least this much of it, in each direction
// (all of a smaller form), lies on one screen's work area.
constexpr int kMinVisibleWindowPart = 40;

// Stored coordinates and sizes are held within this magnitude, so a damaged
// value cannot overflow the rectangle's arithmetic.
constexpr int32_t kMaxStoredCoordinate = 1 << 20;

int32_t ShowStateOf(const WinControl& window) {
    const WinForm* form = KindCast<WinForm>(&window);
    if (!form) return kShowNormal;
    switch (form->GetWindowState()) {
    case WindowMaximized:
        return kShowMaximized;
    case WindowMinimized:
        return kShowMinimized;
    default:
        return kShowNormal;
    }
}

bool ShowsEnough(const RectInfo& r, const RectInfo& area) {
    int w = std::min(r.Right, area.Right) - std::max(r.Left, area.Left);
    int h = std::min(r.Bottom, area.Bottom) - std::max(r.Top, area.Top);
    return w >= std::min(r.Width(), kMinVisibleWindowPart) && h >= std::min(r.Height(), kMinVisibleWindowPart);
}

// A top-level window's rectangle moved onto the primary screen when no screen
// shows enough of it: shrunk to the work area and centred there.
RectInfo PlaceOnScreen(RectInfo r) {
    std::vector<RectInfo> areas = GetScreenWorkAreas();
    if (areas.empty()) return r;
    for (const RectInfo& area : areas)
        if (ShowsEnough(r, area)) return r;
    const RectInfo& primary = areas.front();
    int w = std::min(r.Width(), primary.Width());
    int h = std::min(r.Height(), primary.Height());
    int left = primary.Left + (primary.Width() - w) / 2;
    int top = primary.Top + (primary.Height() - h) / 2;
    return RectInfo{left, top, left + w, top + h};
}

bool IsTopLevel(const WinControl& window) {
    return window.IsKindOf<WinForm>() || (window.HasWindow() && !window.GetParent());
}

}  // namespace

Text CenWuMFCZuJianPeiZhiLei::DpiText() {
    double scale = GetDpiScale();
    if (!(std::fabs(scale) > 0.000001)) return u"0";
    return FormatGeneral15(scale);
}

Text CenWuMFCZuJianPeiZhiLei::MakeKey(const WinControl& component, const Text& typeWord, const Text& name,
                                      const Text& ownText) {
    if (!name.IsEmpty()) return typeWord + name;
    const intptr_t id = reinterpret_cast<intptr_t>(&component);
    Liveness::Token alive = component.GetLivenessToken();
    auto owner = keyOwners_.find(id);
    const Text* cached = keyCache_.Find(id);
    if (cached && owner != keyOwners_.end() && owner->second.lock() == alive) return typeWord + *cached;
    keyCache_.Set(id, ownText);
    keyOwners_[id] = alive;
    return typeWord + ownText;
}

Text CenWuMFCZuJianPeiZhiLei::SyncWindowPosition(WinControl& window, const Text& name) {
    Text key = MakeKey(window, Text(u"窗口位置<DPI") + DpiText() + u">", name, window.GetText());
    if (SaveMode) {
        TextArray parts{Text::FromInt(window.GetLeft()), Text::FromInt(window.GetTop()),
                        Text::FromInt(window.GetClientWidth()), Text::FromInt(window.GetClientHeight()),
                        Text::FromInt(ShowStateOf(window))};
        SetText(key, parts.Join(u","));
        return key;
    }
    // Ctrl held at start-up keeps the designed place.
    if (IsKeyDown(VK_CONTROL)) return key;
    TextArray parts = GetText(key, Text()).SplitByChars(u",", true, true);
    if (parts.IsEmpty()) return key;
    parts.Resize(5);
    int32_t v[5];
    for (int i = 0; i < 5; ++i) v[i] = ParseInt(parts[i]);
    for (int i = 0; i < 4; ++i) v[i] = std::clamp(v[i], i < 2 ? -kMaxStoredCoordinate : 0, kMaxStoredCoordinate);
    const int32_t state = v[4];
    if (state == kShowMaximized) {
        if (WinForm* form = KindCast<WinForm>(&window)) form->SetWindowState(WindowMaximized);
        return key;
    }
    if (state == kShowMinimized) return key;
    RectInfo r{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    if (IsTopLevel(window)) {
        // Stored without a size: the window keeps the one it has.
        if (r.Width() <= 0 || r.Height() <= 0)
            r = RectInfo{r.Left, r.Top, r.Left + window.GetClientWidth(), r.Top + window.GetClientHeight()};
        r = PlaceOnScreen(r);
    }
    window.Move(r.Left, r.Top, r.Width(), r.Height());
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncEditBox(EditControl& box, const Text& name) {
    Text key = MakeKey(box, u"编辑框", name, box.GetName());
    if (SaveMode) SetText(key, box.GetText());
    else box.SetText(GetText(key, box.GetText()));
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncSuperEditBox(CenWuChaoJiBianJiKuang1& box, const Text& name) {
    Text key = MakeKey(box, u"岑雾超级编辑框", name, box.GetName());
    if (SaveMode) {
        SetFileText(key, box.GetText());
    } else {
        box.SetText(GetFileText(key, box.GetText()));
        // The box keeps line breaks as CR LF: a file saved with LF alone is
        // not the user's change, and is left as it is until the list changes.
        TakeShownFileText(key, box.GetText());
    }
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncCheckBox(CenWuXuanZhongKuang1& box, const Text& name) {
    Text key = MakeKey(box, u"岑雾选中框", name, box.GetCaption());
    const bool checked = box.checked != 0;
    if (SaveMode) SetBool(key, checked);
    else if (GetBool(key, checked) != checked) box.SetChecked(checked ? 0 : 1);
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncButton(CenWuAnNiu1& button, const Text& name, bool inSideFile) {
    Text key = MakeKey(button, u"岑雾按钮", name, button.GetCaption());
    if (SaveMode) {
        if (inSideFile) SetFileText(key, button.GetName());
        else SetText(key, button.GetName());
    } else {
        button.SetName(inSideFile ? GetFileText(key, button.GetName()) : GetText(key, button.GetName()));
    }
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncComboBox(CenWuZuGeKuang1& box, const Text& name) {
    Text key = MakeKey(box, u"组合框", name, box.HintText.IsEmpty() ? box.GetName() : box.HintText);
    if (box.ColourList > 0) {
        key += u".颜色";
        const int32_t colour = box.GetItemValue();
        if (SaveMode) SetInt(key, colour);
        else box.SelectByValue(GetInt(key, colour));
        return key;
    }
    const int index = box.GetSelectedIndex();
    if (SaveMode) SetInt(key, index);
    else box.SelectIndex(GetInt(key, index));
    return key;
}

Text CenWuMFCZuJianPeiZhiLei::SyncTabStrip(CenWuXuanZeGa2& strip, const Text& name) {
    Text key = MakeKey(strip, u"岑雾选择夹", name, strip.GetName());
    // An index that names no tab would show no page at all, at every start
    // after: it is taken as the first tab, both ways.
    if (SaveMode) {
        SetInt(key, std::max(strip.GetCurrentIndex(), 0));
    } else if (FindValue(CurrentSection, key)) {
        const int index = GetInt(key, 0);
        strip.SelectTab(index >= 0 && index < strip.headers.Count() ? index : 0);
    }
    return key;
}

void CenWuMFCZuJianPeiZhiLei::CopyFrom(const CenWuMFCZuJianPeiZhiLei& o) {
    CenWuPeiZhiLei::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuMFCZuJianPeiZhiLei::SameAs(const CenWuMFCZuJianPeiZhiLei& o) const {
    return CenWuPeiZhiLei::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuMFCZuJianPeiZhiLei::Save(OutputStream& out) const {
    CenWuPeiZhiLei::Save(out);
    SaveFields(Fields(), out, *this);
}

void CenWuMFCZuJianPeiZhiLei::Load(InputStream& in) {
    // Staged, so that a short stream changes nothing.
    CenWuPeiZhiLei staged;
    staged.Load(in);
    CenWuMFCZuJianPeiZhiLei loaded;
    LoadFields(Fields(), in, loaded);
    if (!in.Good()) return;
    const bool nullObject = IsNullObject();
    const intptr_t tag = UserTag();
    CenWuPeiZhiLei::CopyFrom(staged);
    SetNullObject(nullObject);
    SetUserTag(tag);
    TakeLoadedFields(Fields(), *this, loaded);
}
