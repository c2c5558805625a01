#pragma once
// PopupMenu: a context menu built from the definition text of its class.
//
// Definition: lines separated by "\n"; the first line is "1"; then eleven
// lines per entry: level ("0" top entries, "1" their items...), caption, name,
// command id (decimal), two unused lines, five flags "0"/"1" (the third marks a
// separator). Copies share the built menu.

#include "platform/ui/DesignableObject.h"
#include "platform/ui/UiTypes.h"

#include <functional>

class WinControl;

class PopupMenu : public DesignableObject {
    CENWU_DECLARE_CLASS(PopupMenu, DesignableObject)
public:
    PopupMenu() = default;

    // Builds the menu from GetDesignText when not built yet; false when the
    // text is not a menu definition.
    bool EnsureBuilt();
    // Items by command id; unknown ids are ignored (IsItemEnabled gives false).
    void EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    void CheckItem(int id, bool checked);
    // Number of entries, separators included.
    int ItemCount() const;

    // Shows the items under the first top entry at a screen position and, when
    // one is chosen, delivers it to owner as the raw WM_COMMAND message (Arg2 =
    // the id). Returns the chosen id, 0 for none (also when the owner went
    // while the menu was open).
    int TrackPopup(WinControl& owner, int screenX, int screenY);
    // Where the last menu was shown (screen), for tests.
    static PointInfo LastPopupPosition();

    // Tests: answers the menu instead of the user (returns an id or 0).
    using Chooser = std::function<int(const PopupMenu& menu)>;
    static void SetTestChooser(Chooser chooser);

private:
    struct Model;
    Model* GetModel() const;
};
