#pragma once
// Lines of tab-separated fields that hold any text: backslash, tab, line
// feed and carriage return are escaped; every other byte is kept as it is.
#include <string>
#include <vector>

// Appends the text escaped, as one field.
void AppendEscapedField(std::string& out, const std::string& text);
// One field's text; false on an escape the writer never makes.
bool UnescapeField(const std::string& field, std::string& text);
// The fields of one line, unescaped; false when one of them can't be read.
bool SplitEscapedFields(const std::string& line, std::vector<std::string>& fields);
