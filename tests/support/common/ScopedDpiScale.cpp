/*
 * Each Set changes the DPI scale and rereads the controls' factor; destruction restores the saved
 * scale.
 */
#include "tests/support/common/ScopedDpiScale.h"

#include "platform/os/DpiScale.h"

ScopedDpiScale::ScopedDpiScale(double scale) : saved_(GetDpiScale()) { Set(scale); }

ScopedDpiScale::~ScopedDpiScale() { Set(saved_); }

void ScopedDpiScale::Set(double scale) {
    SetDpiScale(scale);
    ResetControlDpiFactor();
}
