#pragma once
// Gallery pages register themselves, so each control family keeps its page in
// a file of its own: CENWU_GALLERY_PAGE("buttons", ButtonsPage) in ButtonsPage.cpp.

#include "platform/ui/WinForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct GalleryPageEntry {
    std::string name;
    std::function<std::unique_ptr<WinForm>()> make;
};

// All registered pages, sorted by name.
std::vector<GalleryPageEntry>& GalleryPages();
bool RegisterGalleryPage(const char* name, std::function<std::unique_ptr<WinForm>()> make);

#define CENWU_GALLERY_PAGE(name, FormClass)                                          \
    static const bool kGalleryPage_##FormClass = RegisterGalleryPage(               \
        name, [] { return std::unique_ptr<WinForm>(std::make_unique<FormClass>()); })
