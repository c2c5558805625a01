/*
 * Gives the rich edit box its own right-click menu: a right-button press runs UpdateMenuState,
 * which enables items from the selection, read-only state, undo and paste availability and then
 * opens the menu. The chosen item returns later as a WM_COMMAND through WindowMessage, and
 * RunMenuCommand applies it to the box. Both bindings use eventOwner_'s token, which the
 * destructor drops before unbinding. Load and Save go through the field list: the tool-tip and
 * name via TipAndNameForm, then the menu.
 */
#include "controls/CenWuChaoJiBianJiKuang1.h"

#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"
#include "platform/ui/UiTypes.h"

CENWU_IMPLEMENT_CLASS(CenWuChaoJiBianJiKuang1, u"CenWuMingLingJi_ChangYongJiChengLei.CenWuChaoJiBianJiKuang1")

namespace {

// Where the menu opens relative to the cursor.
constexpr int kMenuOffset = 3;

}  // namespace

CenWuChaoJiBianJiKuang1::CenWuChaoJiBianJiKuang1() { InitChildren(); }

CenWuChaoJiBianJiKuang1::~CenWuChaoJiBianJiKuang1() {
    eventOwner_.reset();
    RightButtonDown.Unbind();
    WindowMessage.Unbind();
}

void CenWuChaoJiBianJiKuang1::InitChildren() {
    eventOwner_ = std::make_unique<Liveness>();
    SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    RightButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnRightButtonDown(); }, 0,
                         eventOwner_->GetToken());
    AttachListener();
    WindowMessage.Bind([this](ObjectBase*, intptr_t, EventArgs& a) { return OnWindowMessage(a); }, 0,
                       eventOwner_->GetToken());
    AttachListener();
}

int CenWuChaoJiBianJiKuang1::OnRightButtonDown() { return UpdateMenuState(); }

int CenWuChaoJiBianJiKuang1::UpdateMenuState() {
    int selected = 0;
    if (HasWindow()) {
        int start = 0, end = 0;
        GetSelection(start, end);
        // Only the length matters: any non-empty selection enables cut, copy and delete.
        selected = end - start;
    } else {
        // Without a window the stored selection end is taken as the count; select all stores -1
        // there, which the clamp below turns into 0, so cut, copy and delete stay disabled.
        selected = GetStoredSelectionEnd();
    }
    if (selected < 0) selected = 0;
    const bool editable = !IsReadOnly();
    // Undo and paste follow the box's own queries, not the selection; select all is enabled in
    // every state.
    RightClickMenu.EnableItem(SuperEditUndo, CanUndo());
    RightClickMenu.EnableItem(SuperEditCut, selected > 0 && editable);
    RightClickMenu.EnableItem(SuperEditCopy, selected > 0);
    RightClickMenu.EnableItem(SuperEditPaste, CanPaste());
    RightClickMenu.EnableItem(SuperEditDelete, selected > 0 && editable);
    RightClickMenu.EnableItem(SuperEditSelectAll, true);
    SetFocus();
    PointInfo cursor = GetCursorPos();
    // The chosen item comes back through WindowMessage; the box may be gone
    // by then, so nothing here touches it after the menu.
    RightClickMenu.TrackPopup(*this, cursor.X + kMenuOffset, cursor.Y + kMenuOffset);
    return 0;
}

int CenWuChaoJiBianJiKuang1::OnWindowMessage(const EventArgs& args) {
    // Arg2 of a WM_COMMAND carries the menu item's id; every other message is ignored.
    if (args.Arg1 == WM_COMMAND) RunMenuCommand(static_cast<int>(args.Arg2));
    return 0;
}

void CenWuChaoJiBianJiKuang1::RunMenuCommand(int commandId) {
    switch (commandId) {
    case SuperEditUndo:
        Undo();
        break;
    case SuperEditCut:
        Cut();
        break;
    case SuperEditCopy:
        Copy();
        break;
    case SuperEditPaste:
        Paste();
        break;
    case SuperEditDelete:
        Clear();
        break;
    case SuperEditSelectAll:
        SetStoredSelectionEnd(-1);
        SetSelection(0, -1);
        break;
    default:
        break;
    }
}

void CenWuChaoJiBianJiKuang1::CopyFrom(const CenWuChaoJiBianJiKuang1& o) {
    RichEditControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void CenWuChaoJiBianJiKuang1::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuChaoJiBianJiKuang1::TipAndNameForm::Load(InputStream& in, CenWuChaoJiBianJiKuang1& box) {
    Text toolTip = in.ReadText();
    Text name = in.ReadText();
    // A failed read leaves both the tool-tip and the name untouched, never just one of them.
    if (!in.Good()) return;
    box.SetToolTipText(toolTip);
    box.SetName(name);
}

void CenWuChaoJiBianJiKuang1::TipAndNameForm::Save(OutputStream& out, const CenWuChaoJiBianJiKuang1& box) {
    out.WriteText(box.GetToolTipText());
    out.WriteText(box.GetName());
}

void CenWuChaoJiBianJiKuang1::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
