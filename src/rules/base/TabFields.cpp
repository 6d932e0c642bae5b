/*
 * Escapes and unescapes text so any value fits in one field of a tab-separated line, and a raw tab
 * only ever separates fields. AppendEscapedField is the writer. SplitEscapedFields cuts a line at
 * raw tabs and hands each piece to UnescapeField, which accepts exactly the four escapes the
 * writer makes.
 */
#include "base/TabFields.h"

void AppendEscapedField(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

bool UnescapeField(const std::string& field, std::string& text)
{
    // text is cleared first, so on failure it holds only the part read up to the bad escape.
    text.clear();
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        // A backslash at the very end has nothing to escape and fails.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\': text += '\\'; break;
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        default: return false;
        }
    }
    return true;
}

bool SplitEscapedFields(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        // An empty line gives one empty field, and a trailing tab gives a last empty field: "a"
        // followed by a tab splits into "a" and "".
        const std::size_t tab = line.find('\t', start);
        const std::size_t end = tab == std::string::npos ? line.size() : tab;
        std::string text;
        if (!UnescapeField(line.substr(start, end - start), text))
            return false;
        fields.push_back(std::move(text));
        if (tab == std::string::npos)
            return true;
        start = tab + 1;
    }
}
