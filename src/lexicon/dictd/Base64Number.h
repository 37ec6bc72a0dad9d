#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wm::site {

// Decodes a number written in the dictionary index's base64 digits
// ("A" = 0 ... "/" = 63, most significant digit first). Empty text, a foreign
// character or a value too large for 64 bits gives nothing.
std::optional<std::uint64_t> DecodeBase64Number(std::string_view digits);

}  // namespace wm::site
