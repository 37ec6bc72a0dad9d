/*
 * Turns a run of base64 digits into an integer, most significant digit first. It gives nothing for
 * empty input, for a character outside the alphabet, or for more than 10 digits.
 */
#include "lexicon/dictd/Base64Number.h"

namespace wm::site {

namespace {
int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

std::optional<std::uint64_t> DecodeBase64Number(std::string_view digits)
{
    // Ten digits hold at most 60 bits, so value * 64 never overflows.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;  // 10 digits = 60 bits
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = DigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 64 + static_cast<std::uint64_t>(d);
    }
    return value;
}

}  // namespace wm::site
