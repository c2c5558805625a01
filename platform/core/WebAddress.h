#pragma once
// Facts about web addresses, kept in one place for the HTTP client, the shell
// services and the page-redirect detection. Addresses are read as text, the
// way they are written: nothing here resolves names or touches the network.

#include "platform/core/Text.h"

// True when the address begins with "http://" or "https://" (any case).
bool HasWebScheme(const Text& address);

// True for an http or https address with a host, once trimmed of blanks (the
// only kind the shell opens).
bool IsWebAddress(const Text& address);

// The host of an address with "://", in lower case, without user, port and
// trailing dots; an IPv6 host keeps its brackets. "" without "://".
Text HostOfUrl(const Text& address);

// Scheme and host as written ("https://h:81") or the host alone ("h:81"): the
// text between the first "//" (or the start) and the next "/"; the scheme part
// only when the address has "://".
Text UrlHostPart(const Text& address, bool withScheme);

// The address's folder: everything before the last "/" of its path, the query
// and fragment left out ("https://h/a/b?x=/y" gives "https://h/a"). An address
// whose host has no path stands for its root ("https://h" gives "https://h").
Text UrlFolder(const Text& address);

// The scheme a link begins with, in lower case ("javascript" for
// "JavaScript:void(0)", "file" for "file:/etc"); "" for a link that names none
// (a relative link, "//host/...", "a.html?t=x:y").
Text LinkScheme(const Text& link);
