#pragma once
// CenWuPinPaiHengFuLei1: the publisher's strip across the top of the main
// window. A white band with four image buttons and their links (help text,
// contact, product page, news), the publisher's logo sliding slowly between
// the buttons and the right edge, and a sunken line along the bottom. When it
// is created it puts the version text into its parent's caption and arms a
// one-shot news download: an SVG icon for the news button and a text for the
// news tool-tips, fetched from the publisher's storage host.
//
// The publisher's addresses come from the owner (SetPublisherAddresses); an
// empty one opens nothing, and an empty storage host means no download at all,
// so the strip makes no request at start-up unless a host is set. The download
// speaks https only (certificates checked), takes at most kMaxNewsFileBytes per
// file, shows the text as plain text and accepts only a self-contained SVG.
//
// Four optional extra button-and-link slots at the right end and five events
// let an owner extend the strip; the main window uses neither.

#include "controls/CenWuAnNiu1.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Text.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/HyperlinkControl.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/TimerControl.h"

#include <cstdint>

// Where the strip's links and the news files live. Empty: not available.
struct PublisherAddresses {
    Text HomePage;       // the publisher's home page (the logo)
    Text ContactPage;    // the contact page (ContactLink, ContactButton)
    Text ContactNumber;  // the messenger number shown in ContactLink
    Text NewsPage;       // the news page (NewsLink, NewsButton)
    Text StorageHost;    // "https://host[:port]" of "/NewsInfo/icon.svg" and "icon.txt"
};

// The version text that replaces "[版本名称]" in the main window's caption.
extern const char16_t kProgramVersion[];
// Largest news file taken (icon or text); a larger reply is dropped whole.
constexpr int64_t kMaxNewsFileBytes = 256 * 1024;
// The news tool-tip before any news arrived.
extern const char16_t kNewsToolTip[];

// Replaces every "[版本名称]" in the window's caption by kProgramVersion.
void ShowVersionInTitle(WinControl* window);
// True for an SVG text that runs no script and refers to nothing outside
// itself (no script, foreign object, entity, external href, url() or @import).
bool IsSelfContainedSvg(const Text& svg);

class CenWuPinPaiHengFuLei1 : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuPinPaiHengFuLei1, ComponentHost)
public:
    CenWuPinPaiHengFuLei1();
    ~CenWuPinPaiHengFuLei1() override;

    // --- fields ---------------------------------------------------------------------
    CenWuAnNiu1* FirstExtraButton = nullptr;  // bounds the logo's slide
    int32_t ExtraSlotWidth = 96;              // px at 96 DPI
    int32_t ExtraRightGap = 0;
    HyperlinkControl ExtraLinks[4];
    HyperlinkControl HomeLink;     // "软件主页"
    HyperlinkControl HelpLink;     // "疑点说明"
    HyperlinkControl ContactLink;  // the messenger number
    TimerControl SlideTimer;       // 20 ms: moves the logo
    LabelControl SlideLeftMarker;  // hidden; its left edge bounds the slide
    CenWuAnNiu1 LogoButton, HomeButton, ContactButton, HelpButton;
    LabelControl SeparatorLine;
    HyperlinkControl NewsLink;  // "最新推荐"
    CenWuAnNiu1 NewsButton;
    TimerControl NewsTimer;  // one-shot delay before the news download
    int32_t NewsDelay = 2;   // seconds; 0 or less: no download
    EventConnection RightClicked, ExtraButtonClicked, HelpRequested, BackgroundPressed;
    int32_t ImageIds[20] = {};  // 5 logo, 5 help, 5 home, 5 contact, by DPI level
    Text ProductLink;
    EventConnection StripCreated;
    CenWuAnNiu1* LastExtraButton = nullptr;
    CenWuAnNiu1 ExtraButtons[4];
    int32_t ExtraSlotEnabled[4] = {0, 0, 0, 0};

    // The publisher's addresses (kept; the links take theirs when created).
    PublisherAddresses Addresses;
    // A PEM file of certificates trusted for the news download in place of the
    // system store (tests with a private authority); empty = the system store.
    Text NewsCaFile;

    // The logo's slide direction, shared by every strip: 0 right, else left.
    static int32_t SlideDirection;
    // DPI level 0-4 of a scale: at most 1, 1.25, 1.5, 1.75, above.
    static int DpiLevel(double scale);

    void SetPublisherAddresses(const PublisherAddresses& addresses);
    // "-1" hides the product page's link and button; any other text (the empty
    // one too) becomes HomeLink's address.
    void SetProductLink(const Text& text);

    int32_t RaiseClickEvent();
    int32_t RaiseButtonEvent(int index);
    int32_t HandleTimer(TimerControl* timer);
    // The arrangement on the created event: title, separator, extra slots, news timer.
    void ArrangeAndStart();
    int32_t OpenHomePage(ObjectBase* component);
    int32_t HandleButtonClick(ObjectBase* component);
    int32_t OnButtonRightClick(ObjectBase* component);
    // The separator spans the strip; the strip keeps its own height.
    void ApplyResizeRule();
    // One 20 ms step of the logo's slide.
    void SlideStep();
    // The news download (once per arrangement).
    void DownloadNews();
    // Applies a news text: "**T" replaces, "*T" extends the news tool-tip.
    void ApplyNewsText(const Text& s);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuPinPaiHengFuLei1& o);
    bool SameAs(const CenWuPinPaiHengFuLei1& o) const { return this == &o; }

