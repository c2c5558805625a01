#pragma once
// The file read/write object of the common package: a FileAccess with the class
// support of its own package. Copies share the open file.

#include "platform/os/FileAccess.h"

class CenWuWenJianDouXieLei : public FileAccess {
    CENWU_DECLARE_CLASS(CenWuWenJianDouXieLei, FileAccess)
public:
    CenWuWenJianDouXieLei() = default;

protected:
    void CopyFrom(const CenWuWenJianDouXieLei& o) { FileAccess::CopyFrom(o); }
    // The same open file, not equal content.
    bool SameAs(const CenWuWenJianDouXieLei& o) const { return FileAccess::SameAs(o); }
};
