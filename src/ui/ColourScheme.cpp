/*
 * Chooses light or dark at start and applies it. The choice runs from the WORDMERE_COLOR_SCHEME
 * override to the settings portal, then to the palette's window lightness. Applying it sets the
 * dark-colours flag, darkens a light application palette and passes the scheme to the pages.
 */
#include "ui/ColourScheme.h"

#include "ui/Colour.h"
#include "ui/ColourSchemePortal.h"
#include "ui/WebEngineStart.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPalette>
#include <QTextStream>

namespace wm {

std::optional<ColourScheme> ColourSchemeOverride(const QByteArray& text)
{
    // Surrounding blanks and letter case are ignored, so " Dark " gives Dark.
    const QByteArray name = text.trimmed().toLower();
    if (name == "dark")
        return ColourScheme::Dark;
    if (name == "light")
        return ColourScheme::Light;
    return std::nullopt;
}

ColourScheme DecideColourScheme(std::optional<ColourScheme> override, std::optional<quint32> portal,
                                const QColor& paletteWindow)
{
    if (override)
        return *override;
    if (portal == 1u)
        return ColourScheme::Dark;
    if (portal == 2u)
        return ColourScheme::Light;
    // QColor lightness runs 0..255; anything below the midpoint 128 counts as dark.
    return paletteWindow.lightness() < 128 ? ColourScheme::Dark : ColourScheme::Light;
}

ColourScheme DesktopColourScheme()
{
    const QByteArray text = qgetenv("WORDMERE_COLOR_SCHEME");
    const auto override = ColourSchemeOverride(text);
    if (!override && !text.trimmed().isEmpty())
        QTextStream(stderr) << "wordmere: WORDMERE_COLOR_SCHEME is \"" << QString::fromLocal8Bit(text)
                            << "\", neither dark nor light: following the desktop" << Qt::endl;
    std::optional<quint32> portal;
    // The portal is asked only when there is no override, which spares a blocking bus call that
    // can last up to its timeout.
    if (!override)
        portal = ReadPortalColourScheme(QDBusConnection::sessionBus());
    return DecideColourScheme(override, portal, QGuiApplication::palette().color(QPalette::Window));
}

void ApplyColourScheme(ColourScheme scheme)
{
    const bool dark = scheme == ColourScheme::Dark;
    SetDarkColours(dark);
    if (dark) {
        // A desktop whose palette is dark already keeps it; a light one is
        // turned over as the windows' own colours are.
        const QPalette palette = QApplication::palette();
        // Uses the same 128 threshold as DecideColourScheme, so a palette judged dark there is
        // left as it is.
        if (palette.color(QPalette::Window).lightness() >= 128)
            QApplication::setPalette(DarkVariant(palette));
    }
    SetPagesColourScheme(dark);
}

}  // namespace wm