private:
    void SetDefaults();
    void CreateLink(HyperlinkControl& link, const Text& text, uint32_t normal, uint32_t hover, const Text& toolTip,
                    int x, int y, int w, int h, int id);
    void CreateImageButton(CenWuAnNiu1& button, const Text& toolTip, int x, int y, int w, int h, int id);
    void BindExtraSlot(int i);

    bool arranged_ = false;
    Liveness liveness_;

    // The bounds of the logo's slide are written as 0 (8 bytes) and a loaded
    // strip keeps its own; a copy takes the same slots of its own buttons.
    struct NoReferenceForm {
        static void Save(OutputStream& out, CenWuAnNiu1* const& button);
        static void Load(InputStream& in, CenWuAnNiu1*& button);
    };
    // After the base's stream form. The addresses and the news authority file
    // are copied, never streamed.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::HomeLink),
                         Field<kFieldCopiedStreamed>(&ThisClass::HelpLink),
                         Field<kFieldCopiedStreamed>(&ThisClass::ContactLink),
                         Field<kFieldCopiedStreamed>(&ThisClass::SlideTimer),
                         Field<kFieldCopiedStreamed>(&ThisClass::SlideLeftMarker),
                         Field<kFieldCopiedStreamed>(&ThisClass::LogoButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::HomeButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ContactButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::HelpButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::SeparatorLine),
                         Field<kFieldCopiedStreamed>(&ThisClass::NewsLink),
                         Field<kFieldCopiedStreamed>(&ThisClass::NewsButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::NewsTimer),
                         Field<kFieldCopiedStreamed>(&ThisClass::NewsDelay),
                         FieldWithForm<NoReferenceForm, kFieldSavedOnly>(&ThisClass::FirstExtraButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ImageIds),
                         Field<kFieldCopiedStreamed>(&ThisClass::ProductLink),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraSlotWidth),
                         FieldWithForm<NoReferenceForm, kFieldSavedOnly>(&ThisClass::LastExtraButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraRightGap),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraButtons),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraLinks),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraSlotEnabled),
                         Field<kFieldCopied>(&ThisClass::Addresses),
                         Field<kFieldCopied>(&ThisClass::NewsCaFile),
                         Field<kFieldUnused>(&ThisClass::RightClicked),
                         Field<kFieldUnused>(&ThisClass::ExtraButtonClicked),
                         Field<kFieldUnused>(&ThisClass::HelpRequested),
                         Field<kFieldUnused>(&ThisClass::BackgroundPressed),
                         Field<kFieldUnused>(&ThisClass::StripCreated),
                         Field<kFieldUnused>(&ThisClass::arranged_),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};
