#pragma once
// Presence of the browser engine the embedded view runs on.

#include "platform/core/Text.h"

#include <functional>

// The engine's version ("6.4.2 (Chromium 102...)") when its helper process and
// resources are installed; "" when any of them is missing. Never downloads or
// starts anything.
Text GetBrowserRuntimeVersion();

// Paths of the engine parts that are missing, one per line; "" when complete.
Text MissingBrowserRuntimeParts();

// The distribution packages that hold the helper process and the resources.
Text BrowserRuntimePackages();

// Tests replace the probe behind GetBrowserRuntimeVersion; an empty function
// restores the real one.
void SetBrowserRuntimeProbe(std::function<Text()> probe);
