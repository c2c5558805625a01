#pragma once
// Stand-ins for the browser view and the main window around the page fetcher,
// and a clock whose sleeps run the test's script, so waits pass at once.

#include "app/FetcherBrowser.h"
#include "app/FetcherWindow.h"
#include "platform/core/Arrays.h"
#include "platform/core/Maps.h"
#include "platform/net/NetAccess.h"
#include "platform/net/WebResponse.h"
#include "platform/os/Clock.h"

#include <functional>
#include <map>
#include <vector>

// Time moves only by sleeping; after each sleep OnSleep runs (it may change the
// run state or answer a hand-over, as a click would).
class ScriptedClock final : public Clock {
public:
    ScriptedClock() { Clock::Install(this); }
    ~ScriptedClock() override { Clock::Install(nullptr); }
    uint64_t TickCount64() override { return tick_; }
    int64_t UnixTime() override { return 1700000000 + static_cast<int64_t>(tick_ / 1000); }
    void Sleep(uint32_t ms) override {
        tick_ += ms;
        slept_ += ms;
        if (OnSleep) OnSleep(tick_);
    }
    uint64_t Slept() const { return slept_; }
    std::function<void(uint64_t)> OnSleep;

private:
    uint64_t tick_ = 1000;
    uint64_t slept_ = 0;
};

// A browser view that loads pages from the loopback server over HTTP and keeps
// a cookie jar. https addresses of 127.0.0.1 are fetched over http.
class BrowserDouble : public FetcherBrowser {
public:
    void Navigate(const Text& url) override {
        Text address = url.Replace(u"https://127.0.0.1", u"http://127.0.0.1");
        Navigations.Add(url);
        WebResponse reply;
        net_.SendRequest(reply, address, NetAccess::Get, nullptr, TextArray(), Text(), Text(), Text(), Text(), Text(),
                         5000);
        for (const Text& cookie : reply.SetCookies) {
            const Text pair = cookie.Left(cookie.FindChar(u';') < 0 ? cookie.Length() : cookie.FindChar(u';'));
            const int eq = pair.FindChar(u'=');
            if (eq > 0) jar_[pair.Left(eq).Trimmed()] = pair.Mid(eq + 1).Trimmed();
        }
        html_ = Text::FromUtf8(std::string(reinterpret_cast<const char*>(reply.Body.Data()), reply.Body.Size()));
    }
    Text PageHtml() override {
        ++Reads;
        return PageOverride ? *PageOverride : html_;
    }
    void StopLoading() override { ++Stops; }
    void ShowBlankPage() override {
        ++Blanks;
        html_ = u"<a href=\"ok\">";
    }
    void DeleteAllCookies() override {
        ++CookieDeletes;
        jar_.clear();
        net_.ClearCookies();
    }
    Text Cookies() override {
        Text all;
        for (const auto& [name, value] : jar_) {
            if (!all.IsEmpty()) all += u"; ";
            all += name + u"=" + value;
        }
        return all;
    }
    Text UserAgent() override { return u"BrowserDouble/1.0"; }

    TextArray Navigations;
    int Reads = 0, Stops = 0, Blanks = 0, CookieDeletes = 0;
    // When set, the page the view shows (the user has acted in it).
    const Text* PageOverride = nullptr;

private:
    NetAccess net_;
    std::map<Text, Text> jar_;
    Text html_;
};

class WindowDouble : public FetcherWindow {
public:
    Text Title() override { return title_; }
    void SetTitle(const Text& title) override {
        title_ = title;
        Titles.Add(title);
    }
    int32_t SelectedTab() override { return selected_; }
    void SelectTab(int32_t index) override {
        selected_ = index;
        Selections.push_back(index);
    }
    void ShowAnswerTabs() override {
        AnswerTabsShown = true;
        ++HandOvers;
    }
    void RestoreTabs() override { AnswerTabsShown = false; }
    void Beep() override {}
    void SaveSession(const Text& cookies, const Text& userAgent) override {
        SavedCookies = cookies;
        SavedUserAgent = userAgent;
        ++Saves;
    }

    TextArray Titles;
    std::vector<int32_t> Selections;
    bool AnswerTabsShown = false;
    int HandOvers = 0;
    int Saves = 0;
    Text SavedCookies, SavedUserAgent;

private:
    Text title_ = u"岑雾·鹭禾 v2.22.0.0";
    int32_t selected_ = 0;
};
