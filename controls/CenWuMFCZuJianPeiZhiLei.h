#pragma once
// CenWuMFCZuJianPeiZhiLei: the settings set extended by one operation per kind
// of window component. With SaveMode nonzero each operation stores the
// component's state in the current section; with SaveMode 0 it reads the state
// back and applies it, the component's current state being the default, so a
// missing key changes nothing.
//
// Keys are a type word followed by the name argument. An empty name is
// replaced by a text of the component (its title, component name or caption,
// as each operation says), taken the first time the component is handled and
// remembered for it (the key cache), so that a later change of that text does
// not change its key. Each operation returns the complete key.

#include "foundation/settings/CenWuPeiZhiLei.h"
#include "foundation/containers/OrderedMaps.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"

#include <cstdint>
#include <map>
#include <memory>

class CenWuAnNiu1;
class CenWuChaoJiBianJiKuang1;
class CenWuXuanZeGa2;
class CenWuZuGeKuang1;
class CenWuXuanZhongKuang1;
class EditControl;
class WinControl;

class CenWuMFCZuJianPeiZhiLei : public CenWuPeiZhiLei {
    CENWU_DECLARE_CLASS(CenWuMFCZuJianPeiZhiLei, CenWuPeiZhiLei)
public:
    CenWuMFCZuJianPeiZhiLei() = default;

    // Nonzero: the operations save; 0: they restore.
    int32_t SaveMode = 0;

    // Position and show state of a window, under "窗口位置<DPI" + DPI text + ">"
    // + name (empty name: the window's title), as "left,top,width,height,state"
    // with the frame's position and the client's size, the pair Move takes, so
    // the rectangle stays the same over any number of saves and restores.
    // State: 3 maximised, 2 minimised, else 0. Restore does nothing while Ctrl
    // is down or when nothing is stored; state 3 maximises, state 2 applies
    // nothing, any other applies the rectangle. A form placed where no screen
    // shows enough of it, or stored without a size (its current size is then
    // kept), is moved onto the primary screen. Stored numbers are held within
    // +-1048576 (sizes from 0).
    Text SyncWindowPosition(WinControl& window, const Text& name = Text());
    // An edit box's text under "编辑框" + name (empty: the component name).
    Text SyncEditBox(EditControl& box, const Text& name = Text());
    // A super edit box's whole text in the side file of "岑雾超级编辑框" + name
    // (empty: the component name), line breaks as CR LF. A restored text stands
    // for its file as the box shows it, so an unchanged list is not rewritten.
    Text SyncSuperEditBox(CenWuChaoJiBianJiKuang1& box, const Text& name = Text());
    // A check box's checked value as "真"/"假" under "岑雾选中框" + name (empty:
    // the caption). Restore sets it, and redraws, only when it differs; no
    // event is raised.
    Text SyncCheckBox(CenWuXuanZhongKuang1& box, const Text& name = Text());
    // A button's name text (where the application keeps the button's data)
    // under "岑雾按钮" + name (empty: the caption), in the key's side file when
    // inSideFile, else as a section entry. Restore redraws nothing.
    Text SyncButton(CenWuAnNiu1& button, const Text& name = Text(), bool inSideFile = false);
    // A combo box's selected index (-1 for none) under "组合框" + name (empty:
    // the hint text, or the component name when that is empty); restore
    // selects the stored index (the current one when nothing is stored), which
    // updates the edit part and raises ItemTextApplying. A colour list keeps
    // its colour value under the key + ".颜色" instead, restored through
    // SelectByValue; that key is the one returned.
    Text SyncComboBox(CenWuZuGeKuang1& box, const Text& name = Text());
    // A tab strip's selected tab under "岑雾选择夹" + name (empty: the component
    // name). Restore selects the stored tab; with nothing stored the strip is
    // left alone (its headers may not exist yet, and its own selection must not
    // be read as none). An index that names no tab, stored or selected, is
    // taken as the first tab, so -1 is never written.
    Text SyncTabStrip(CenWuXuanZeGa2& strip, const Text& name = Text());

    // The DPI text of window keys: the process's DPI scale as "%.15G" ("1",
    // "1.25"), "0" when its magnitude is at most 0.000001.
    static Text DpiText();

    // The fields of CenWuPeiZhiLei, then the key cache (which streams nothing)
    // and SaveMode. A short stream changes nothing.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuMFCZuJianPeiZhiLei& o);
    // Identity (as for every settings set) and the same SaveMode.
    bool SameAs(const CenWuMFCZuJianPeiZhiLei& o) const;

private:
    // typeWord + name, or typeWord + the remembered (or now remembered) text
    // of the component when name is empty.
    Text MakeKey(const WinControl& component, const Text& typeWord, const Text& name, const Text& ownText);

    // Component identity -> the text its key was first made from.
    BianZhengShuDaoWenBenXingHaXiBiao keyCache_;
    // The liveness of the component each entry was made for: a new component
    // at the address of a destroyed one does not inherit its key.
    std::map<intptr_t, std::weak_ptr<std::atomic<bool>>> keyOwners_;

    // After the settings' own form. The key cache is written but a loaded
    // object keeps its own; the key owners are copied only.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopied | kFieldSavedOnly>(&ThisClass::keyCache_), Field(&ThisClass::SaveMode),
                         Field<kFieldCopied>(&ThisClass::keyOwners_));
    }
};
