#pragma once
// Text carets stop blinking once the user has left the program alone for a
// while, as the Linux desktop's own toolkit does by default: a blinking caret
// wakes the program twice a second for as long as an editor has the focus (a
// list's box left open, say). The caret then stays shown. The next key press,
// click or focus change anywhere in the program brings the user's blink back.
// A flash time of 0 (the user wants no blink) is left alone.

class CaretBlinkRest {
public:
    static constexpr int kRestMs = 10000;

    // Starts watching the program's input (once; needs the application
    // object). restMs: how long without input before the carets rest.
    static void Install(int restMs = kRestMs);
    // Stops watching and gives the carets the user's blink back.
    static void Uninstall();
    // True while the carets rest.
    static bool Resting();
    // The installed watch's rest; 0 when none is installed.
    static int RestMs();
    // Gives the installed watch a new rest, counted from now, and the carets
    // their blink back meanwhile (tests shorten it); false when none is
    // installed.
    static bool SetRestMs(int restMs);
};
