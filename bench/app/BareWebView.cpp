// The memory floor of the program bench for a program that shows pages: a
// bare frameless window holding one web view with a small page, the web
// engine prepared as the program prepares it (one renderer, software drawing
// where the program draws in software, no sandbox only as root).
#include "ui/WebProfile.h"

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    wm::PrepareWebEngine();
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowFlags(Qt::FramelessWindowHint);
    view.setWindowTitle(QStringLiteral("wordmere-bench-bare-webview"));
    view.setHtml(QStringLiteral("<!DOCTYPE html><html><body><h1>peace</h1><p>freedom from war</p></body></html>"));
    view.resize(400, 300);
    view.show();
    return app.exec();
}
