/*
 * Tracks each watched path's last stamp and when that stamp was first seen. Observe is called on
 * every scan and reports Settled once the stamp has held for the settle time.
 */
#include "watch/FileSettling.h"

FileSettling::Look FileSettling::Observe(const std::string& path, const FileStamp& stamp, double now)
{
    const auto found = seen_.find(path);
    if (found == seen_.end()) {
        seen_[path] = {stamp, now};
        return Look::First;
    }
    Seen& seen = found->second;
    if (!(seen.Stamp == stamp)) {
        seen = {stamp, now};
        return Look::Changing;
    }
    // With a settle time of 5, a file first seen at 10 and unchanged at 14 gives Waiting, and at
    // 15 gives Settled.
    if (now - seen.Since < settleSeconds_)
        return Look::Waiting;
    seen_.erase(found);
    return Look::Settled;
}

void FileSettling::KeepOnly(const std::set<std::string>& present)
{
    std::erase_if(seen_, [&present](const auto& entry) { return present.count(entry.first) == 0; });
}
