/*
 * Splits paths into folder, name and extension, compares names without regard to A-to-Z case, and
 * checks names for valid UTF-8 and for the system's length limits, all on plain bytes. Only '/'
 * separates folders, so ExtractFilePath and ExtractFileName put back together give the whole path,
 * just as RemoveExtension and ExtractFileExt do. Only ASCII letters are ever folded; every other
 * byte compares as it is.
 */
#include "base/PathText.h"

#include <algorithm>
#include <climits>

std::string AddTrailingBackslash(const std::string& path)
{
    if (path.empty() || path.back() == PathSeparator)
        return path;
    return path + PathSeparator;
}

std::string ExtractFileExt(const std::string& name)
{
    // Whichever of '.', '/' and ':' comes last decides. "dir.v1/file" ends its search at '/', so
    // it has no extension; "clip.mkv" gives ".mkv" and ".hidden" gives the whole name.
    const std::size_t last = name.find_last_of(std::string{'.', PathSeparator, ':'});
    if (last == std::string::npos || name[last] != '.')
        return {};
    return name.substr(last);
}

std::string RemoveExtension(const std::string& name)
{
    // Cut exactly what ExtractFileExt takes, so name and extension always
    // put back together to the whole text (a dot in a folder name is kept).
    return name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string ExtractFileName(const std::string& path)
{
    // A path ending in a separator gives an empty name; "a/b/c.mp4" gives "c.mp4".
    const std::size_t last = path.rfind(PathSeparator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t last = path.rfind(PathSeparator);
    return last == std::string::npos ? std::string{} : path.substr(0, last + 1);
}

char LowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), LowerAsciiChar);
    return text;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    // Falling back to byte order makes the order total. "Abc" and "abc" lower to the same text,
    // and "Abc" comes first because 'A' is below 'a'.
    return la != lb ? la < lb : a < b;
}

std::size_t FindNoCase(const std::string& haystack, const std::string& needle, std::size_t from)
{
    // Starting beyond the end finds nothing; starting exactly at the end can still find an empty
    // needle there.
    if (from > haystack.size())
        return std::string::npos;
    const auto equal = [](char a, char b) { return LowerAsciiChar(a) == LowerAsciiChar(b); };
    const auto begin = haystack.begin() + static_cast<std::ptrdiff_t>(from);
    const auto found = std::search(begin, haystack.end(), needle.begin(), needle.end(), equal);
    // std::search returns the start for an empty needle, so an empty needle is found at from, even
    // when from is the end.
    if (found == haystack.end() && !needle.empty())
        return std::string::npos;
    return static_cast<std::size_t>(found - haystack.begin());
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    // With equal sizes, a match at index 0 is a match of the whole text.
    return a.size() == b.size() && FindNoCase(a, b) == 0;
}

bool IsSupportedFile(const std::string& name, const std::vector<std::string>& extensions)
{
    const std::string extension = LowerAscii(ExtractFileExt(name));
    if (extension.empty())
        return false;
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // Each lead byte sets the sequence length and the range its first continuation byte may
        // take; later continuation bytes must lie in 0x80 to 0xBF. E0 80 80 fails because after E0
        // the next byte must be at least A0, and C0, C1 and F5 to FF are never accepted as leads.
        unsigned char low = 0x80, high = 0xBF;   // allowed range of the first continuation byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;   // no overlong forms
            else if (lead == 0xED)
                high = 0x9F;   // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;   // nothing beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

bool ExceedsPathLimits(const std::string& path)
{
    // PATH_MAX counts the terminating null byte, so a path of exactly PATH_MAX bytes is already
    // too long.
    if (path.size() >= PATH_MAX)
        return true;
    std::size_t start = 0;
    // Each name between separators is measured on its own. The <= also visits the empty name after
    // a trailing separator, which has length 0 and is never too long.
    while (start <= path.size()) {
        std::size_t end = path.find(PathSeparator, start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > NAME_MAX)
            return true;
        start = end + 1;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& texts, const std::string& separator)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : separator) + text;
    return joined;
}
