#include "windows/Form1.h"

#include "assets/Artwork.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/ProgressBar.h"
#include "core/Sites.h"
#include "dictionary/LookupAddress.h"
#include "dictionary/UpdateCheck.h"
#include "hotkeys/HotkeyFlow.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "speech/MyVoice.h"
#include "ui/AppShell.h"
#include "ui/Browser.h"
#include "ui/Fonts.h"
#include "ui/LoadingIndicator.h"
#include "ui/MessageBoxes.h"
#include "ui/SysTray.h"
#include "ui/WebView.h"
#include "windows/PageBox.h"
#include "windows/frmAbout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>

#include <utility>

namespace wm {

QString Form1::FirstResultAddress()
{
    return HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace");
}

Form1::Form1(AppShell& shell, SpeechEngineFactory speechEngine, const HotkeyPlatformFactory& hotkeyPlatform, QWidget* parent)
    : BorderlessWindow(QStringLiteral("English-English, English-Turkish, Turkish-English, Turkish-Turkish Dictionary"),
                       QSize(610, 500), QStringLiteral("bg-form1"), parent),
      shell_(shell)
{
    setCentreOnFirstShow(true);
    setMinimumDesignSize(QSize(610, 480));
    buildTitleBar();
    buildControls(std::move(speechEngine));
    buildMenu();
    load();
    // On a screen too low for it, the result page gives up the height; the
    // speak bar stays below it.
    setStretching({frame_->parentWidget(), frame_}, kSmallestHeight);
    wireResultView();
    wireUpdateCheck();
    wireHotkeys(hotkeyPlatform);
}

Form1::~Form1()
{
    delete flow_;
    flow_ = nullptr;
    RemoveTrayIcon();
}

void Form1::buildTitleBar()
{
    const QFont arial = DesignFont(QStringLiteral("Arial"), 9.75, true);
    auto* menuPicture = AddPicture(QStringLiteral("menu"), QStringLiteral("Main Menu / Ana Menu "), 90, 60, 450, 300);
    // The title box starts under the right end of "Menu": the label lies
    // above the title, on a white ground of its own, where red reads.
    menuLabel_ = AddLabel(QStringLiteral("Menu"), 540, 120, 615, 240, arial, RGBColour(0, 128, 128), kWhite);
    menuLabel_->setObjectName(QStringLiteral("Label1"));
    menuLabel_->setAlignment(Qt::AlignCenter);
    menuLabel_->setToolTip(QStringLiteral("Main Menu / Ana Menu "));
    for (ClickLabel* opener : {menuPicture, menuLabel_})
        connect(opener, &ClickLabel::pressed, this, [this, opener] { OpenMenu(opener->PopupPoint()); });
    TitleBarDesign bar;
    bar.text = QStringLiteral("Multilingual Dictionary");
    bar.left = 1020;
    bar.width = 7425;
    bar.font = arial;
    bar.objectName = QStringLiteral("Label2");
    title_ = AddTitleBar(bar).title;
    menuLabel_->raise();
}

void Form1::buildControls(SpeechEngineFactory speechEngine)
{
    PageDesign design;
    design.box = QRect(120, 450, 8895, 6555);
    design.lineLeft = 240;
    design.lineRight = 8730;
    design.lineTop = 6510;
    design.loadingTop = 690;
    const FramedPage page = AddFramedPage(this, design);  // the frame is fitted to the box once loaded
    frame_ = page.frame;
    resultView_ = page.view;
    loading_ = page.loading;

    // Working controls below the window's shape, never seen: the selection
    // being spoken and the speech control.
    text1_ = new QPlainTextEdit(this);
    text1_->setGeometry(0, 600, 100, 40);
    voice_ = new MyVoice(this, std::move(speechEngine));
    voice_->move(0, 700);

    speakButtons_ =
        new SpeakButtons(this, {120, 7050, 2790, 7080, 6225, 315, ProgressRule::MultiplyFirst}, *voice_, *text1_);
    connect(speakButtons_, &SpeakButtons::speakClicked, this, [this] { ClickSpeakButton(0); });

    input_ = new dx8_keyboard_mouse(this);
    input_->move(200, 700);
    updateView_ = new WebView(this);
    updateView_->setGeometry(400, 700, 50, 50);
    // The working controls are never seen: Tab and screen readers pass them by.
    for (QWidget* working : std::initializer_list<QWidget*>{text1_, voice_, input_, updateView_})
        working->hide();
}

void Form1::load()
{
    // Load steps, in order; each goes on whatever the one before did.
    hide();
    // Among other programs' icons the tip names the program first.
    AddTrayIcon(this, AppIcon(), kProgramTitle + QStringLiteral(" - ") + title_->text());
    connect(&SysTray::instance(), &SysTray::trayMessage, this, &Form1::HandleTrayMessage);
    resize(610, 500);
    resultView_->setRegisterAsBrowser(true);
    resultView_->Navigate2(QStringLiteral("about:blank"));
    resultView_->setSilent(true);
    updateView_->setRegisterAsBrowser(false);
    updateView_->setSilent(true);
    WId handle = winId();
    input_->Initialize_Input_Engine(handle);
    ApplyColor();
    timer1_.setSingleShot(true);
    timer1_.setInterval(2000);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        voice_->Initialize();
        // Shown at start-up, not looked up by the user: not put in My words.
        resultView_->NavigateUnasked(FirstResultAddress());
    });
    timer1_.start();
    frame_->setGeometry(QRect(QPoint(0, 0), frame_->parentWidget()->size()));  // the whole page box
    frame_->UpdateLayout();
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(10);
    title_->setFont(titleFont);
    QFont menuFont = menuLabel_->font();
    menuFont.setPointSizeF(8);
    menuLabel_->setFont(menuFont);
    QPalette red = menuLabel_->palette();
    red.setColor(QPalette::WindowText, ResolveColour(RGBColour(255, 0, 0)));
    menuLabel_->setPalette(red);
    menuLabel_->setCursor(HandCursor());
}

