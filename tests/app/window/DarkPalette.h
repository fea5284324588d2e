#pragma once
// A desktop's dark theme, for the tests and the README's screenshot: light text on dark surfaces in
// every role a control may draw with.

#include <QPalette>

inline QPalette DarkPalette() {
    QPalette dark;
    const QColor surface(0x20, 0x22, 0x25), field(0x12, 0x13, 0x15), text(0xee, 0xee, 0xee);
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Button, QPalette::Mid, QPalette::Dark, QPalette::Shadow,
          QPalette::AlternateBase, QPalette::ToolTipBase}) {
        dark.setColor(role, surface);
    }
    dark.setColor(QPalette::Base, field);
    dark.setColor(QPalette::Light, QColor(0x40, 0x42, 0x45));
    dark.setColor(QPalette::Midlight, QColor(0x30, 0x32, 0x35));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
          QPalette::ToolTipText, QPalette::PlaceholderText, QPalette::HighlightedText}) {
        dark.setColor(role, text);
    }
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return dark;
}
