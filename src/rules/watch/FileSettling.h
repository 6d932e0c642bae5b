#pragma once
// When a file that appeared in a watched folder is whole: its size and time
// written have stayed the same for the settle time, so a copy or a download
// still under way is never converted half-written. Times are seconds on any
// steady clock, given by the caller.
#include <map>
#include <set>
#include <string>

#include "watch/FileStamp.h"

class FileSettling {
public:
    explicit FileSettling(double settleSeconds)
        : settleSeconds_(settleSeconds)
    {
    }

    enum class Look {
        First,      // seen for the first time (or again after it settled)
        Changing,   // it changed since the last look: the wait starts again
        Waiting,    // unchanged, not yet for the settle time
        Settled,    // unchanged for the settle time; forgotten now
    };
    Look Observe(const std::string& path, const FileStamp& stamp, double now);
    // The file is gone, or no longer of interest.
    void Forget(const std::string& path) { seen_.erase(path); }
    // Forgets every file but these (the others are gone).
    void KeepOnly(const std::set<std::string>& present);
    bool Pending() const { return !seen_.empty(); }

private:
    struct Seen {
        FileStamp Stamp;
        double Since = 0;
    };
    double settleSeconds_;
    std::map<std::string, Seen> seen_;
};
