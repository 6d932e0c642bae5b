/*
 * Builds one message about files that were left alone: the intro, then each path in quotes with
 * its reason, and any files beyond the shown limit only counted.
 */
#include "base/FileProblems.h"

#include <algorithm>

const char* const NameNotUtf8Reason = "its name is not valid UTF-8; rename it";
const char* const PathTooLongReason =
    "its path is longer than the system allows; move it to a shorter folder or shorten its name";

std::string DescribeFileProblems(const std::string& intro, const std::vector<FileProblem>& problems,
                                 std::size_t shownAtMost)
{
    std::string text = intro;
    const std::size_t shown = std::min(problems.size(), shownAtMost);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n\n\"" + problems[i].Path + "\": " + problems[i].Reason + ".";
    if (problems.size() > shown) {
        const std::size_t rest = problems.size() - shown;
        // With 23 problems and the default limit of 20, three are counted and the message ends
        // "... and 3 more files."
        text += "\n\n... and " + std::to_string(rest) + (rest == 1 ? " more file." : " more files.");
    }
    return text;
}
