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

    static QString VersionText();  // "Version 1.6.0"
    static QString DisclaimerText();
    // Programs tried, in order, for "&System Info...".
    static QStringList SystemInfoPrograms();

    QLabel* lblVersion() const { return version_; }

public slots:
    void SystemInfo();

private:
    QLabel* version_;
};

}  // namespace wm
