// A small program that shows the program's controls, one page per family, to
// look at them under Xvfb.
//   cenwu_gallery [--page name] [--screenshot file.png]
// With --screenshot it saves the page's image and ends; --list names the pages.

#include "GalleryPage.h"

#include "platform/os/MessagePump.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::vector<GalleryPageEntry>& GalleryPages() {
    static std::vector<GalleryPageEntry> pages;
    return pages;
}

namespace {
void AddEntry(GalleryPageEntry entry) {
    auto& pages = GalleryPages();
    pages.push_back(std::move(entry));
    std::sort(pages.begin(), pages.end(),
              [](const GalleryPageEntry& a, const GalleryPageEntry& b) { return a.name < b.name; });
}
}  // namespace

bool RegisterGalleryPage(const char* name, std::function<std::unique_ptr<WinForm>()> make) {
    AddEntry({name, std::move(make), nullptr});
    return true;
}

bool RegisterGalleryScene(const char* name, std::function<int(int& argc, char** argv, const char* shot)> scene) {
    AddEntry({name, nullptr, std::move(scene)});
    return true;
}

int main(int argc, char** argv) {
    const char* shot = nullptr;
    std::string pageName = "framework";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const auto& p : GalleryPages()) std::printf("%s\n", p.name.c_str());
            return 0;
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--screenshot") == 0) shot = argv[++i];
        else if (i + 1 < argc && std::strcmp(argv[i], "--page") == 0) pageName = argv[++i];
    }
    // The scenes run the whole program for the checking tools: a wait or a box
    // under a held dispatch stops them where it happens.
    SetHeldDispatchRefusalHandler(AbortOnHeldDispatchRefusal);
    const auto& pages = GalleryPages();
    auto it = std::find_if(pages.begin(), pages.end(),
                           [&](const GalleryPageEntry& p) { return p.name == pageName; });
    if (it == pages.end()) {
        std::fprintf(stderr, "no gallery page \"%s\" (--list names them)\n", pageName.c_str());
        return 2;
    }
    if (it->scene) return it->scene(argc, argv, shot);
    Application::Create(argc, argv);
    int rc = 0;
    {
        std::unique_ptr<WinForm> form = it->make();
        if (!form->CreateAsMainWindow()) rc = 1;
        else if (shot) {
            for (int i = 0; i < 20; ++i) ProcessPendingMessages();
            rc = form->SaveScreenshot(Text::FromUtf8(shot)) ? 0 : 2;
        } else {
            rc = Application::Run();
        }
    }
    // The application object refers to argc; it must go before main returns.
    Application::Destroy();
    return rc;
}