void Form1::wireResultView()
{
    // The result view: the loading box and the "&lng=1" rule.
    connect(resultView_, &WebView::BeforeNavigate2, this, [this](const QString& address, bool* cancel) {
        loading_->show();
        const LngMarkerDecision decision = EnsureLngMarker(address);
        if (decision.cancel) {
            *cancel = true;
            resultView_->Navigate2(decision.address);
        }
    });
    connect(resultView_, &WebView::DocumentComplete, loading_, &QWidget::hide);
}

void Form1::wireUpdateCheck()
{
    // The update check. A page that could not be loaded ends the check too:
    // the manual one says so, the automatic one stays quiet.
    connect(updateView_, &WebView::BeforeNavigate2, loading_, [this] { loading_->show(); });
    connect(updateView_, &WebView::NavigateError, this, [this] { updatePageFailed_ = true; });
    connect(updateView_, &WebView::DocumentComplete, this, [this](const QString& address) {
        const bool failed = std::exchange(updatePageFailed_, false);
        if (address.toLower() == QLatin1String("about:blank"))
            return;
        const bool automatic = std::exchange(autoCheckPending_, false);
        if (failed) {
            loading_->hide();
            if (!automatic)
                ShowMessageBox(this, QMessageBox::Information, UpdateCheck::kCannotReachText);
            return;
        }
        updateView_->BodyInnerHTML([this, automatic](const std::optional<QString>& html) {
            CheckVersion(html.value_or(QString()), automatic);
            loading_->hide();
        });
    });
    timer5_.setSingleShot(true);
    timer5_.setInterval(10000);
    connect(&timer5_, &QTimer::timeout, this, &Form1::StartAutomaticCheck);
    timer5_.start();
}

