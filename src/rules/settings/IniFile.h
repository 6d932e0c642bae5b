#pragma once
// The program's own INI reader and writer. It keeps the file as lines in
// memory, matches loosely (A to Z without case, no trimming) and writes the
// whole file back with CR LF line ends.
//
// A section header "[name]" may stand anywhere in a line, but only in a line
// where a "[" comes before the first "="; a key matches the end of the text
// before a line's first "=" ("Mode" finds "Syn Mode="). Whatever follows the
// first "=" of an entry line is value: a value such as "/videos/out[2024]/"
// or "/v/Profile=3/" reads back whole and hides no section and no other key.
// Files whose values hold no "[" and no "=" read as under the older rule that
// ended a section at any "[" and matched "key=" anywhere.
#include <optional>
#include <string>
#include <vector>

#include "settings/FileStore.h"

using IniFileError = FileStoreError;

class TNewInifile {
public:
    // Loads the lines of fileName when it names an existing file (a folder or
    // a missing file gives no lines). Throws IniFileError when it can't be read.
    explicit TNewInifile(std::string fileName);

    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // A key found at the start of its line has that line replaced; a key found
    // only as the end of a longer key gets a new line below the header instead,
    // so no other entry is lost. Throws IniFileError when a text holds CR, LF
    // or NUL, which the file can't keep, or a key holds "=" or "[", which
    // would not read back as that key.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes every line followed by CR LF to the file (see WriteFileBytes:
    // replaced whole where that keeps the file, else written in place).
    // Throws IniFileError when the file can't be written. The lines stay in
    // the object.
    void SaveAndFree();

    const std::string& FileName() const { return FileName_; }
    const std::vector<std::string>& Lines() const { return Lines_; }

private:
    // Where a section's body lies: body line 0 is the rest of the header line
    // from HeaderEnd; body line k >= 1 is Lines_[Header + k]. Count stops at
    // the header line holding the next '['.
    struct SectionBody {
        int Header = -1;
        std::size_t HeaderEnd = 0;
        std::vector<std::string> BodyLines;
    };
    struct KeyMatch {
        int BodyLine = -1;
        std::size_t Position = 0;
    };

    SectionBody Body(const std::string& section) const;
    static KeyMatch Match(const SectionBody& body, const std::string& key);
    int FindSection(const std::string& section) const;
    // Moves an entry standing on its section's header line to a line of its
    // own, and any header after it on that line to the next: rewriting the
    // entry then never takes a header with it.
    void MoveEntryOffHeaderLine(const SectionBody& body);

    std::string FileName_;
    std::vector<std::string> Lines_;
    std::optional<std::string> Read_;   // the bytes the file held when it was read
};
