#include "pickpad/Balloon.h"

#include "core/AddressKinds.h"
#include "core/PickChannel.h"
#include "core/Settings.h"
#include "core/Sites.h"
#include "pickpad/PickMenuAccessibility.h"
#include "pickpad/PickMenuArt.h"
#include "platform/session/SessionEnvironment.h"
#include "ui/Twips.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace wm {

namespace {

// Writes one of the channel's flags through the channel's seam.
void put(const Balloon::ChannelWrite& write, const Setting<bool>& key, bool value)
{
    write(key.Key(), key.Format(value));
}

constexpr int kWidth = 222;
constexpr int kHeight = 188;
// The words' entry: its panel below the menu's, its words in rows.
constexpr int kWordsGap = 2;
constexpr int kWordMargin = 8;
constexpr int kWordSpacing = 4;

QString wordStyle(bool hot)
{
    return hot ? QStringLiteral("QLabel { background: rgb(102, 0, 51); color: white; border: 1px solid rgb(102, 0, 51);"
                                " border-radius: 3px; padding: 0px 4px; }")
               : QStringLiteral("QLabel { background: white; color: rgb(32, 32, 32); border: 1px solid rgb(208, 208, 208);"
                                " border-radius: 3px; padding: 0px 4px; }");
}

// A place and size in twips as pixels.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

}  // namespace

void OpenFromPickMenu(const QString& address)
{
    if (OpensInDesktopBrowser(address)) {
        QDesktopServices::openUrl(QUrl(address));
        return;
    }
    // The built-in site lives in the main program: the copy beside this one
    // opens it (a running copy is handed the address, else one starts).
    QProcess::startDetached(AppFolder() + QStringLiteral("wordmere"), {address}, AppFolder());
}

Balloon::Balloon(ChannelRead read, ChannelWrite write, OpenAddress open)
    : read_(read ? std::move(read) : ChannelRead(&PickChannel::ReadText)),
      write_(write ? std::move(write) : ChannelWrite(&PickChannel::WriteText)),
      open_(open ? std::move(open) : OpenAddress(OpenFromPickMenu)), label2_(new QLabel(this)), image1_(new QLabel(this)),
      label3_(new QLabel(QStringLiteral("9"), this)),
      pointerStaleOffXWindows_(session::SessionEnvironment::FromProcess().Wayland())
{
    InstallPickMenuAccessibility();
    setObjectName(QStringLiteral("Balloon"));
    setWindowTitle(PickChannel::kCaption);
    // No border and no taskbar button, and never the active window: shown,
    // hovered and clicked without taking the focus from the program the text
    // was copied from, so what the user types next goes there. Esc reaches
    // the main program's input engine, which closes the menu. Under Wayland the compositor manages XWayland's windows and
    // gives a new one the focus whatever it asks for: there the menu is left unmanaged (override-redirect), placed at its X
    // position, and the focus stays in the program the text was copied from.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                   (pointerStaleOffXWindows_ ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags()));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, PickMenuArt::kCyan);
    setPalette(background);
    setAutoFillBackground(true);

    // The three entries: transparent hit areas over the picture's rows.
    for (int i = 0; i < 3; ++i) {
        auto* area = new QWidget(this);
        area->setObjectName(QStringLiteral("Label1_%1").arg(i));
        area->setGeometry(twipsRect(90, 480 + 330 * i, 3135, 300));
        area->setMouseTracking(true);
        area->installEventFilter(this);
        label1_[std::size_t(i)] = area;
    }

    // The home-site link.
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(twipsRect(1380, 1500, 1905, 225));
    label2_->setText(HomeSite());
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette link = label2_->palette();
    link.setColor(QPalette::Window, Qt::white);
    link.setColor(QPalette::WindowText, QColor(0, 128, 128));
    label2_->setPalette(link);
    label2_->setAutoFillBackground(true);
    QFont linkFont = label2_->font();
    linkFont.setPixelSize(11);
    label2_->setFont(linkFont);
    label2_->setMouseTracking(true);
    label2_->installEventFilter(this);

    // The close picture.
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(twipsRect(3030, 90, 210, 210));
    image1_->setPixmap(PickMenuArt::ClosePicture(image1_->width()));
    image1_->setToolTip(QStringLiteral("Close"));
    image1_->setCursor(Qt::PointingHandCursor);
    image1_->installEventFilter(this);

    // The countdown.
    label3_->setObjectName(QStringLiteral("Label3"));
    QPalette grey = label3_->palette();
    grey.setColor(QPalette::WindowText, QColor(192, 192, 192));
    label3_->setPalette(grey);
    QFont bold = label3_->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    label3_->setFont(bold);
    label3_->move(twipsRect(210, 120, 0, 0).topLeft());
    label3_->adjustSize();

    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Balloon::CountdownTick);
    timer2_.setInterval(100);
    connect(&timer2_, &QTimer::timeout, this, &Balloon::Watch);
    timer2_.start();
}

