/*
 * Builds the fixed lists of accepted file extensions and turns them into open-dialog filters in
 * two forms: pairs of description and pattern joined by "|", and the ";;" form of Qt, which
 * ToQtFilter makes from the first. The paths of the program's own files are made by plain joining
 * onto the program folder, so that folder must already end with its separator, as
 * ProgramFolderOf's result does.
 */
#include "settings/StartupValues.h"

#include "base/PathText.h"

std::vector<std::string> BuildInputExtensions()
{
    return {".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf"};
}

std::vector<std::string> BuildMediaExtensions()
{
    // The input list comes first, so its eight extensions keep their places at the front.
    std::vector<std::string> extensions = BuildInputExtensions();
    for (const char* video : {".m4v", ".mkv", ".mts", ".m2ts", ".ts", ".m2v", ".3gp", ".3g2", ".webm", ".flv", ".f4v",
                              ".ogv", ".mxf", ".dv", ".mod", ".tod", ".divx", ".rm", ".rmvb"})
        extensions.emplace_back(video);
    for (const char* audio :
         {".mp3", ".m4a", ".aac", ".wav", ".flac", ".ogg", ".oga", ".opus", ".wma", ".aiff", ".aif", ".ac3", ".amr"})
        extensions.emplace_back(audio);
    return extensions;
}

std::vector<std::string> InputExtensionsFor(bool everyMediaFile)
{
    return everyMediaFile ? BuildMediaExtensions() : BuildInputExtensions();
}

std::string BuildSupportedPatterns(const std::vector<std::string>& extensions)
{
    std::string patterns;
    for (const auto& extension : extensions)
        patterns += "*" + extension + ";";
    return patterns;
}

std::string BuildOpenDialogFilter(const std::vector<std::string>& extensions, const std::string& supportedPatterns)
{
    std::string filter;
    for (const auto& extension : extensions) {
        // Drops the leading dot and uppercases only ASCII letters: ".mp4" gives "MP4 Files
        // (*.mp4)|*.mp4|".
        std::string upper = extension.substr(1);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        filter += upper + " Files (*" + extension + ")|";
        filter += "*" + extension + "|";
    }
    // supportedPatterns stands both in the first description and as its pattern.
    return "All Support Files(" + supportedPatterns + ")|" + supportedPatterns + "|" + filter + "All Files (*.*)|*.*";
}

namespace {

// "AVI Files (*.avi)" without its "(*.avi)": Qt's form adds the patterns
// itself, so a description that shows them would show them twice.
std::string DescriptionWithoutPatterns(std::string description)
{
    const std::size_t open = description.rfind('(');
    // Only a last "(" group that ends the text and holds a "*" goes: "All Files (*.*)" and "All
    // Support Files(*.avi;...)" lose it, while "Video (new)" keeps it.
    if (!description.empty() && description.back() == ')' && open != std::string::npos &&
        description.find('*', open) != std::string::npos)
        description.erase(open);
    while (!description.empty() && description.back() == ' ')
        description.pop_back();
    return description;
}

}   // namespace

std::string ToQtFilter(const std::string& pipeFilter)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // The <= keeps an empty last piece: "" gives one empty part, and a trailing "|" adds an empty
    // part.
    while (start <= pipeFilter.size()) {
        const auto bar = pipeFilter.find('|', start);
        const auto end = bar == std::string::npos ? pipeFilter.size() : bar;
        parts.push_back(pipeFilter.substr(start, end - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string qtFilter;
    // Parts are taken two at a time; an odd last description with no pattern part is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        std::string::size_type from = 0;
        const std::string& list = parts[i + 1];
        while (from < list.size()) {
            auto semicolon = list.find(';', from);
            if (semicolon == std::string::npos)
                semicolon = list.size();
            // Empty pieces between or after ";" add nothing.
            if (semicolon > from)
                patterns += (patterns.empty() ? "" : " ") + list.substr(from, semicolon - from);
            from = semicolon + 1;
        }
        if (!qtFilter.empty())
            qtFilter += ";;";
        // "AVI Files (*.avi)" with "*.avi" gives "AVI Files (*.avi)" once, not twice.
        qtFilter += DescriptionWithoutPatterns(parts[i]) + " (" + patterns + ")";
    }
    return qtFilter;
}

std::string ProgramFolderOf(const std::string& executablePath)
{
    return AddTrailingBackslash(ExtractFilePath(executablePath));
}

std::string EncoderPathOf(const std::string& programFolder)
{
    // Joined without a separator, so programFolder must end in one.
    return programFolder + "durodu.dll";
}

std::string PreferencesPathOf(const std::string& programFolder)
{
    return programFolder + "Preferences.ini";
}
