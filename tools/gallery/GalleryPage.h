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
    // A scene instead of a page: it makes the application object and its
    // windows itself, plays a whole session and saves its images under the
    // screenshot name. Returns the exit code.
    std::function<int(int& argc, char** argv, const char* shot)> scene;
};

// All registered pages, sorted by name.
std::vector<GalleryPageEntry>& GalleryPages();
bool RegisterGalleryPage(const char* name, std::function<std::unique_ptr<WinForm>()> make);
bool RegisterGalleryScene(const char* name, std::function<int(int& argc, char** argv, const char* shot)> scene);

#define CENWU_GALLERY_PAGE(name, FormClass)                                          \
    static const bool kGalleryPage_##FormClass = RegisterGalleryPage(               \
        name, [] { return std::unique_ptr<WinForm>(std::make_unique<FormClass>()); })

#define CENWU_GALLERY_SCENE(name, function) \
    static const bool kGalleryScene_##function = RegisterGalleryScene(name, function)
