#pragma once
// Process-wide constant texts, caches and registries.
//
// Each global is reached through a function of its name that builds it on first
// use, so a look-up made from another static initialiser still finds the full
// value. All of them are also built before main() runs, in the order below, and
// destroyed at process end in the reverse order. They belong to the
// user-interface thread unless a lock is named.

#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/containers/OrderedMaps.h"
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Maps.h"
#include "platform/core/Mutex.h"
#include "platform/core/Text.h"

// Main window's last WebSocket address (saved under "上次WebScoketUrl").
Text& LastWebSocketUrl();
// Text-metrics width and height caches (objects are 64-bit -> 32-bit maps) and
// the font description -> cache number index.
ObjectArray& FontWidthCaches();
ObjectArray& FontHeightCaches();
TextToIntMap& FontCacheIndex();
// "岑aA雾": the controls measure a font's line height with it.
const Text& SampleText();
// The icon cache buffer.
ByteBlock& IconCacheBytes();
// "\r\n<code page>,<charset>,<description>" rows, beginning and ending with "\r\n"; 920 units.
const Text& CodePageTable();
// "&name; &#number;" lines joined by "\r\n"; 101 entries, 1605 units.
const Text& HtmlEntityTable();
// Written once by the start routine, read afterwards.
Text& ProgramTitle();
Text& HelpText();
// Removes HTML comments; compiled and its engine created on first use.
CenWuZhengZeBiaoDaShiLei& CommentRegex();
// Pattern that blanks out empty lines, line-edge blanks and line breaks (40 units).
const Text& BlankTrimPattern();
// Pattern of one HTML tag (10 units).
const Text& TagPattern();
// User agent sent when a request names none (Edge 106, 129 units).
const Text& DefaultUserAgent();
// User agent of the page fetcher's HTTP requests (Firefox 87, 78 units).
const Text& FirefoxUserAgent();
// Running window-less timers: system timer identifier -> address of the
// CenWuShiZhongLei that owns it. Changed only under TimerRegistryLock.
BianZhengShuDaoBianZhengShuHaXiBiao& TimerRegistry();
Mutex& TimerRegistryLock();
// The colour picker's cache of grid images.
IntToObjectMap& ColourGridImageCache();
