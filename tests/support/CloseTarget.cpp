// Test helper: a top-level window with the title given on the command line.
//   wordmere-test-close-target TITLE [stubborn]
// A stubborn window ignores close requests. Prints "ready" once mapped.
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Target : public QWidget {
public:
    explicit Target(bool stubborn) : stubborn_(stubborn) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (stubborn_)
            event->ignore();
        else
            event->accept();
    }

private:
    bool stubborn_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    Target window(args.size() > 2 && args[2] == QLatin1String("stubborn"));
    window.setWindowTitle(args[1]);
    window.resize(120, 80);
    window.show();
    QTimer::singleShot(200, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
