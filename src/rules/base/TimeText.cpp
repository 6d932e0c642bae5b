/*
 * Reads and writes time texts of hours, minutes and seconds. Parsing splits at the first two
 * colons, reads hours and minutes with ParseInteger32, and checks the seconds against a pattern by
 * hand before from_chars reads them. Formatting rounds to tenths with RoundHalfEven and pads each
 * part to two digits.
 */
#include "base/TimeText.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "base/Rounding.h"
#include "base/NumberText.h"

namespace {

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Sign, digits, then optionally '.' and more digits; from_chars reads it
// without looking at the locale.
std::optional<double> ParseSeconds(const std::string& text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    // The seconds need at least one digit before any '.', so ".5" and a lone "+" fail.
    if (i == digits)
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    // Anything else left after the digits, such as an exponent or a blank, fails here.
    if (i != text.size())
        return std::nullopt;
    // from_chars takes no leading '+', so it is stepped over; a '-' is left for from_chars to
    // read.
    const std::size_t numberStart = text[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + numberStart, text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string TwoDigits(long long value)
{
    std::string digits = std::to_string(value);
    // Pads to two digits only; 100 hours or more are written in full.
    return value < 10 ? "0" + digits : digits;
}

}   // namespace

double ParseTimeText(const std::string& text)
{
    const std::size_t first = text.find(':');
    if (first == std::string::npos)
        return -1;
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string::npos)
        return -1;
    const auto hours = ParseInteger32(text.substr(0, first));
    const auto minutes = ParseInteger32(text.substr(first + 1, second - first - 1));
    // Everything after the second colon is the seconds, so a third colon, as in "1:2:3:4", makes
    // them fail. "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5.
    const auto seconds = ParseSeconds(text.substr(second + 1));
    if (!hours || !minutes || !seconds)
        return -1;
    return *hours * 3600.0 + *minutes * 60.0 + *seconds;
}

std::string FormatTimeText(double seconds)
{
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(seconds > 0))
        seconds = 0;
    // Rounding the tenths rather than the seconds lets a carry move into the whole seconds.
    // 3723.25 gives 37232.5, which goes to the even 37232, so the text is "01:02:03.2".
    const long long tenths = RoundHalfEven(seconds * 10);
    const long long whole = tenths / 10;
    const long long tenth = tenths % 10;
    const long long hours = whole / 3600;
    const long long minutes = whole % 3600 / 60;
    std::string text = TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(whole % 60);
    if (tenth != 0)
        text += "." + std::to_string(tenth);
    return text;
}
