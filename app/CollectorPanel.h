#pragma once
// The keyword panel and main window as a run uses them: the start button's
// caption (written only: the collector owns the run's phase), the settings,
// the end-of-run report. The panel implements it; tests put a double in its place.

#include "platform/core/Text.h"

class CollectorPanel {
public:
    virtual ~CollectorPanel() = default;
    virtual void SetStartCaption(const Text& caption) = 0;
    // Saves the panel's options and writes the settings file.
    virtual void SaveSettings() = 0;
    virtual void BringWindowToFront() = 0;
    // The text titled "失败代码", for reading only (ShowTextForReading).
    virtual void ShowFailureCode(const Text& text) = 0;
    // A message box captioned "信息:" with an information icon.
    virtual void ShowInformation(const Text& text) = 0;
};
