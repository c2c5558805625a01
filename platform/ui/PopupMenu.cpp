/*
 * Builds a context menu's item list from the class's definition text once, keeps it attached as
 * the object's resource, and shows part of it with QMenu or a test chooser. EnsureBuilt parses
 * lazily, so EnableItem, CheckItem and TrackPopup each build first, while IsItemEnabled and
 * ItemCount read only what was built. TrackPopup records the position, gets a choice, and posts it
 * to the owner as a command only when the owner still lives and the item is enabled.
 */
#include "platform/ui/PopupMenu.h"

#include "platform/core/Arrays.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WinControl.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

CENWU_IMPLEMENT_CLASS(PopupMenu, u"Platform.PopupMenu")

struct PopupMenu::Model {
    // One definition entry; enabled and checked start as true and false, since the flag lines are
    // not read for them.
    struct Item {
        int level = 0;
        Text caption;
        Text name;
        int id = 0;
        bool separator = false;
        bool enabled = true;
        bool checked = false;
    };
    std::vector<Item> items;
};

namespace {

// Empty until SetTestChooser; while it is set, TrackPopup asks it instead of showing a menu.
PopupMenu::Chooser& TestChooser() {
    static PopupMenu::Chooser chooser;
    return chooser;
}

// Reads an optional minus sign, then decimal digits up to the first other character: "42" gives
// 42, "-7" gives -7, "3a" gives 3.
int ToInt(const Text& t) {
    long long v = 0;
    int i = 0;
    bool neg = t[0] == u'-';
    if (neg) ++i;
    for (; i < t.Length() && t[i] >= u'0' && t[i] <= u'9' && v < 0x7FFFFFFF; ++i) v = v * 10 + (t[i] - u'0');
    return static_cast<int>(neg ? -v : v);
}

PointInfo& LastPosition() {
    static PointInfo position;
    return position;
}

}  // namespace

void PopupMenu::SetTestChooser(Chooser chooser) { TestChooser() = std::move(chooser); }

PopupMenu::Model* PopupMenu::GetModel() const { return static_cast<Model*>(Resource()); }

bool PopupMenu::EnsureBuilt() {
    if (GetModel()) return true;
    Text def = GetDesignText();
    TextArray lines = def.Split(u"\n");
    // Text that does not begin with a line "1" is no menu definition; nothing is attached, so
    // later calls try again.
    if (lines.Count() < 1 || lines[0].Trimmed() != u"1") return false;
    auto* model = new Model();
    for (int i = 1; i + 10 < lines.Count(); i += 11) {
        Model::Item item;
        item.level = ToInt(lines[i].Trimmed());
        item.caption = lines[i + 1];
        item.name = lines[i + 2];
        item.id = ToInt(lines[i + 3].Trimmed());
        // Of the five flags at i + 6 to i + 10, only the third, the separator, is read.
        item.separator = lines[i + 8].Trimmed() == u"1";
        model->items.push_back(std::move(item));
    }
    // Ownership passes to the resource with its deleter; GetModel reads it back through Resource.
    Attach(model, [](void* p) { delete static_cast<Model*>(p); });
    return true;
}

void PopupMenu::EnableItem(int id, bool enabled) {
    if (!EnsureBuilt()) return;
    for (auto& item : GetModel()->items)
        if (item.id == id && !item.separator) item.enabled = enabled;
}

// Reads only a built model, so before any build every id answers false; separators never match.
bool PopupMenu::IsItemEnabled(int id) const {
    if (Model* m = GetModel())
        for (const auto& item : m->items)
            if (item.id == id && !item.separator) return item.enabled;
    return false;
}

void PopupMenu::CheckItem(int id, bool checked) {
    if (!EnsureBuilt()) return;
    for (auto& item : GetModel()->items)
        if (item.id == id && !item.separator) item.checked = checked;
}

int PopupMenu::ItemCount() const { return GetModel() ? static_cast<int>(GetModel()->items.size()) : 0; }

PointInfo PopupMenu::LastPopupPosition() { return LastPosition(); }

int PopupMenu::TrackPopup(WinControl& owner, int screenX, int screenY) {
    RefuseInsideHeldDispatch("A popup menu");
    if (!EnsureBuilt()) return 0;
    // Recorded before the menu or chooser runs, so tests see it even when nothing is chosen.
    LastPosition() = PointInfo{screenX, screenY};
    Model* model = GetModel();
    // The menu runs a loop of its own: its handlers may destroy the owner and
    // this object with it, so afterwards only the owner's token is trusted.
    Liveness::Token ownerAlive = owner.GetLivenessToken();
    int chosen = 0;
    bool enabled = false;
    if (TestChooser()) {
        chosen = TestChooser()(*this);
        // This object is touched again only while the owner's token holds, since it may have gone
        // with the owner.
        enabled = *ownerAlive && IsItemEnabled(chosen);
    } else {
        QPointer<QMenu> menu = new QMenu(owner.NativeWidget());
        // The items under the first top entry (deeper levels shown flat).
        bool inFirstTop = false;
        for (const auto& item : model->items) {
            // The first top entry opens the range and the next one ends it; entries before the
            // first top entry are skipped.
            if (item.level <= 0) {
                if (inFirstTop) break;
                inFirstTop = true;
                continue;
            }
            if (!inFirstTop) continue;
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(ToQString(item.caption));
            a->setEnabled(item.enabled);
            // Only checked items are made checkable, so an unchecked item shows no check mark.
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            a->setData(item.id);
        }
        // exec blocks in its own event loop and gives null when the menu is dismissed.
        QAction* picked = menu->exec(QPoint(screenX, screenY));
        // A menu whose owner window went during the loop went with it.
        if (menu) {
            if (picked) {
                // The id travels as the action's data, set when the menu was filled.
                chosen = picked->data().toInt();
                enabled = picked->isEnabled();
            }
            delete menu;
        }
    }
    // A dismissed menu, id 0 or a disabled item returns 0 without posting anything.
    if (!*ownerAlive || chosen == 0 || !enabled) return 0;
    owner.PostCommand(chosen);
    return chosen;
}
