#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

namespace wm {

// The about dialog: name, version, description, disclaimer and links.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // "Version " and the build's major, minor and patch number ("Version 1.6.0").
    static QString VersionText();
    static QString DisclaimerText();
    // Programs tried, in order, for "&System Info...".
    static QStringList SystemInfoPrograms();

    QLabel* lblVersion() const { return version_; }

    // The top-left corner that centres a window of this size on the screen.
    static QPoint CentredOn(const QRect& screen, QSize window);

public slots:
    void SystemInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void centre();

    QLabel* version_;
    bool placed_ = false;
    bool framed_ = false;
};

}  // namespace wm
