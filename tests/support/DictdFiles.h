#pragma once

// Small dictd dictionaries written by tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// A plain ".dict" dictionary `name` in `folder`: index lines in the order
// given; `extra` is text after the articles that no line points to yet.
inline void PutPlainDictionary(const QString& folder, const QString& name,
                               const std::vector<std::pair<QByteArray, QByteArray>>& articles, const QByteArray& extra = {})
{
    QByteArray index, data;
    for (const auto& [word, article] : articles) {
        index += DictdIndexLine(word, data.size(), article.size());
        data += article;
    }
    QFile i(folder + u'/' + name + QStringLiteral(".index"));
    QFile d(folder + u'/' + name + QStringLiteral(".dict"));
    ASSERT_TRUE(i.open(QIODevice::WriteOnly) && d.open(QIODevice::WriteOnly));
    i.write(index);
    d.write(data + extra);
}

// A test with a temporary folder of dictionaries (dicts()), filled by
// putDictionaries(), and a cache folder for them (cache()) not made yet.
class DictdFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dicts()));
        putDictionaries(dicts());
    }
    virtual void putDictionaries(const QString& folder) = 0;
    QString dicts() const { return dir.filePath(QStringLiteral("dicts")); }
    QString cache() const { return dir.filePath(QStringLiteral("cache/wordmere")); }

    QTemporaryDir dir;
};
