// A scripted stand-in for the encoder, for tests that must stage what a real
// encoder does only by accident: text in odd chunks, hangs, crashes, exit codes.
//
// The script is read from the file named by FAKE_ENCODER_SCRIPT; without it,
// from "<this program's path>.script" when that file exists (a test can put
// one beside a copy named like the real encoder); otherwise each command-line
// argument is one script line. One command a line, '#' starts a comment:
//
//   print <text>    write text to stderr; \n \r \t \\ are escapes, {input}
//                   stands for the argument after "-i"
//   chunk <n>       write later prints n bytes at a time, flushing and pausing
//                   briefly between pieces (0: whole)
//   sleep <ms>      pause
//   hang            pause for ever (SIGTERM still ends it)
//   ignoreterm      ignore SIGTERM from now on (only SIGKILL ends it)
//   crash           die by SIGSEGV (no core file)
//   exit <code>     end with that code
//   echoargs        write each argument after the program name on its own
//                   line to stdout
//   argsto <path>   the same, into the file (longer than the failure text keeps)
//   no-output       a conversion leaves no output file at its end
//   end-probe       a probe (arguments without "-y") ends here with code 0
//   partial-output  write a few bytes to the output now, as an encoder does
//                   long before it ends
//   touch <path>    create the file (an empty one)
//   waitfor <path>  pause until the file exists (SIGTERM still ends it)
//   when <text> <command>
//                   run the command only when the argument after "-i"
//                   contains text (no blanks in text): one script, a
//                   different part for each of several inputs
//
// The end of the script ends the program with code 0. A conversion (the
// arguments begin with "-y") that ends with code 0 writes a line of text to
// the file named by its last argument, as a real encoder leaves its output.
// A probe of such a file (the check of a finished output) answers at once,
// without running the script, with a video and an audio stream and the
// length the conversion's input printed ("Duration: ..."), cut by "-ss" and
// "-t" as a real encoder would; when none was printed, 1:40, the length of
// the tests' made-up tasks. A probe of anything else runs the script.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> g_args;   // argv after the program name
std::size_t g_chunk = 0;
bool g_writeOutput = true;
std::string g_printedDuration;   // the first "Duration: " value printed

void Pause(long ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            std::exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// An output path as the encoder sees it: "file:" names the plain file.
std::string PlainPath(const std::string& path)
{
    return path.rfind("file:", 0) == 0 ? path.substr(5) : path;
}

std::string InputArgument()
{
    for (std::size_t i = 0; i + 1 < g_args.size(); ++i)
        if (g_args[i] == "-i")
            return g_args[i + 1];
    return {};
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 7, "{input}") == 0) {
            out += InputArgument();
            i += 6;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

void Print(const std::string& text)
{
    if (const std::size_t at = text.find("Duration: "); at != std::string::npos && g_printedDuration.empty())
        g_printedDuration = text.substr(at + 10, text.find(',', at) - at - 10);
    if (g_chunk == 0) {
        WriteAll(STDERR_FILENO, text);
        return;
    }
    for (std::size_t at = 0; at < text.size(); at += g_chunk) {
        WriteAll(STDERR_FILENO, text.substr(at, g_chunk));
        // A short pause so the reader sees the pieces apart.
        Pause(1);
    }
}

void Crash()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}

constexpr char kFinishedOutput[] = "fake output\n";

double Seconds(const std::string& text)
{
    double seconds = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        seconds = seconds * 60 + std::stod(text.substr(start, colon - start));
        if (colon == std::string::npos)
            return seconds;
        start = colon + 1;
    }
}

std::string Option(const std::string& name)
{
    for (std::size_t i = 0; i + 1 < g_args.size(); ++i)
        if (g_args[i] == name)
            return g_args[i + 1];
    return {};
}

