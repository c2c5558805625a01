#pragma once
// Element of a JSON node's children array: owns exactly one node.

#include "foundation/json/CenWuJSONJieDian.h"

class CenWuJSONKanTao : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuJSONKanTao, ObjectBase)
public:
    CenWuJSONJieDian Node;

protected:
    void CopyFrom(const CenWuJSONKanTao& o) { ObjectBase::CopyFrom(o); Node.Assign(o.Node); }
    // A holder equals only itself.
    bool SameAs(const CenWuJSONKanTao& o) const { return this == &o; }
};
