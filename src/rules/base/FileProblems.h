#pragma once
// Files the program had to leave alone, and why, told in one message per
// action rather than one box per file.
#include <string>
#include <vector>

// Reasons, worded to follow the file's name.
extern const char* const NameNotUtf8Reason;   // "its name is not valid UTF-8; rename it"
extern const char* const PathTooLongReason;

struct FileProblem {
    std::string Path;   // as found (bytes); shown with unreadable bytes replaced
    std::string Reason;
};

// The intro, then each file in quotes followed by its reason. Beyond
// `shownAtMost` files the rest are counted, so the message stays on the screen.
std::string DescribeFileProblems(const std::string& intro, const std::vector<FileProblem>& problems,
                                 std::size_t shownAtMost = 20);
