#pragma once
// A key-value pair of texts. The page parser keeps attribute names and values
// (of its selectors and of the tags it reads) as such pairs.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

class CenWuJianZhiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuJianZhiLei, ObjectBase)
public:
    CenWuJianZhiLei() = default;
    CenWuJianZhiLei(Text key, Text value) : Key(std::move(key)), Value(std::move(value)) {}

    Text Key;
    Text Value;

    // Key then value, each as a text. A short read keeps both.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuJianZhiLei& o);
    bool SameAs(const CenWuJianZhiLei& o) const;

private:
    static constexpr auto Fields() { return FieldList(Field(&ThisClass::Key), Field(&ThisClass::Value)); }
};

// A new pair (caller owns it) of the key and the value, each with the code
// units up to U+0020 removed at both ends.
CenWuJianZhiLei* MakeKeyValuePair(const Text& key, const Text& value);
