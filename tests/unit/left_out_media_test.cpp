/*
 * Checks LeftOutMedia, which gathers the files skipped for their type and the folders that held
 * only folders, then builds one message. The message gives a count of the files and their distinct
 * extensions in lower case, in the order first seen. It then adds one sentence for each folder,
 * with a blank line between sentences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tasks/LeftOutMedia.h"

TEST(LeftOutMedia, OneSentenceForTheFilesAndOneForEachFolderOfFolders)
{
    // Traced: "c.mts" repeats .mts, so four files give three extensions; one file takes "was" and
    // "it", and more take "were" and "them".
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::string text;
    } cases[] = {
        {{}, {}, ""},
        {{"a.MTS"}, {}, "1 file was left out (.mts): tick Accept every media file in Settings to add it."},
        {{"/x/a.mts", "b.mkv", "c.mts", "d.webm"},
         {},
         "4 files were left out (.mts, .mkv, .webm): tick Accept every media file in Settings to add them."},
        {{}, {"/home/me/Phone"}, "\"/home/me/Phone\" holds only folders: Add Tree adds the files in them."},
        {{"a.mkv"},
         {"/f"},
         "1 file was left out (.mkv): tick Accept every media file in Settings to add it.\n\n"
         "\"/f\" holds only folders: Add Tree adds the files in them."},
    };
    for (const auto& c : cases) {
        LeftOutMedia leftOut;
        for (const std::string& file : c.files)
            leftOut.addFile(file);
        for (const std::string& folder : c.folders)
            leftOut.addFolderOfFolders(folder);
        // In each case empty() is true exactly when the built text is empty.
        EXPECT_EQ(leftOut.empty(), c.text.empty());
        EXPECT_EQ(leftOut.text(), c.text);
    }
}
