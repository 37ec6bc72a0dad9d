/*
 * Sets fixed colours for eight palette roles in the active, inactive and disabled groups and
 * installs the palette for the whole application. Tests that resolve system colours or compare
 * rendered pixels then see the same values on every machine.
 */
#pragma once

#include <QApplication>
#include <QPalette>

// A fixed palette so that system colours resolve to known values.
inline void UseClassicPalette()
{
    // Starting from the current application palette keeps the roles not listed here unchanged.
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::Button, QColor(192, 192, 192));
        palette.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Light, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
        palette.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(group, QPalette::Window, QColor(212, 208, 200));
    }
    QApplication::setPalette(palette);
}
