#pragma once
// The functions through which the program uses the embedded browser view:
// the engine's presence test, scripts, cookies and the user agent.

#include "platform/browser/WebViewHostWnd.h"
#include "platform/core/Text.h"

#include <cstdint>

class EdgeBrowserBox;

// 1 once EnsureEdgeRuntime has found the engine or the user declined its offer.
extern int32_t EdgeRuntimeChecked;

// The page that tells how to install the browser engine by hand.
extern const char16_t kEdgeRuntimeManualPage[];

// Tests whether the browser engine is installed. 1 when it is, when the test was
// already done, or when the user declined the offer; 0 when the user chose to
// open the manual install page (the caller then ends the program). Never
// downloads or starts anything: the engine comes with the program's packages.
int32_t EnsureEdgeRuntime();

// Runs the script in the view's page: its result with script escapes undone
// and the first and last character (a string's quotes) dropped. "" when the
// view's window does not exist, the script fails, gives null or takes longer
// than 500 ms.
Text RunBrowserScript(EdgeBrowserBox& view, const Text& script);

// The document now in the view, read in one script run with what tells whether
// the last navigation brought it and whether it has arrived whole (Serial 0
// when the view's window does not exist or the read failed).
BrowserDocument ReadBrowserDocument(EdgeBrowserBox& view);

// The view's cookies for the address as "n=v; n2=v2"; the empty address means
// the last http or https page the view showed (not the blank page shown after
// a fetch). "" when there are none or the window does not exist.
Text GetBrowserCookies(EdgeBrowserBox& view, const Text& address = Text());

// The user agent the view sends; "" before its window exists.
Text GetBrowserUserAgent(EdgeBrowserBox& view);
