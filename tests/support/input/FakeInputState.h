#pragma once
// A key and button state for tests: keys and buttons are down only when the
// test says so, and the cursor stands where it puts it. Installed in place of
// the system state, it drives hover, press-and-hold and Ctrl-clicks without a
// real pointer.

#include "platform/ui/InputState.h"

#include <unordered_set>

class FakeInputState final : public InputState {
public:
    short GetAsyncKeyState(int vk) override {
        auto has = [&](int k) { return keys_.count(k) > 0; };
        bool down = has(vk);
        // The generic modifier keys follow their left and right keys, as on Windows.
        if (vk == VK_SHIFT) down = down || has(VK_LSHIFT) || has(VK_RSHIFT);
        if (vk == VK_CONTROL) down = down || has(VK_LCONTROL) || has(VK_RCONTROL);
        if (vk == VK_MENU) down = down || has(VK_LMENU) || has(VK_RMENU);
        return down ? static_cast<short>(0x8000) : 0;
    }
    PointInfo GetCursorPos() override { return cursor_; }

    void SetKeyDown(int vk, bool down) {
        if (down) keys_.insert(vk);
        else keys_.erase(vk);
    }
    void SetCursorPos(int x, int y) { cursor_ = PointInfo{x, y}; }
    void Clear() { keys_.clear(); }

private:
    std::unordered_set<int> keys_;
    PointInfo cursor_;
};

// Installs a fake input state for the lifetime of the scope.
class ScopedFakeInputState {
public:
    ScopedFakeInputState() { InputState::Install(&state_); }
    ~ScopedFakeInputState() { InputState::Install(nullptr); }
    ScopedFakeInputState(const ScopedFakeInputState&) = delete;
    ScopedFakeInputState& operator=(const ScopedFakeInputState&) = delete;
    FakeInputState& operator*() { return state_; }
    FakeInputState* operator->() { return &state_; }

private:
    FakeInputState state_;
};
