#pragma once
// The publisher's web addresses, in one place. This program has no publisher
// service yet, so every address is empty: the brand strip's links then open
// nothing, and with no storage host it fetches no news (no network at start-up).

#include "grid/CenWuPinPaiHengFuLei1.h"

// The publisher's home page (the logo).
inline constexpr char16_t kPublisherHomePage[] = u"";
// The product page of this program (the strip's "软件主页").
inline constexpr char16_t kPublisherProductPage[] = u"";
// The contact page (path "/go.html", query "qq") and the messenger number shown.
inline constexpr char16_t kPublisherContactPage[] = u"";
inline constexpr char16_t kPublisherContactNumber[] = u"";
// The news page (path "/NewsInfo/").
inline constexpr char16_t kPublisherNewsPage[] = u"";
// "https://host" serving "/NewsInfo/icon.svg" and "/NewsInfo/icon.txt".
inline constexpr char16_t kPublisherStorageHost[] = u"";

// The table above for CenWuPinPaiHengFuLei1::SetPublisherAddresses.
inline PublisherAddresses DefaultPublisherAddresses() {
    PublisherAddresses a;
    a.HomePage = kPublisherHomePage;
    a.ContactPage = kPublisherContactPage;
    a.ContactNumber = kPublisherContactNumber;
    a.NewsPage = kPublisherNewsPage;
    a.StorageHost = kPublisherStorageHost;
    return a;
}
