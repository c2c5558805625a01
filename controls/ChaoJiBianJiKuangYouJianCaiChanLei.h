#pragma once
// The super edit box's right-click menu: undo, cut, copy, paste, delete and
// select all under one top entry, built by the platform's popup menu from the
// definition text below. Copies share the built menu; it streams nothing.

#include "platform/ui/PopupMenu.h"

// Command ids of the menu's items.
enum SuperEditMenuCommand : int {
    SuperEditMenuTop = 9000,
    SuperEditUndo = 9001,
    SuperEditCut = 9002,
    SuperEditCopy = 9003,
    SuperEditPaste = 9004,
    SuperEditDelete = 9005,
    SuperEditSelectAll = 9006,
};

class ChaoJiBianJiKuangYouJianCaiChanLei : public PopupMenu {
    CENWU_DECLARE_CLASS(ChaoJiBianJiKuangYouJianCaiChanLei, PopupMenu)
public:
    ChaoJiBianJiKuangYouJianCaiChanLei() = default;

    Text GetDesignText() const override;

protected:
    void CopyFrom(const ChaoJiBianJiKuangYouJianCaiChanLei& o) { PopupMenu::CopyFrom(o); }
    bool SameAs(const ChaoJiBianJiKuangYouJianCaiChanLei& o) const { return PopupMenu::SameAs(o); }
};