void Form1::wireHotkeys(const HotkeyPlatformFactory& hotkeyPlatform)
{
    // The hotkey look-up, on the input engine's events.
    hotkeyPlatform_ = hotkeyPlatform(*this);
    flow_ = new HotkeyFlow(*hotkeyPlatform_, this);
    connect(input_, &dx8_keyboard_mouse::HotKeysDown, flow_, &HotkeyFlow::HotKeysDown);
    connect(input_, &dx8_keyboard_mouse::HotKeysUp, flow_, &HotkeyFlow::HotKeysUp);
    connect(input_, &dx8_keyboard_mouse::GlobalMouseDown, flow_, &HotkeyFlow::GlobalMouseDown);
    connect(input_, &dx8_keyboard_mouse::GlobalMouseUp, flow_, &HotkeyFlow::GlobalMouseUp);
}

void Form1::buildMenu()
{
    menu_ = new QMenu(QStringLiteral("Menu"), this);
    auto entry = [this](QMenu* in, const char* name, const QString& caption, auto action) {
        QAction* a = in->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    auto separator = [](QMenu* in, const char* name) { in->addSeparator()->setObjectName(QString::fromLatin1(name)); };
    auto browse = [](const QString& address) { return [address] { OpenInBrowser(address); }; };
    auto open = [this](const QString& name) { return [this, name] { shell_.ShowWindow(name); }; };

    entry(menu_, "mnabout", QStringLiteral("About -->> Hakkinda"), [this] {
        frmAbout about(this);
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.exec();
    });
    entry(menu_, "mnhelp", QStringLiteral("Help -->> Yardim"),
          [this] { shell_.ShowHelp(AppShell::HelpOrder::ShowThenDisable); });
    entry(menu_, "mncheckforupdate", QStringLiteral("Check for updates -->> Guncellestirmelere bak"),
          [this] { CheckForUpdates(); });
    entry(menu_, "mnhomepage", QStringLiteral("Home Page -->> Ana Sayfa"),
          browse(HomeSite() + QStringLiteral("/en/products/wordmere/wordmere.aspx")));
    separator(menu_, "mnaa");
    QMenu* tools = menu_->addMenu(QStringLiteral("Free online tools -->> Ucretsiz Online uygulamalar"));
    tools->menuAction()->setObjectName(QStringLiteral("mnonlinetools"));
    entry(tools, "mnvideolessons", QStringLiteral("*** Free English Video Lessons -->> Ucretsiz ingilizce dersleri"),
          browse(HomeSite() +
                 QStringLiteral("/en/video/videolessons.aspx?cp=1&word=voa&author=VOALearningEnglish&s=published")));
    entry(tools, "mnnewsreader", QStringLiteral("*** News Reader -->> Haber Okuyucu"),
          browse(HomeSite() + QStringLiteral("/en/rss-reader/default.aspx")));
    entry(tools, "mningilizcehaber", QStringLiteral("*** English News  -->> Ingilicze Haberler"),
          browse(HomeSite() + QStringLiteral("/en/rss-reader/default.aspx")));
    entry(tools, "mnflashcards", QStringLiteral("*** FlashCards -->> Kelime ogren"),
          browse(HomeSite() + QStringLiteral("/en/games/flashcards/flashcards.aspx")));
    entry(tools, "mnwordgame", QStringLiteral("Word Game -->> Kelime Oyunu"),
          browse(HomeSite() + QStringLiteral("/en/games/games.aspx")));
    entry(tools, "mnmostcommon", QStringLiteral("Most Common English Words -->> En yaygin ingilizce kelimeler"),
          browse(HomeSite() + QStringLiteral("/en/vocabulary/esl-gre-gmat-toefl-uds-kpds-ielts-vocabulary.aspx")));
    entry(tools, "mnedulangsoftware", QStringLiteral("Education-Language Software -->> Dil gelistirme yazilimlari"),
          browse(CatalogSite() + QStringLiteral("/listproducts.aspx?dk=lingvosoft&s=3")));
    entry(tools, "mniye", QStringLiteral("***Wordmere -->> Dilmera"),
          browse(HomeSite() + QStringLiteral("/en/products/wordmerepro/wordmerepro.aspx")));
    separator(menu_, "bbhhyy");
    entry(menu_, "mnnnhaberokuyucu", QStringLiteral("News reader -->> Haber Okuyucu"), open(WindowName::NewsReader));
    entry(menu_, "mnflashcards1", QStringLiteral("FlashCards (Vocabulary Builder)"), open(WindowName::flashcards));
    entry(menu_, "mnprogress", QStringLiteral("My progress -->> Ilerlemem"),
          browse(HomeSite() + QStringLiteral("/en/dictionary/progress.aspx")));
    entry(menu_, "mndictionaries", QStringLiteral("My dictionaries -->> Sozluklerim"),
          browse(HomeSite() + QStringLiteral("/en/dictionary/dictionaries.aspx")));
    entry(menu_, "mnwordsoftheday", QStringLiteral("Words of the Day -->> Gunun Kelimeleri"),
          open(WindowName::wordsoftheday));
    entry(menu_, "mntexttospeech", QStringLiteral("Text to Speech (TTS) -->> Telaffuz"), open(WindowName::tts));
    entry(menu_, "mntranslator", QStringLiteral("Translator -->> Ceviri-Tercume"), open(WindowName::Translator));
    entry(menu_, "mndictionary", QStringLiteral("Dictionary -->> Sozluk"), [this] { show(); });
    entry(menu_, "mnmain", QStringLiteral("Main Screen -->> Ana Ekran"), open(WindowName::frmmain));
    separator(menu_, "mna1");
    entry(menu_, "mnexit", QStringLiteral("Exit to Windows -->> Kapat"), [this] { shell_.Exit(); });
}

void Form1::ApplyColor()
{
    speakButtons_->ApplyColor();
}

void Form1::ShowResult(const QString& address)
{
    show();
    resultView_->Navigate(address);
    raise();
    activateWindow();
    resultView_->setFocus();
}

QString Form1::txt() const
{
    return flow_ ? flow_->txt() : QString();
}

bool Form1::isCTRLpressed() const
{
    return flow_ && flow_->isCTRLpressed();
}

void Form1::OpenMenu(const QPoint& at)
{
    if (!isCTRLpressed())
        menu_->popup(at);
}

void Form1::HandleTrayMessage(int message)
{
    if (isCTRLpressed())
        return;
    if (message == TrayLeftDown)
        shell_.ShowWindow(WindowName::lookup);
    else if (message == TrayRightUp)
        menu_->popup(QCursor::pos());
}

void Form1::ClickSpeakButton(int index)
{
    switch (index) {
    case 0:
        resultView_->SelectedText([this](const QString& selected) {
            if (selected.isEmpty()) {
                ShowMessageBox(this, QMessageBox::Information,
                               QStringLiteral("Select text to Speak / Telaffuz icin once text secmelisiniz."));
                return;
            }
            text1_->setPlainText(selected);
            voice_->speak(selected);
        });
        break;
    default:
        speakButtons_->Click(index);
        break;
    }
}

void Form1::CheckVersion(const QString& html, bool Noalert)
{
    switch (UpdateCheck::Compare(html, UpdateCheck::OwnNumber())) {
    case UpdateCheck::Verdict::NoMarker:
        return;
    case UpdateCheck::Verdict::NewerPublished:
        QCoreApplication::processEvents();
        if (ShowMessageBox(this, QMessageBox::Question, UpdateCheck::kNewVersionText, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            OpenInBrowser(UpdateCheck::ProductPageAddress());
        return;
    case UpdateCheck::Verdict::UpToDate:
        QCoreApplication::processEvents();
        if (!Noalert)
            ShowMessageBox(this, QMessageBox::Information, UpdateCheck::kLatestVersionText);
        return;
    }
}

void Form1::CheckForUpdates()
{
    updateView_->Navigate(UpdateCheck::UpdatePageAddress());
}

void Form1::StartAutomaticCheck()
{
    timer5_.stop();
    autoCheckPending_ = true;
    updateView_->Navigate(UpdateCheck::UpdatePageAddress());
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A close request to this window unloads it, which ends the program.
    event->accept();
    if (!unloaded_) {
        unloaded_ = true;
        emit unloading();
    }
}

}  // namespace wm
