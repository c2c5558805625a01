/*
 * Resolves libcurl's and libpsl's functions from their shared libraries on the first call of
 * Curl() or Psl(), each table built once by a function-local static initialiser and handed out by
 * reference afterwards. Curl() also runs libcurl's global set-up once before the table is marked
 * usable, so every caller sees an already set-up library or an unusable table with its reason in
 * error.
 */
#include "platform/net/NetLibraries.h"

#include "platform/os/SystemLibrary.h"

const CurlApi& Curl() {
    static const CurlApi api = [] {
        CurlApi f;
        SystemLibrary library("libcurl.so.4");
        // Kept out of the table: only this set-up calls it.
        decltype(&curl_global_init) global_init = nullptr;
        library.Find("curl_global_init", global_init);
        library.Find("curl_easy_init", f.easy_init);
        library.Find("curl_easy_cleanup", f.easy_cleanup);
        library.Find("curl_easy_reset", f.easy_reset);
        library.Find("curl_easy_setopt", f.easy_setopt);
        library.Find("curl_easy_getinfo", f.easy_getinfo);
        library.Find("curl_easy_perform", f.easy_perform);
        library.Find("curl_easy_strerror", f.easy_strerror);
        library.Find("curl_slist_append", f.slist_append);
        library.Find("curl_slist_free_all", f.slist_free_all);
        library.Find("curl_multi_init", f.multi_init);
        library.Find("curl_multi_cleanup", f.multi_cleanup);
        library.Find("curl_multi_add_handle", f.multi_add_handle);
        library.Find("curl_multi_remove_handle", f.multi_remove_handle);
        library.Find("curl_multi_perform", f.multi_perform);
        library.Find("curl_multi_poll", f.multi_poll);
        library.Find("curl_multi_wakeup", f.multi_wakeup);
        library.Find("curl_multi_info_read", f.multi_info_read);
        // The set-up runs only when the library reports itself usable, and its failure turns the
        // whole table unusable, so no caller reaches easy_init on a library that was not set up.
        if (library.Usable() && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) library.Fail("set-up failed");
        f.usable = library.Usable();
        f.error = library.Error();
        return f;
    }();
    return api;
}

const PslApi& Psl() {
    static const PslApi api = [] {
        PslApi f;
        SystemLibrary library("libpsl.so.5");
        library.Find("psl_latest", f.latest);
        library.Find("psl_builtin", f.builtin);
        library.Find("psl_registrable_domain", f.registrable_domain);
        // Unlike the libcurl table, no error text is kept: callers learn only that libpsl cannot
        // be used.
        f.usable = library.Usable();
        return f;
    }();
    return api;
}
