#pragma once
// CommonDialog: the system's open-file and save-file dialogs.
//
// The filter is "description|pattern|description|pattern..." where a pattern
// may list several with ";" ("*.csv;*.txt"). The default extension (without
// the dot) is added to a typed name that has none.

#include "platform/core/Text.h"

#include <functional>

class WinControl;

class CommonDialog {
public:
    enum Mode : int { OpenFile = 0, SaveFile = 1 };

    Mode DialogMode = OpenFile;
    Text Filter;
    Text DefaultExtension;
    Text Title;
    // In: the proposed name (or path); out: the chosen path.
    Text FileName;
    Text InitialFolder;
    WinControl* Owner = nullptr;

    // Shows the dialog; true and FileName set when the user confirmed.
    bool Open();

    // The filter as the platform's dialog lists it ("desc (*.a *.b)" per pair).
    static Text ToNativeFilter(const Text& filter);

    // Tests: answers in place of the user. The responder sees the prepared
    // dialog, may set FileName, and returns true to confirm.
    using Responder = std::function<bool(CommonDialog& dialog)>;
    static void SetTestResponder(Responder responder);
};
