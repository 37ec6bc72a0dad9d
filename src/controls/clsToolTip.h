#pragma once

#include "controls/BalloonTipWindow.h"
#include "ui/Colour.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace wm {

// One balloon tooltip window and the tools registered with it. Releasing the
// object destroys the window.
class clsToolTip {
public:
    clsToolTip() = default;
    ~clsToolTip();
    clsToolTip(const clsToolTip&) = delete;
    clsToolTip& operator=(const clsToolTip&) = delete;

    // Makes the tip window, owned by `owner`'s window, when there is none
    // yet; applies the title; true when the window exists afterwards.
    bool Create(QWidget* owner);

    // Registers `tool` (shown while the pointer rests over it); keeps title
    // and icon; false without a window or when `tool` is already registered.
    bool AddTool(QWidget* tool, QWidget* owner, const QString& text, const QString& title = {}, int icon = 0);

    BalloonTipWindow* ToolTipHandle() const { return window_; }

    bool Balloon() const { return balloon_; }
    void setBalloon(bool on) { balloon_ = on; }
    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on) { rightToLeft_ = on; }

    QString ToolTipTitle() const { return title_; }
    void setToolTipTitle(const QString& title);
    int ToolTipIcon() const { return icon_; }
    void setToolTipIcon(int icon);

    std::optional<QFont> Font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    // Colours of the tip's text and background; without a window nothing is kept.
    void setForeColor(OleColor colour);
    void setBackColor(OleColor colour);

    // Buffer length for reading tool texts back: longest text so far plus one.
    int MaxTextLength() const { return maxTextLength_; }

private:
    void applyTitle();

    QPointer<BalloonTipWindow> window_;
    bool balloon_ = true;
    bool rightToLeft_ = false;
    QString title_;
    int icon_ = 0;
    std::optional<QFont> font_;
    int maxTextLength_ = 0;
};

}  // namespace wm
