// How both input backends hand items to the engine: one announced item at a
// time, read once, dropped when unread, later items queued behind it.

#include "hotkeys/InputDelivery.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace wm;

namespace {

InputDelivery::Item key(quint32 code, bool pressed)
{
    InputDelivery::Item item{InputDevice::Keyboard, {code, pressed ? kKeyPressed : 0u}};
    item.state[code] = pressed ? kKeyPressed : 0;
    return item;
}

InputDelivery::Item click(bool pressed)
{
    return {InputDevice::Mouse, {MouseOffset::Left, pressed ? 0x80u : 0u}};
}

QString describe(InputDevice device, const std::vector<BufferedItem>& items)
{
    QString text = device == InputDevice::Keyboard ? QStringLiteral("key") : QStringLiteral("mouse");
    for (const BufferedItem& item : items)
        text += QStringLiteral(" %1/%2").arg(item.offset).arg(item.data);
    return text;
}

}  // namespace

TEST(InputDelivery, EachItemIsReadOnceDuringItsNotice)
{
    InputDelivery delivery;
    QStringList seen;
    const auto read = [&](InputDevice device) {
        std::vector<BufferedItem> items;
        // The other device's buffer is empty meanwhile.
        delivery.Read(device == InputDevice::Keyboard ? InputDevice::Mouse : InputDevice::Keyboard, items);
        EXPECT_TRUE(items.empty());
        const KeyboardState* keys = delivery.AnnouncedKeys();
        seen << QStringLiteral("keys %1").arg(keys ? QString::number((*keys)[30]) : QStringLiteral("none"));
        delivery.Read(device, items);
        seen << describe(device, items);
        delivery.Read(device, items);
        seen << describe(device, items);
    };
    delivery.SetNotify(InputDevice::Keyboard, read);
    delivery.SetNotify(InputDevice::Mouse, read);
    delivery.Deliver(std::vector{key(30, true), click(true), key(30, false)});
    EXPECT_EQ(seen, QStringList({"keys 128", "key 30/128", "key", "keys none", "mouse 12/128", "mouse", "keys 0", "key 30/0",
                                 "key"}));
    EXPECT_EQ(delivery.AnnouncedKeys(), nullptr);
}

TEST(InputDelivery, UnreadItemsAreDroppedAndLaterItemsWaitTheirTurn)
{
    InputDelivery delivery;
    QStringList seen;
    bool first = true;
    delivery.SetNotify(InputDevice::Keyboard, [&](InputDevice device) {
        if (first) {
            // An item that arrives during a notice comes after the ones queued.
            first = false;
            delivery.Deliver(std::vector{key(46, true)});
            seen << QStringLiteral("unread");
            return;
        }
        std::vector<BufferedItem> items;
        delivery.Read(device, items);
        seen << describe(device, items);
    });
    delivery.Deliver(std::vector{key(29, true), key(30, true)});
    EXPECT_EQ(seen, QStringList({"unread", "key 30/128", "key 46/128"}));

    // No mouse notify: the item passes unseen and leaves nothing behind.
    delivery.Deliver(std::vector{click(true)});
    std::vector<BufferedItem> items{{1, 1}};
    delivery.Read(InputDevice::Mouse, items);
    EXPECT_TRUE(items.empty());
}

TEST(InputDelivery, ClearingDuringANoticeEndsTheDelivery)
{
    InputDelivery delivery;
    int notices = 0;
    delivery.SetNotify(InputDevice::Keyboard, [&](InputDevice) {
        ++notices;
        delivery.Clear();  // the backend closes while the engine handles a key
    });
    delivery.Deliver(std::vector{key(29, true), key(30, true)});
    EXPECT_EQ(notices, 1);
    delivery.Deliver(std::vector{key(31, true)});
    EXPECT_EQ(notices, 1);  // the notifies are gone with it
}
