#pragma once

// The program's windows on the screen: the program quiet (no start-up
// pages, message boxes answered), pictures saved to a folder of their own.
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "core/Settings.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <utility>

class ScreenFixture : public testing::Test {
protected:
    explicit ScreenFixture(QString pictures) : pictures_(std::move(pictures)) {}

    void SetUp() override
    {
        wmtest::StartQuietProgram();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        QDir().mkpath(pictures_);
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override { wmtest::EndQuietProgram(); }

    // Shows `window` on top and waits until the desktop has exposed it.
    static testing::AssertionResult ShowExposed(QWidget* window, const QString& name)
    {
        window->show();
        window->raise();
        if (wmtest::WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); },
                            std::chrono::seconds(10)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << name.toStdString() << " was never exposed";
    }

    QScreen* screen = nullptr;

private:
    QString pictures_;
};
