#pragma once
// Stand-ins for the browser view and the main window around the page fetcher,
// and a clock whose sleeps run the test's script, so waits pass at once.

#include "app/FetcherBrowser.h"
#include "app/FetcherWindow.h"
#include "app/LoginSession.h"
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
    uint64_t TickCount64() override {
        if (OnRead) OnRead();
        return tick_;
    }
    int64_t UnixTime() override { return 1700000000 + static_cast<int64_t>(tick_ / 1000); }
    void Sleep(uint32_t ms) override {
        tick_ += ms + Lag;
        slept_ += ms;
        if (OnSleep) OnSleep(tick_);
    }
    uint64_t Slept() const { return slept_; }
    std::function<void(uint64_t)> OnSleep;
    // Runs at each read of the tick count.
    std::function<void()> OnRead;
    // Milliseconds each sleep takes beyond the asked time, as on a busy machine.
    uint32_t Lag = 0;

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
        ++serial_;
    }
    Text PageHtml() override {
        ++Reads;
        return PageOverride ? *PageOverride : html_;
    }
    // Every page arrives whole with its navigation; a page that reloads itself
    // is a new document at every read.
    BrowserDocument ReadPage() override {
        BrowserDocument d;
        if (ReloadsItself) ++serial_;
        d.Html = PageHtml();
        d.Serial = serial_;
        d.FromLastNavigation = d.Whole = d.Loaded = true;
        d.LoadProgress = 100;
        return d;
    }
    void StopLoading() override { ++Stops; }
    void DiscardPage() override { ++Discards; }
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
    int Reads = 0, Stops = 0, Discards = 0, Blanks = 0, CookieDeletes = 0;
    // When set, the page the view shows (the user has acted in it).
    const Text* PageOverride = nullptr;
    bool ReloadsItself = false;
    // The page the view shows now.
    const Text& Html() const { return html_; }

private:
    NetAccess net_;
    std::map<Text, Text> jar_;
    Text html_;
    int64_t serial_ = 0;
};

class WindowDouble : public FetcherWindow {
public:
    Text Title() override { return title_; }
    void SetTitle(const Text& title) override {
        title_ = title;
        Titles.Add(title);
        if (OnTitle) OnTitle(title);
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
    void SaveSession(const LoginSession& login) override {
        SavedCookies = login.Cookies;
        SavedUserAgent = login.UserAgent;
        ++Saves;
    }

    TextArray Titles;
    // Runs after each new title (it may stop the run, as a click would).
    std::function<void(const Text&)> OnTitle;
    std::vector<int32_t> Selections;
    bool AnswerTabsShown = false;
    int HandOvers = 0;
    int Saves = 0;
    Text SavedCookies, SavedUserAgent;

private:
    Text title_ = u"岑雾·鹭禾 v2.22.0.0";
    int32_t selected_ = 0;
};

// The product grid and the keyword panel as a run sees them.
#include "app/CollectorGrid.h"
#include "app/CollectorPanel.h"

#include <gtest/gtest.h>

class GridDouble : public CollectorGrid {
public:
    struct Row {
        Text cells[13];
        int32_t rowValue = -1;
        int32_t userValue = 0;
    };
    int32_t RowCount() override { return static_cast<int32_t>(Rows.size()); }
    void DeleteAllRows() override { Rows.clear(); }
    int32_t AppendRow(const Text& firstCell, int32_t rowValue, int32_t userValue) override {
        Row row;
        row.cells[0] = firstCell;
        row.rowValue = rowValue;
        row.userValue = userValue;
        Rows.push_back(row);
        return RowCount() - 1;
    }
    void SetCell(int32_t row, int32_t column, const Text& text) override { Rows.at(row).cells[column] = text; }
    // The double's rows never move: a test that sorts or clears them during a
    // run uses the real grid through ResultGridView, whose search is the one
    // the program runs.
    int32_t FindRow(int32_t row, int32_t column, const Text& text) override {
        if (row >= 0 && row < RowCount() && Rows[row].cells[column] == text) return row;
        ADD_FAILURE() << "row " << row << " of the grid double moved: use the real grid";
        return -1;
    }
    void SetRowValue(int32_t row, int32_t value, bool) override { Rows.at(row).rowValue = value; }
    void SetRedraw(int32_t) override {}
    int32_t AutoRefresh() override { return autoRefresh_; }
    void SetAutoRefresh(int32_t value) override { autoRefresh_ = value; }
    void EnsureVisible(int32_t row, int32_t) override { LastVisible = row; }
    void PaintRows() override { ++Paints; }
    void SetColumnTitle(int32_t column, const Text& title) override {
        if (column == 1) KeywordTitle = title;
    }

    std::vector<Row> Rows;
    int32_t LastVisible = -1;
    int Paints = 0;
    Text KeywordTitle;

private:
    int32_t autoRefresh_ = 1;
};

class PanelDouble : public CollectorPanel {
public:
    Text StartCaption() const { return caption_; }
    void SetStartCaption(const Text& caption) override {
        caption_ = caption;
        Captions.Add(caption);
    }
    void SaveSettings() override {
        ++Saves;
        if (OnSave) OnSave();
    }
    void BringWindowToFront() override {}
    void ShowFailureCode(const Text& text) override {
        FailureShown = true;
        FailureText = text;
        if (OnReport) OnReport();
    }
    void ShowInformation(const Text& text) override {
        Information = text;
        if (OnReport) OnReport();
    }

    TextArray Captions;
    // Runs when the end of a run is reported, before the caption returns to idle.
    std::function<void()> OnReport;
    // Runs in the run start's save, where its box about lost files waits.
    std::function<void()> OnSave;
    int Saves = 0;
    bool FailureShown = false;
    Text FailureText, Information;

private:
    Text caption_ = u"开始采集";
};
