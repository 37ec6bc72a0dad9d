#pragma once

#include "dictionary/SearchIntercept.h"
#include "ui/BorderlessWindow.h"

#include <QTimer>

#include <optional>

class QCheckBox;
class QComboBox;

namespace wm {

class AppShell;
class DragByLabel;
class FlatControl;
class LanguageSelection;
class LoadingIndicator;
class WebView;

// The pop-up dictionary: a small search bar above the taskbar. Searches
// submitted from its page are answered in the main dictionary window.
class lookup : public BorderlessWindow {
    Q_OBJECT
public:
    explicit lookup(AppShell& shell, QWidget* parent = nullptr);

    WebView* WebBrowser1() const { return view_; }
    QComboBox* Combo1() const { return source_; }
    QComboBox* Combo2() const { return target_; }
    QCheckBox* Check1() const { return stayOnTop_; }
    LanguageSelection* languages() const { return languages_; }
    LoadingIndicator* loading() const { return loading_; }
    ClickLabel* WordsOfTheDayLink() const { return wordsLink_; }
    ClickLabel* HelpLink() const { return helpLink_; }

    static QString SearchBoxAddress();

    // Window position in pixels from the saved twips (none: the lower
    // right corner, above the taskbar) and the screen, with the taskbar
    // height in pixels.
    static QPoint Placement(std::optional<long long> savedLeft, std::optional<long long> savedTop, QSize screen,
                            QSize window, int taskbarHeight);
    // The same from the texts the place is stored as.
    static QPoint Placement(const std::optional<QString>& savedLeft, const std::optional<QString>& savedTop, QSize screen,
                            QSize window, int taskbarHeight);

    void OpenMenu(const QPoint& at);
    void SavePosition();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // Each time the bar becomes the active window its word is selected, so
    // what the user types next replaces it.
    void changeEvent(QEvent* event) override;

private:
    void beforeNavigate(const QString& address, bool* cancel);
    void documentComplete(const QString& address);
    void setHover(ClickLabel* over);

    AppShell& shell_;
    WebView* view_;
    FlatControl* frame_;
    LoadingIndicator* loading_;
    QComboBox* source_;
    QComboBox* target_;
    LanguageSelection* languages_;
    QCheckBox* stayOnTop_;
    ClickLabel* wordsLink_;
    ClickLabel* helpLink_;
    DragByLabel* drag_;
    QTimer timer1_;
    SearchInterceptHost host_;
};

}  // namespace wm
