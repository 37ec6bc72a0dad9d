#pragma once

#include "ui/Colour.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace wm {

// The tip window behind clsToolTip: a top-level window owned by its owner's
// window that watches its tools and shows the text of the tool under the
// pointer, as a balloon with a stem or as a plain box, with an optional title
// line and title icon.
class BalloonTipWindow : public QWidget {
    Q_OBJECT
public:
    struct Tool {
        QPointer<QWidget> tool;
        QPointer<QWidget> owner;
        QString text;
        QRect rect;
        bool centerTip = false;
    };

    BalloonTipWindow(QWidget* owner, bool balloon);
    ~BalloonTipWindow() override;

    // Registers a tool; false when a tool with this window is already there.
    bool AddTool(const Tool& tool);
    bool HasTool(const QWidget* window) const;
    // The text registered for a tool; empty when it is not one of ours.
    QString ToolText(const QWidget* window) const;
    int ToolCount() const { return int(tools_.size()); }

    void SetTitle(int icon, const QString& title);
    QString Title() const { return title_; }
    int TitleIcon() const { return icon_; }

    void SetTextColour(const QColor& colour);
    void SetBackColour(const QColor& colour);
    QColor TextColour() const { return textColour_; }
    QColor BackColour() const { return backColour_; }
    bool IsBalloon() const { return balloon_; }

    // Shows the tip of `window` with its stem at the global point `at`.
    void ShowFor(QWidget* window, const QPoint& at);
    void HideTip();
    QString ShownText() const { return shownText_; }

    // The tip's text for a tool, laid out as it would be shown.
    QSize TipSizeFor(const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Tool* findTool(const QObject* window) const;
    QPainterPath shapePath() const;

    std::vector<Tool> tools_;
    bool balloon_;
    QString title_;
    int icon_ = 0;
    QColor textColour_;
    QColor backColour_;
    QString shownText_;
    bool stemBelow_ = false;
    QTimer autoPop_;
};

}  // namespace wm