void Balloon::Standby()
{
    timer2_.stop();
    setWindowTitle(QString());
    winId();  // the native window, not mapped
    pictures_[std::size_t(PickMenuArt::kNoRow)] = PickMenuArt::Picture(PickMenuArt::kNoRow);
    ensurePolished();
}

void Balloon::Load()
{
    setWindowTitle(PickChannel::kCaption);
    if (!timer2_.isActive())
        timer2_.start();
    const auto left = static_cast<long long>(PickChannel::kLeft.Parse(read_(PickChannel::kLeft.Key())));
    const auto top = static_cast<long long>(PickChannel::kTop.Parse(read_(PickChannel::kTop.Key())));
    move(TwipsToPixels(double(left)), TwipsToPixels(double(top)));

    showPicture(PickMenuArt::kNoRow);
    label2_->setCursor(image1_->cursor());
    words_ = PickChannel::kWords.Parse(read_(PickChannel::kWords.Key()));
    layOutWords();
    const int height = wordsHeight_ > 0 ? std::max(kHeight, wordsTop_ + wordsHeight_ + kWordsGap) : kHeight;
    setFixedSize(kWidth, height);

    // The channel's reset waits until the window is on screen (its first
    // expose): each write goes to disk, and the menu should appear at once.
    // Any later write of the menu makes it happen first.
    startWritesPending_ = true;

    setMask(RoundRectRegion(225, height + 2, 3, 3));

    for (QWidget* area : label1_)
        area->setCursor(Qt::PointingHandCursor);

    SetLayered(this, true);
    SetColorKey(this, kCyan);

    countdownStep_ = 1;
    timer1_.start();
}

void Balloon::layOutWords()
{
    for (QLabel* label : wordLabels_)
        delete label;
    wordLabels_.clear();
    hotWord_ = -1;
    wordsTop_ = PickMenuArt::kHeight + kWordsGap;
    wordsHeight_ = 0;
    if (words_.isEmpty())
        return;
    const int right = kWidth - kWordMargin;
    int x = kWordMargin, y = wordsTop_ + PickMenuArt::kWordsTop;
    for (int i = 0; i < words_.size(); ++i) {
        auto* label = new QLabel(this);
        // Known as a word before a screen reader may ask about it.
        wordLabels_.push_back(label);
        label->setObjectName(QStringLiteral("Word_%1").arg(i));
        label->setFont(PickMenuArt::MenuFont(12, false));
        label->setStyleSheet(wordStyle(false));
        label->setAlignment(Qt::AlignCenter);
        label->setMouseTracking(true);
        label->setCursor(Qt::PointingHandCursor);
        label->setFocusPolicy(Qt::NoFocus);
        label->setToolTip(QStringLiteral("Add \"%1\" to My words").arg(words_[i]));
        label->installEventFilter(this);
        // A word too long for a row shows its start.
        const int room = right - kWordMargin - 12;
        label->setText(label->fontMetrics().elidedText(words_[i], Qt::ElideRight, room));
        const int width = label->fontMetrics().horizontalAdvance(label->text()) + 12;
        if (x > kWordMargin && x + width > right) {
            x = kWordMargin;
            y += PickMenuArt::kWordHeight + kWordSpacing;
        }
        label->setGeometry(x, y, width, PickMenuArt::kWordHeight);
        x += width + kWordSpacing;
        label->show();
    }
    wordsHeight_ = y + PickMenuArt::kWordHeight + 6 - wordsTop_;
    wordsPanel_ = PickMenuArt::WordsPanel(wordsHeight_);
}

QWidget* Balloon::wordEntry(int index) const
{
    return index >= 0 && std::size_t(index) < wordLabels_.size() ? wordLabels_[std::size_t(index)] : nullptr;
}

void Balloon::setHotWord(int index)
{
    if (index == hotWord_)
        return;
    if (QWidget* old = wordEntry(hotWord_))
        old->setStyleSheet(wordStyle(false));
    hotWord_ = index;
    if (QWidget* hot = wordEntry(hotWord_))
        hot->setStyleSheet(wordStyle(true));
}

void Balloon::writeStartKeys()
{
    if (!startWritesPending_)
        return;
    startWritesPending_ = false;
    put(write_, PickChannel::kGetDefinition, false);
    put(write_, PickChannel::kSpeak, false);
    put(write_, PickChannel::kTranslate, false);
    put(write_, PickChannel::kUnload, false);
    put(write_, PickChannel::kUnloadWithChoice, false);
}

QString Balloon::countdownText() const
{
    return label3_->text();
}

void Balloon::showPicture(int index)
{
    hoverIndex_ = index;
    update();
}

void Balloon::setLinkUnderlined(bool on)
{
    QFont font = label2_->font();
    if (font.underline() != on) {
        font.setUnderline(on);
        label2_->setFont(font);
    }
}

void Balloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PickMenuArt::kCyan);
    // Each look is drawn when it is first needed: the menu is on screen sooner.
    QPixmap& picture = pictures_[std::size_t(hoverIndex_)];
    if (picture.isNull())
        picture = PickMenuArt::Picture(hoverIndex_);
    painter.drawPixmap(0, 0, picture);
    if (wordsHeight_ > 0)
        painter.drawPixmap(0, wordsTop_, wordsPanel_);
}

void Balloon::mouseMoveEvent(QMouseEvent* event)
{
    showPicture(PickMenuArt::kNoRow);
    setHotWord(-1);
    setLinkUnderlined(false);
    timer1_.stop();
    QWidget::mouseMoveEvent(event);
}

void Balloon::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseWithoutChoice();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Balloon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (startWritesPending_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool Balloon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (windowHandle()->isExposed()) {
            windowHandle()->removeEventFilter(this);
            QTimer::singleShot(0, this, &Balloon::writeStartKeys);
        }
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != label1_[std::size_t(i)])
            continue;
        if (event->type() == QEvent::MouseMove) {
            if (hoverIndex_ != i)
                showPicture(i);
            setHotWord(-1);
            timer1_.stop();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            Choose(i);
            return true;
        }
        return false;
    }
    for (int i = 0; i < int(wordLabels_.size()); ++i) {
        if (watched != wordLabels_[std::size_t(i)])
            continue;
        switch (event->type()) {
        case QEvent::MouseMove:
            if (hoverIndex_ != PickMenuArt::kNoRow)
                showPicture(PickMenuArt::kNoRow);
            setHotWord(i);
            timer1_.stop();
            return true;
        case QEvent::Leave:
            if (hotWord_ == i)
                setHotWord(-1);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ChooseWord(i);
            return true;
        default:
            return false;
        }
    }
    if (watched == label2_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        setLinkUnderlined(true);
        return true;
    }
    if (watched == label2_ || watched == image1_) {
        // The link and the close picture act on a left click: the button
        // goes down and comes up again over them.
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                leftDownOn_ = control;
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const bool click = leftDownOn_ == control && control->rect().contains(mouse->position().toPoint());
            leftDownOn_ = nullptr;
            if (click) {
                if (control == label2_)
                    OpenHomeSite();
                else
                    CloseWithoutChoice();
            }
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void Balloon::Choose(int index)
{
    if (ending_)
        return;
    ending_ = true;
    timer1_.stop();
    writeStartKeys();
    put(write_, PickChannel::kChoseLookUp, index == 0);
    put(write_, PickChannel::kChoseTranslate, index == 1);
    put(write_, PickChannel::kChoseSpeak, index == 2);
    // Always last: the main program reads the choice once it sees this.
    put(write_, PickChannel::kUnloadWithChoice, true);
    waitAndClose();
}

void Balloon::ChooseWord(int index)
{
    if (ending_ || index < 0 || index >= words_.size())
        return;
    ending_ = true;
    timer1_.stop();
    writeStartKeys();
    put(write_, PickChannel::kChoseLookUp, false);
    put(write_, PickChannel::kChoseTranslate, false);
    put(write_, PickChannel::kChoseSpeak, false);
    write_(PickChannel::kChosenWord.Key(), words_[index]);
    // Always last, as for the other entries.
    put(write_, PickChannel::kUnloadWithChoice, true);
    waitAndClose();
}

void Balloon::CloseWithoutChoice()
{
    if (ending_)
        return;
    ending_ = true;
    writeStartKeys();
    put(write_, PickChannel::kUnload, true);
    close();
}

void Balloon::OpenHomeSite()
{
    if (ending_)
        return;
    ending_ = true;
    open_(HomeSite());
    waitAndClose();
}

void Balloon::waitAndClose()
{
    QCoreApplication::processEvents();
    QThread::msleep(250);
    close();
}

void Balloon::CountdownTick()
{
    label3_->setText(QString::number(9 - countdownStep_));
    label3_->adjustSize();
    const bool last = countdownStep_ == 9;
    ++countdownStep_;
    if (last)
        CloseWithoutChoice();
}

void Balloon::Watch()
{
    // In twips, edges counting as inside.
    const QPoint pointer = QCursor::pos() * kTwipsPerPixel;
    const QRect r = geometry();
    const int left = r.x() * kTwipsPerPixel, top = r.y() * kTwipsPerPixel;
    const int right = left + r.width() * kTwipsPerPixel, bottom = top + r.height() * kTwipsPerPixel;
    bool inside = pointer.x() >= left && pointer.x() <= right && pointer.y() >= top && pointer.y() <= bottom;
    // Under Wayland a pointer gone off to another program's window leaves
    // its last place over the menu behind: the window's own enter and
    // leave tell whether it is still there.
    if (pointerStaleOffXWindows_)
        inside = inside && underMouse();
    if (!inside && !timer1_.isActive() && !ending_)
        timer1_.start();
    if (isVisible())
        FormOnTop(this, true);
}

void Balloon::closeEvent(QCloseEvent* event)
{
    ending_ = true;
    timer1_.stop();
    timer2_.stop();
    event->accept();
    emit Closed();
}

}  // namespace wm
