/*
 * Runs Qt's own UTF-8 decoding and reports the UTF-16 length.
 */
#include "bench/qt/QtPeers.h"

#include <QString>

size_t qt_peer::DecodeUtf8(const char* bytes, size_t size) {
    const QString text = QString::fromUtf8(bytes, static_cast<qsizetype>(size));
    return static_cast<size_t>(text.size());
}
