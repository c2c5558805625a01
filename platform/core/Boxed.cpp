/*
 * Registers both boxed classes under their stream names and gives each its load, save, copy and
 * comparison by walking its one-row field table, with the ObjectBase part handled first.
 */
#include "platform/core/Boxed.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(BoxedInt, u"CenWu_MingLingJi.BoxedInt")
CENWU_IMPLEMENT_CLASS(BoxedBool, u"CenWu_MingLingJi.BoxedBool")

void BoxedInt::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
void BoxedInt::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

// The base part is copied before Value.
void BoxedInt::CopyFrom(const BoxedInt& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

// A base mismatch returns false without comparing Value.
bool BoxedInt::SameAs(const BoxedInt& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

void BoxedBool::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
void BoxedBool::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void BoxedBool::CopyFrom(const BoxedBool& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool BoxedBool::SameAs(const BoxedBool& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }
