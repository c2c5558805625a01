#pragma once
// DesignableObject: an object built from a definition text that its class
// supplies (GetDesignText), holding what it builds through a counted reference.

#include "platform/core/RefObjectBase.h"

class DesignableObject : public RefObjectBase {
    CENWU_DECLARE_CLASS(DesignableObject, RefObjectBase)
public:
    DesignableObject() = default;
    // The definition text; empty for none.
    virtual Text GetDesignText() const { return Text(); }
};
