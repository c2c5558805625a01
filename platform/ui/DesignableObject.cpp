/*
 * Implements the class registration declared in the header, under the name
 * Platform.DesignableObject.
 */
#include "platform/ui/DesignableObject.h"

CENWU_IMPLEMENT_CLASS(DesignableObject, u"Platform.DesignableObject")
