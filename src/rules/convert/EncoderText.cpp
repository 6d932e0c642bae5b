/*
 * Turns the encoder's output into usable text: Feed splits arriving bytes into whole lines and
 * keeps the unfinished rest in pending_ until a later read or Flush, TextTail keeps a bounded end
 * of everything seen, and LastLines picks the final non-blank lines out of such a tail.
 */
#include "convert/EncoderText.h"

namespace {

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}   // namespace

std::vector<std::string> LineAssembler::Feed(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (const char c : bytes) {
        pending_ += c;
        // A "\r\n" ending gives "text\r" and then "\n" alone, which is blank and dropped; a line
        // that reaches maxLine_ bytes is cut there.
        if (c == '\r' || c == '\n' || pending_.size() >= maxLine_) {
            if (!IsBlankLine(pending_))
                lines.push_back(std::move(pending_));
            pending_.clear();
        }
    }
    return lines;
}

std::string LineAssembler::Flush()
{
    std::string rest;
    rest.swap(pending_);
    return IsBlankLine(rest) ? std::string() : rest;
}

void TextTail::Append(std::string_view piece)
{
    if (piece.size() >= limit_) {
        text_.assign(piece.substr(piece.size() - limit_));
        return;
    }
    // Limit 10, 8 bytes kept, piece of 5: total 13, so the first 3 bytes go and 10 remain.
    const std::size_t total = text_.size() + piece.size();
    if (total > limit_)
        text_.erase(0, total - limit_);
    text_.append(piece);
}

std::string LastLines(std::string_view text, int count)
{
    std::vector<std::string_view> kept;
    // Walk back from the end so only the lines wanted are looked at.
    std::size_t end = text.size();
    while (end > 0 && static_cast<int>(kept.size()) < count) {
        const std::size_t cut = text.find_last_of("\r\n", end - 1);
        const std::size_t begin = cut == std::string_view::npos ? 0 : cut + 1;
        const std::string_view line = text.substr(begin, end - begin);
        if (!IsBlankLine(line))
            kept.push_back(line);
        if (cut == std::string_view::npos)
            break;
        end = cut;
    }
    std::string result;
    for (auto line = kept.rbegin(); line != kept.rend(); ++line) {
        if (!result.empty())
            result += '\n';
        result += *line;
    }
    return result;
}
