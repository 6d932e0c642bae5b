/*
 * Reads integers, floating-point numbers and rates from text without letting the user's locale
 * change how a decimal point is read. Integers and rates go through from_chars. General numbers go
 * through strtod_l with one C locale, created on first use and kept for the process.
 */
#include "base/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

std::optional<int> ParseInteger32(const std::string& text)
{
    // Leading spaces and tabs are skipped, and text made only of them, like empty text, reads as
    // nothing. Trailing blanks are not skipped, so "12 " fails the end check below.
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::nullopt;
    // from_chars takes no '+', so step over it, but not over a second sign.
    if (text[start] == '+' && start + 1 < text.size() && text[start + 1] != '-')
        ++start;
    const char* const first = text.data() + start;
    const char* const last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return value;
}

namespace {

locale_t CLocale()
{
    // Created once on the first call and shared by every later call; it is never freed.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}   // namespace

std::optional<double> ParseCNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, CLocale());
    // If nothing was read, or anything is left after the number, such as a trailing blank, the
    // whole text fails.
    if (end == text.c_str() || end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

double ParseRate(const std::string& text)
{
    double numerator = 0, denominator = 1;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, numerator);
    if (first.ec != std::errc())
        return 0;
    // Text after the numerator that does not start with '/' is ignored, so "25fps" reads as 25.
    // "30000/1001" gives about 29.97 and "30/0" gives 0.
    if (first.ptr != end && *first.ptr == '/' &&
        (std::from_chars(first.ptr + 1, end, denominator).ec != std::errc() || denominator <= 0))
        return 0;
    return numerator / denominator;
}
