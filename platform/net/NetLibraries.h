#pragma once
// libcurl and libpsl, opened at their first use (platform/os/SystemLibrary.h)
// rather than linked: the start-up makes no request.

#include <curl/curl.h>
#include <libpsl.h>

#include <string>

// libcurl's functions, libcurl set up. Every pointer is set when usable.
struct CurlApi {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    // A transfer runs in a multi handle of its own, so a cancel can wake its wait.
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    bool usable = false;
    // Why libcurl cannot be used ("libcurl.so.4: cannot open shared object
    // file: ..."); empty when usable.
    std::string error;
};
// Opened on the first call, once per process; thread-safe.
const CurlApi& Curl();

// libpsl's functions. Every pointer is set when usable.
struct PslApi {
    decltype(&psl_latest) latest = nullptr;
    decltype(&psl_builtin) builtin = nullptr;
    decltype(&psl_registrable_domain) registrable_domain = nullptr;
    bool usable = false;
};
// Opened on the first call, once per process; thread-safe.
const PslApi& Psl();
