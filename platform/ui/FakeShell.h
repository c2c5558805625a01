#pragma once
// The test shell lives with the shell services in the core (platform/os).
#include "platform/os/FakeShell.h"
