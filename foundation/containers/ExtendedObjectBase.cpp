/*
 * Registers ExtendedObjectBase under its stream name; it has no other code.
 */
#include "foundation/containers/ExtendedObjectBase.h"

CENWU_IMPLEMENT_CLASS(ExtendedObjectBase, u"CenWu_MingLingJi.ExtendedObjectBase")
