// The super edit box: an editable box with a selection, a read-only box, and
// files dropped on the first box read into it.

#include "GalleryPage.h"

#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "platform/os/DpiScale.h"
#include "controls/DroppedFiles.h"
#include "platform/core/Arrays.h"
#include "platform/ui/LabelControl.h"

namespace {

// Gallery page that shows the same edit box control twice: an editable box that takes dropped
// files and a read-only box on a grey back, with a green status label under both that the drop
// handler updates.
class SuperEditPage : public WinForm {
public:
    LabelControl caption;
    CenWuChaoJiBianJiKuang1 keywords;
    LabelControl readOnlyCaption;
    CenWuChaoJiBianJiKuang1 readOnly;
    LabelControl status;

    SuperEditPage() {
        SetText(u"岑雾 gallery: 超级编辑框");
        SetStartCentered(true);
    }
    int DesignWidth() const override { return ScaleByDpi(520); }
    int DesignHeight() const override { return ScaleByDpi(300); }

    void CreateComponents() override {
        caption.SetText(u"关键词（每行一个，可拖放文件）：");
        caption.SetFontText(u"微软雅黑, 10, 0, 0, 0, 0, 0");
        caption.CreateAt(this, 10, 8, 250, 24, 101);
        keywords.SetText(u"手机 5G,652,653,3000\r\n笔记本电脑\r\n蓝牙耳机 降噪\r\nmechanical keyboard");
        keywords.SetAcceptFiles(true);
        // The selection is set before CreateAt, so it applies to the initial text set just above;
        // the keywords are one per line, separated by \r\n.
        keywords.SetSelection(6, 11);
        keywords.CreateAt(this, 10, 34, 250, 200, 102);
        readOnlyCaption.SetText(u"只读：");
        readOnlyCaption.SetFontText(u"微软雅黑, 10, 0, 0, 0, 0, 0");
        readOnlyCaption.CreateAt(this, 270, 8, 240, 24, 103);
        readOnly.SetText(u"右键菜单：撤销、剪切、复制、粘贴、删除、全选。\r\n只读时剪切和删除不可用。");
        // The read-only box is given a grey back so it looks different from the editable one
        // beside it.
        readOnly.SetReadOnly(true);
        readOnly.SetBackColor(0xF0F0F0);
        readOnly.CreateAt(this, 270, 34, 240, 200, 104);
        status.SetText(u"右击编辑框打开菜单");
        status.SetTextColor(0x008000);
        status.CreateAt(this, 10, 246, 500, 24, 105);
    }

    void BindEvents() override {
        // The handler is bound with the status label's liveness token as its owner, and the status
        // label is the control the handler writes to.
        Liveness::Token owner = status.GetLivenessToken();
        // On a drop, the box's current text is copied out and handed to ReadDroppedFiles with the
        // dropped list and a *.txt|*.csv pattern. The result is then written back whole, so the
        // box is updated once per drop.
        keywords.DroppedFiles.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            Text lines = keywords.GetText();
            // a.Pointer must point at a TextArray of dropped paths for this event. A dropped
            // folder reports through the callback, which writes the folder's status text into the
            // status label.
            ReadDroppedFiles(lines, *static_cast<const TextArray*>(a.Pointer), u"*.txt|*.csv", this,
                             [this](const Text& folder) { status.SetText(DroppedFolderStatus(folder)); });
            keywords.SetText(lines);
            status.SetText(u"已读取拖放的文件");
            return 0;
        }, 0, owner);
    }
};

}  // namespace

CENWU_GALLERY_PAGE("superedit", SuperEditPage);
