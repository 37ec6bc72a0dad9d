#include "windows/wordsoftheday.h"

#include "controls/FlatControl.h"
#include "core/SettingsKeys.h"
#include "core/Sites.h"
#include "ui/LoadingIndicator.h"
#include "ui/WebView.h"
#include "windows/PageBox.h"
#include "windows/PageStart.h"

#include <QCheckBox>
#include <QPushButton>

namespace wm {

QString wordsoftheday::PageAddress()
{
    return HomeSite() + QStringLiteral("/en/dictionary/wordofthedayscript.aspx?size=500");
}

wordsoftheday::wordsoftheday(QWidget* parent)
    : BorderlessWindow(QStringLiteral("Words of the Day / Gunun Kelimeleri"), QSize(610, 480),
                       QStringLiteral("bg-wordsoftheday"), parent)
{
    setCentreOnFirstShow(true);

    // The menu picture has no action here: a decoration.
    AddPicture(QStringLiteral("menu"), QStringLiteral("Main Menu / Ana Menu "), 90, 90, 450, 300)->setDecorative(true);

    TitleBarDesign bar;
    bar.text = QStringLiteral("Words of the Day / Gunun Kelimeleri");
    AddTitleBar(bar);

    PageDesign design;
    design.box = QRect(120, 450, 8895, 6255);
    design.frame = QRect(600, -360, 8985, 6645);
    const FramedPage page = AddFramedPage(this, design);
    frame_ = page.frame;
    view_ = page.view;
    loading_ = page.loading;
    // On a screen too low for it, the page gives up the height.
    setStretching({page.box, frame_}, kSmallestHeight);

    check_ = new QCheckBox(QStringLiteral("Don't show on start up / Baslangicta gosterme"), this);
    check_->hide();
    continue_ = new QPushButton(QStringLiteral("Continue / Devam"), this);
    continue_->hide();

    connect(view_, &WebView::BeforeNavigate2, loading_, [this] { loading_->show(); });
    connect(view_, &WebView::DocumentComplete, loading_, &QWidget::hide);

    // Load steps, in order. A hand-edited value is read by its leading
    // number: 0 (or no number) leaves the box unticked.
    check_->setChecked(SettingsKeys::kDoNotShowStartupWordOfTheDay.Get());
    resize(610, 480);
    OpenPageAfterBlank(view_, timer1_, &wordsoftheday::PageAddress);
    loading_->raise();
}

}  // namespace wm
