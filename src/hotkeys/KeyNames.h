#pragma once

#include <QString>

namespace wm {

// The short name the input engine writes for a key, by DirectInput key code
// (set-1 scan code; extended keys + 128). Codes without a name, and codes
// outside 0..255, give the empty text.
QString getKeyName(int key);

}  // namespace wm
