#pragma once
// The program's folders: where the executable is, where settings live, and the
// temporary folder.

#include "platform/core/Text.h"

// The executable's full path; empty when it cannot be read.
Text GetModuleFileName();
// The executable's folder with a trailing separator ("/opt/cenwu/"); empty when
// it cannot be read.
Text GetModulePath();
// The folder for settings, side files and the icon cache, without a trailing
// separator: the executable's folder when it is writable (a portable install),
// otherwise $XDG_CONFIG_HOME/cenwu or ~/.config/cenwu, created owner-only.
// Empty when no such folder can be made.
Text GetSettingsFolder();
// The same rule for a given program folder (tests).
Text SettingsFolderFor(const Text& programFolder);
// Replaces the settings folder (tests); the empty text restores the rule above.
void OverrideSettingsFolder(const Text& folder);
// The temporary folder with a trailing separator: $TMPDIR when it names a
// folder, else "/tmp/".
Text GetTempDirectory();