std::string FormatTime(double seconds)
{
    const long hundredths = std::lround(std::max(0.0, seconds) * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%02ld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
    return text;
}

// The length of the output: the input's as printed, cut as asked; "" when unknown.
std::string OutputLength()
{
    double seconds = 0;
    try {
        seconds = Seconds(g_printedDuration);
        if (const std::string start = Option("-ss"); !start.empty())
            seconds -= Seconds(start);
        if (const std::string length = Option("-t"); !length.empty())
            seconds = std::min(seconds, Seconds(length));
    } catch (const std::exception&) {   // none printed, or "N/A"
        return {};
    }
    return FormatTime(seconds);
}

[[noreturn]] void Finish(int code)
{
    if (code == 0 && g_writeOutput && g_args.size() > 1 && g_args.front() == "-y") {
        std::ofstream output(PlainPath(g_args.back()), std::ios::binary);
        output << kFinishedOutput;
        if (const std::string length = OutputLength(); !length.empty())
            output << length << "\n";
    }
    std::exit(code);
}

bool ProbesAFinishedOutput()
{
    if (g_args.empty() || g_args.front() == "-y")
        return false;
    std::ifstream in(PlainPath(InputArgument()), std::ios::binary);
    std::string first;
    return std::getline(in, first) && first + "\n" == kFinishedOutput;
}

[[noreturn]] void AnswerProbeOfFinishedOutput()
{
    std::ifstream in(PlainPath(InputArgument()), std::ios::binary);
    std::string length;
    std::getline(in, length);   // the mark
    std::getline(in, length);
    WriteAll(STDERR_FILENO, "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '" + InputArgument() +
                                "':\n  Duration: " + (length.empty() ? std::string("00:01:40.00") : length) +
                                ", start: 0.000000, bitrate: 1 kb/s\n"
                                "  Stream #0:0: Video: mpeg4, yuv420p, 320x240, 1 kb/s\n"
                                "  Stream #0:1: Audio: aac, 48000 Hz, stereo, fltp, 1 kb/s\n");
    std::exit(0);
}

void Run(const std::string& line)
{
    const std::size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (command == "print") {
        Print(Unescape(rest));
    } else if (command == "chunk") {
        g_chunk = std::stoul(rest);
    } else if (command == "sleep") {
        Pause(std::stol(rest));
    } else if (command == "hang") {
        for (;;)
            pause();
    } else if (command == "ignoreterm") {
        std::signal(SIGTERM, SIG_IGN);
    } else if (command == "crash") {
        Crash();
    } else if (command == "exit") {
        Finish(std::stoi(rest));
    } else if (command == "echoargs") {
        for (const std::string& arg : g_args)
            WriteAll(STDOUT_FILENO, arg + "\n");
    } else if (command == "argsto") {
        std::ofstream out(rest, std::ios::binary | std::ios::trunc);
        for (const std::string& arg : g_args)
            out << arg << '\n';
    } else if (command == "partial-output") {
        if (g_args.size() > 1 && g_args.front() == "-y")
            std::ofstream(PlainPath(g_args.back()), std::ios::binary) << "partial\n";
    } else if (command == "end-probe") {
        if (g_args.empty() || g_args.front() != "-y")
            Finish(0);
    } else if (command == "no-output") {
        g_writeOutput = false;
    } else if (command == "touch") {
        std::ofstream(rest, std::ios::binary | std::ios::app);
    } else if (command == "waitfor") {
        while (access(rest.c_str(), F_OK) != 0)
            Pause(5);
    } else if (command == "when") {
        const std::size_t end = rest.find(' ');
        if (end != std::string::npos && InputArgument().find(rest.substr(0, end)) != std::string::npos)
            Run(rest.substr(end + 1));
    } else if (!command.empty() && command[0] != '#') {
        WriteAll(STDERR_FILENO, "fake_encoder: unknown command: " + command + "\n");
        std::exit(2);
    }
}

std::vector<std::string> ReadScript(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    if (!in) {
        WriteAll(STDERR_FILENO, "fake_encoder: cannot read script " + file + "\n");
        std::exit(2);
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}   // namespace

int main(int argc, char** argv)
{
    g_args.assign(argv + 1, argv + argc);
    if (ProbesAFinishedOutput())
        AnswerProbeOfFinishedOutput();
    std::vector<std::string> script;
    if (const char* file = std::getenv("FAKE_ENCODER_SCRIPT"); file && *file)
        script = ReadScript(file);
    else if (const std::string beside = std::string(argv[0]) + ".script"; access(beside.c_str(), R_OK) == 0)
        script = ReadScript(beside);
    else
        script = g_args;
    for (const std::string& line : script) {
        try {
            Run(line);
        } catch (const std::exception&) {   // a number that does not read
            WriteAll(STDERR_FILENO, "fake_encoder: bad line: " + line + "\n");
            return 2;
        }
    }
    Finish(0);
}
