#pragma once

#include <QByteArray>

// One line of a dictd index: the headword, then the article's offset and
// size in the index's base-64 digits ("A" = 0 ... "/" = 63), tab-separated.
inline QByteArray DictdIndexLine(const QByteArray& word, qint64 offset, qint64 size)
{
    const auto digits = [](qint64 v) {
        static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        QByteArray s;
        do {
            s.prepend(kDigits[v % 64]);
            v /= 64;
        } while (v > 0);
        return s;
    };
    return word + '\t' + digits(offset) + '\t' + digits(size) + '\n';
}
