#pragma once
// The half-up DPI rule lives with the other two in platform/os/DpiScale.h.
#include "platform/os/DpiScale.h"
