/*
 * Holds one balloon tip window and the title and icon its tools share. Create makes the window
 * once and must run before AddTool or the colour setters do anything; later calls only apply the
 * title again. applyTitle pushes title and icon whenever either is set.
 */
#include "controls/clsToolTip.h"

#include "controls/BalloonTipWindow.h"

#include <QWidget>

namespace wm {

clsToolTip::~clsToolTip()
{
    // window_ is tested first, so only a window still present is deleted.
    if (window_)
        delete window_.data();
}

bool clsToolTip::Create(QWidget* owner)
{
    if (!window_) {
        window_ = new BalloonTipWindow(owner, balloon_);
        if (rightToLeft_)
            window_->setLayoutDirection(Qt::RightToLeft);
        if (font_)
            window_->setFont(*font_);
    }
    applyTitle();
    return window_ != nullptr;
}

bool clsToolTip::AddTool(QWidget* tool, QWidget* owner, const QString& text, const QString& title, int icon)
{
    title_ = title;
    icon_ = icon;
    // Title and icon are stored even when adding fails. A missing window, a null tool or a tool
    // already added returns false.
    if (!window_ || !tool || window_->HasTool(tool))
        return false;
    BalloonTipWindow::Tool entry;
    entry.tool = tool;
    entry.owner = owner;
    entry.text = text;
    entry.rect = tool->rect();
    entry.centerTip = rightToLeft_;
    const bool added = window_->AddTool(entry);
    // Tracks the longest text seen plus one, e.g. 11 after a 10-character text.
    if (text.size() + 1 > maxTextLength_)
        maxTextLength_ = int(text.size()) + 1;
    applyTitle();
    return added;
}

void clsToolTip::setToolTipTitle(const QString& title)
{
    title_ = title;
    applyTitle();
}

void clsToolTip::setToolTipIcon(int icon)
{
    icon_ = icon;
    applyTitle();
}

void clsToolTip::setForeColor(OleColor colour)
{
    if (window_)
        window_->SetTextColour(ResolveColour(colour));
}

void clsToolTip::setBackColor(OleColor colour)
{
    if (window_)
        window_->SetBackColour(ResolveColour(colour));
}

void clsToolTip::applyTitle()
{
    // An empty title with icon 0 sends nothing, so the window keeps whatever title it had.
    if (window_ && (!title_.isEmpty() || icon_ != 0))
        window_->SetTitle(icon_, title_);
}

}  // namespace wm
