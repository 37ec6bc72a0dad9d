#include "hotkeys/dx8_keyboard_mouse.h"

#include "hotkeys/KeyNames.h"
#include "ui/Colour.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QVBoxLayout>

namespace wm {

namespace {

const QColor kEnabledColour(0, 255, 0);
const QColor kDisabledColour(255, 0, 0);

dx8_keyboard_mouse::DeviceFactory& desktopDevices()
{
    static dx8_keyboard_mouse::DeviceFactory factory;
    return factory;
}

std::unique_ptr<InputDevices> createDesktopDevices()
{
    const dx8_keyboard_mouse::DeviceFactory& factory = desktopDevices();
    return factory ? factory() : nullptr;
}

}  // namespace

void dx8_keyboard_mouse::SetDesktopDevices(DeviceFactory factory)
{
    desktopDevices() = std::move(factory);
}

dx8_keyboard_mouse::dx8_keyboard_mouse(QWidget* parent, std::unique_ptr<InputDevices> devices)
    : QWidget(parent), devices_(devices ? std::move(devices) : createDesktopDevices()), engine_(devices_.get()),
      status_(new QLabel(this)), error_(new QLabel(QStringLiteral("None"), this))
{
    setFixedSize(kWidthTwips / 15, kHeightTwips / 15);
    setAutoFillBackground(true);

    auto* logo = new QLabel(QStringLiteral("DX8"), this);
    QFont logoFont = logo->font();
    logoFont.setBold(true);
    logoFont.setPointSize(logoFont.pointSize() + 8);
    logo->setFont(logoFont);
    auto* caption = new QLabel(QStringLiteral("Input Engine (kyb, mouse)"), this);
    auto* statusRow = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(new QLabel(QStringLiteral("Status -"), statusRow));
    statusLayout->addWidget(status_, 1);
    auto* errorCaption = new QLabel(QStringLiteral("Error Detected -"), this);
    error_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    for (QWidget* w : {static_cast<QWidget*>(logo), static_cast<QWidget*>(caption), statusRow,
                       static_cast<QWidget*>(errorCaption), static_cast<QWidget*>(error_)})
        layout->addWidget(w);
    layout->addStretch(1);

    connect(&engine_, &InputEngine::GlobalMouseDown, this, &dx8_keyboard_mouse::GlobalMouseDown);
    connect(&engine_, &InputEngine::GlobalMouseUp, this, &dx8_keyboard_mouse::GlobalMouseUp);
    connect(&engine_, &InputEngine::GlobalDoubleClick, this, &dx8_keyboard_mouse::GlobalDoubleClick);
    connect(&engine_, &InputEngine::HotKeysDown, this, &dx8_keyboard_mouse::HotKeysDown);
    connect(&engine_, &InputEngine::HotKeysUp, this, &dx8_keyboard_mouse::HotKeysUp);
    updateStatus();
    updateLook();
}

dx8_keyboard_mouse::~dx8_keyboard_mouse()
{
    engine_.Shutdown();
}

bool dx8_keyboard_mouse::Initialize_Input_Engine(WId& hwnd)
{
    hwnd = window()->winId();
    return engine_.Initialize();
}

bool dx8_keyboard_mouse::Initialize_InputEngine(WId& hwnd)
{
    if (!Initialize_Input_Engine(hwnd)) {
        error_->setText(QStringLiteral("Unable To Initialize Engine"));
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

QString dx8_keyboard_mouse::getKeyName(int key)
{
    return wm::getKeyName(key);
}

void dx8_keyboard_mouse::SetEnabled(bool enabled)
{
    engine_.SetEnabled(enabled);
    changed_.insert(QStringLiteral("Enabled"));
    updateStatus();
}

void dx8_keyboard_mouse::SetBackColor(quint32 colour)
{
    backColor_ = colour;
    changed_.insert(QStringLiteral("BackColor"));
    updateLook();
}

void dx8_keyboard_mouse::SetBorderStyle(int style)
{
    borderStyle_ = style;
    changed_.insert(QStringLiteral("BorderStyle"));
    updateLook();
}

void dx8_keyboard_mouse::ReadProperties(const QVariantMap& bag)
{
    engine_.SetEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    backColor_ = bag.value(QStringLiteral("BackColor"), 0u).toUInt();
    borderStyle_ = bag.value(QStringLiteral("BorderStyle"), 0).toInt();
    updateStatus();
    updateLook();
}

QVariantMap dx8_keyboard_mouse::WriteProperties() const
{
    QVariantMap bag;
    if (!engine_.Enabled())
        bag.insert(QStringLiteral("Enabled"), false);
    if (backColor_ != 0)
        bag.insert(QStringLiteral("BackColor"), backColor_);
    if (borderStyle_ != 0)
        bag.insert(QStringLiteral("BorderStyle"), borderStyle_);
    const_cast<dx8_keyboard_mouse*>(this)->updateStatus();
    return bag;
}

QString dx8_keyboard_mouse::StatusText() const
{
    return status_->text();
}

QColor dx8_keyboard_mouse::StatusColour() const
{
    return status_->palette().color(QPalette::WindowText);
}

QString dx8_keyboard_mouse::ErrorText() const
{
    return error_->text();
}

void dx8_keyboard_mouse::updateStatus()
{
    const bool on = engine_.Enabled();
    status_->setText(on ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, on ? kEnabledColour : kDisabledColour);
    status_->setPalette(p);
}

void dx8_keyboard_mouse::updateLook()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ResolveColour(backColor_));
    // Texts stay readable on the panel's colour.
    p.setColor(QPalette::WindowText, ResolveColour(backColor_).lightness() < 128 ? Qt::white : Qt::black);
    setPalette(p);
    updateStatus();
    update();
}

void dx8_keyboard_mouse::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (borderStyle_ == 0)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void dx8_keyboard_mouse::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        engine_.SetDoubleClickPeriod(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
}

void dx8_keyboard_mouse::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void dx8_keyboard_mouse::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
}

void dx8_keyboard_mouse::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (size() != QSize(kWidthTwips / 15, kHeightTwips / 15))
        resize(kWidthTwips / 15, kHeightTwips / 15);
}

}  // namespace wm
