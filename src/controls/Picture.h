#pragma once

#include <QImage>

namespace wm {

// A button picture: a bitmap (drawn with its mask colour left out) or an
// icon (drawn with its own transparency).
struct Picture {
    enum class Kind { Bitmap, Icon };

    QImage image;
    Kind kind = Kind::Bitmap;

    bool isNull() const { return image.isNull(); }
    QSize size() const { return image.size(); }
    bool operator==(const Picture& other) const { return kind == other.kind && image == other.image; }
};

}  // namespace wm
