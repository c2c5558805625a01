// The brand strip across the top of a window: image buttons with their links,
// the logo, the sunken line and the version in the caption. No news download.

#include "GalleryPage.h"

#include "grid/CenWuPinPaiHengFuLei1.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/LabelControl.h"

namespace {

class BrandStripPage : public WinForm {
public:
    CenWuPinPaiHengFuLei1 strip;
    LabelControl below;

    BrandStripPage() {
        SetText(u"岑雾·鹭禾 v[版本名称]");
        SetStartCentered(true);
        strip.NewsDelay = 0;
        PublisherAddresses a;
        a.ContactNumber = u"800123456";
        strip.SetPublisherAddresses(a);
        strip.SetProductLink(Text());
    }
    int DesignWidth() const override { return ScaleByDpiRounded(1086); }
    int DesignHeight() const override { return ScaleByDpiRounded(160); }

    void CreateComponents() override {
        strip.CreateAt(this, 0, 0, GetClientWidth(), ScaleByDpiRounded(73));
        strip.SlideTimer.SetInterval(0);
        below.SetText(u"（主窗口的标签页在这里）");
        below.CreateAt(this, ScaleByDpi(10), ScaleByDpi(110), ScaleByDpi(400), ScaleByDpi(24), 300);
    }
};

}  // namespace

CENWU_GALLERY_PAGE("brandstrip", BrandStripPage);
