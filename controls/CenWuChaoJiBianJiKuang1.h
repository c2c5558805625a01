#pragma once
// CenWuChaoJiBianJiKuang1: the multi-line text box of the keyword panel and the
// input box. A rich edit box in the font "微软雅黑, 11, 0, 0, 0, 0, 0" with its
// own right-click menu (ChaoJiBianJiKuangYouJianCaiChanLei): the menu opens on
// right-button down, 3 pixels right of and below the cursor, with its items
// enabled from the box's state at that moment; a chosen item comes back as the
// raw command message and runs on the box. Text crosses the boundary with CR
// LF line breaks.
//
// The box binds its own RightButtonDown and WindowMessage events; owners bind
// the others (DroppedFiles, TextChanged, ...). A copy is a fresh box with the
// rich edit box's properties; a box equals only itself.

#include "controls/ChaoJiBianJiKuangYouJianCaiChanLei.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/RichEditControl.h"

#include <memory>

class CenWuChaoJiBianJiKuang1 : public RichEditControl {
    CENWU_DECLARE_CLASS(CenWuChaoJiBianJiKuang1, RichEditControl)
public:
    CenWuChaoJiBianJiKuang1();
    // Unbinds the box's handlers before anything else goes.
    ~CenWuChaoJiBianJiKuang1() override;

    // Enables the menu's items from the box's state, gives the box the focus
    // and shows the menu at the cursor plus (3, 3). 0.
    int UpdateMenuState();
    // Runs a menu command (SuperEditMenuCommand); other ids do nothing. Undo,
    // cut, copy, paste and delete need the window; select all also works
    // before it exists.
    void RunMenuCommand(int commandId);

    // The tool-tip text, the name text, then the menu (which adds nothing).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    ChaoJiBianJiKuangYouJianCaiChanLei RightClickMenu;

protected:
    void CopyFrom(const CenWuChaoJiBianJiKuang1& o);
    bool SameAs(const CenWuChaoJiBianJiKuang1& o) const { return this == &o; }

private:
    void InitChildren();
    int OnRightButtonDown();
    int OnWindowMessage(const EventArgs& args);

    // Owner of the box's own bindings; goes first when the box is destroyed,
    // so a late event calls no handler.
    std::unique_ptr<Liveness> eventOwner_;

    // The tool-tip text and the name (the window's, no fields of this class),
    // both read before either is set.
    struct TipAndNameForm {
        static void Save(OutputStream& out, const CenWuChaoJiBianJiKuang1& box);
        static void Load(InputStream& in, CenWuChaoJiBianJiKuang1& box);
    };
    // The menu streams but is never copied: each box keeps its own.
    static constexpr auto Fields() {
        return FieldList(ValueWithForm<ThisClass, TipAndNameForm, kFieldStreamed>(),
                         Field<kFieldStreamed>(&ThisClass::RightClickMenu), Field<kFieldUnused>(&ThisClass::eventOwner_));
    }
};
