#pragma once

// A site whose user's words are kept in a fresh folder, on a day the test
// chooses, for the tests of the pages built on those words.
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

class MyWordsSite : public testing::Test {
protected:
    explicit MyWordsSite(std::shared_ptr<wm::site::DictionaryLibrary> library) : router(std::move(library)) {}

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(folder.path()));
        router.setMyWords(myWords);
        router.setToday([this] { return today; });
    }

    QString get(const QString& target, int status = 200)
    {
        const wm::site::PageReply page = router.serveHttpTarget(target);
        EXPECT_EQ(page.status, status) << qPrintable(target);
        return QString::fromUtf8(page.body);
    }

    QTemporaryDir folder;
    std::shared_ptr<wm::site::MyWords> myWords;
    wm::site::SiteRouter router;
    QDate today{2026, 12, 14};  // a Monday
};
