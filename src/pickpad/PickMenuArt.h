#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

namespace wm {

// The pick menu's own artwork.
namespace PickMenuArt {

constexpr int kWidth = 222;
constexpr int kHeight = 119;
constexpr int kNoRow = 3;

inline const QColor kPanel{255, 255, 255};
inline const QColor kFrame{208, 208, 208};
inline const QColor kTitle{255, 51, 0};
inline const QColor kBand{102, 0, 51};
inline const QColor kCyan{0, 255, 255};

// The text of row 0..2, as the picture shows it.
QString RowText(int row);

// The band of row 0..2 in the picture: the rows of the window's hit areas.
QRect RowRect(int row);

// The menu with row 0..2 highlighted, or none for kNoRow: a white panel with
// a thin light grey frame and cyan corners, the title and the three rows.
// Drawn for a screen of `devicePixelRatio` (the screen's when 0): the panel's
// outline keeps to whole pixels of the window, as its colour-key shape does,
// while the texts and icons use every pixel of the screen.
QPixmap Picture(int highlightedRow, qreal devicePixelRatio = 0);

// The font of the menu's texts.
QFont MenuFont(int pixelSize, bool bold);

// The entry under the panel that offers a copied text's words for My words.
QString AddWordsText();
// Where that entry's words start, below its panel's top, and how high each is.
constexpr int kWordsTop = 24;
constexpr int kWordHeight = 18;
// The entry's panel, `height` pixels high (the words are the window's own
// controls on it): white with the light grey frame, its title with a small
// plus sign, cyan around its rounded corners.
QPixmap WordsPanel(int height, qreal devicePixelRatio = 0);

// The small close picture, `size` pixels square, for the same screens.
QPixmap ClosePicture(int size, qreal devicePixelRatio = 0);

}  // namespace PickMenuArt

}  // namespace wm
