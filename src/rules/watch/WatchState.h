#pragma once
// What a watched folder's conversions came to, kept beside the outputs so a
// restart converts only what is new or changed: for each input path, the
// version of the file that was converted (or failed) and how it went. A file
// whose stamp is unchanged is not converted again, whether it completed or
// failed; a changed one is.
//
// The text: a header line, then one line per input with tab-separated
// fields (input, size, time written, "Complete" or "Failed", output, reason),
// escaped as base/TabFields does.
#include <map>
#include <string>
#include <vector>

#include "watch/FileStamp.h"

struct WatchRecord {
    FileStamp Stamp;
    bool Completed = false;   // else failed
    std::string Output;       // where it went (or was to go)
    std::string Reason;       // why it failed
};

class WatchState {
public:
    // The file's name in the output folder (which ends with the separator).
    static std::string PathIn(const std::string& outputFolder);

    // Reads the text of a state file; false (with the reason) when it is not one.
    bool Parse(const std::string& bytes, std::string& problem);
    std::string Text() const;

    // True when this version of the input was converted or failed already.
    bool Handled(const std::string& input, const FileStamp& stamp) const;
    void Record(const std::string& input, const WatchRecord& record);
    // The outputs of every other input that completed: a new task must not
    // take their names.
    std::vector<std::string> OutputsBesides(const std::string& input) const;

private:
    std::map<std::string, WatchRecord> records_;
};
