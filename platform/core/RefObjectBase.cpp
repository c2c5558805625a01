#include "platform/core/RefObjectBase.h"

CENWU_IMPLEMENT_CLASS(RefObjectBase, u"CenWu_MingLingJi.RefObjectBase")

void RefObjectBase::Attach(void* resource, std::function<void(void*)> release) {
    if (!resource) {
        ref_.reset();
        return;
    }
    ref_ = std::shared_ptr<void>(resource, [release = std::move(release)](void* r) {
        if (release) release(r);
    });
}
