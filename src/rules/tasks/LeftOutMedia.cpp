/*
 * Collects what an add skipped on purpose and phrases it for the user: addFile and
 * addFolderOfFolders record items, and text builds the message from the totals.
 */
#include "tasks/LeftOutMedia.h"

#include <algorithm>

#include "base/PathText.h"

void LeftOutMedia::addFile(const std::string& name)
{
    ++files_;
    // Every file is counted, but an extension is listed only once, compared lowercased, and a name
    // without one adds none. "A.MKV" and "b.mkv" give a count of 2 and one listed extension.
    const std::string extension = LowerAscii(ExtractFileExt(name));
    if (!extension.empty() && std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end())
        extensions_.push_back(extension);
}

void LeftOutMedia::addFolderOfFolders(const std::string& folder)
{
    folders_.push_back(folder);
}

std::string LeftOutMedia::text() const
{
    std::string text;
    if (files_ > 0) {
        std::string types;
        for (const std::string& extension : extensions_)
            types += (types.empty() ? "" : ", ") + extension;
        text = std::to_string(files_) + (files_ == 1 ? " file was" : " files were") + " left out" +
               (types.empty() ? "" : " (" + types + ")") + ": tick Accept every media file in Settings to add " +
               (files_ == 1 ? "it." : "them.");
    }
    // Each folder gets its own sentence, separated from what precedes it by a blank line.
    for (const std::string& folder : folders_)
        text +=
            (text.empty() ? "" : "\n\n") + ("\"" + folder + "\" holds only folders: Add Tree adds the files in them.");
    return text;
}
