/*
 * Turns the command line into an Options record. parseOptions() walks the arguments once, splits
 * "--option=value", sets plain flags directly and passes each value to a checking helper with the
 * range allowed for that option. The number helpers store a value only when the whole text is
 * valid. The first fault ends the walk with a message in error, which the caller prints; the
 * record may then be partly filled and is not to be used.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The defaults and limits in this text are written by hand. parseOptions() sets no defaults, so a
// change to the initial values in Options or to a range below has to be repeated here.
void printUsage(std::FILE *to)
{
    std::fputs(
        "Usage: odv-sim [options]\n"
        "Plays an ODV wave sensor on a pseudo-terminal. The first line printed is the\n"
        "port's path; a link to it is put into <runtime folder>/odv-sim.\n"
        "Ends on SIGINT, SIGTERM or SIGHUP. SIGUSR1 holds back unasked results,\n"
        "SIGUSR2 lets them out again.\n"
        "\n"
        "Port:\n"
        "  --name NAME             link name (default odv-sim-<pid>)\n"
        "Sensor:\n"
        "  --mode 1|2              observation mode: 1 = 100 waves, 2 = 1024 s (default 2)\n"
        "  --interval S            observation interval, seconds (default 600)\n"
        "  --sd nosd|sderr|nocfg   report an SD-card problem\n"
        "  --factory-id N          factory number (default 30133001: 27-byte frames;\n"
        "                          30133000 or less: 24-byte frames)\n"
        "  --user-id TEXT          user number (default ODV-0001)\n"
        "  --no-gps                no GPS: time calibration from GPS fails\n"
        "Time:\n"
        "  --clock-rate X          the sensor's clock and sea run X times faster (default 1)\n"
        "  --result-seconds S      a result every S sensor seconds, no pause between\n"
        "                          observations (default: 1024 s or 100 waves, then the\n"
        "                          interval)\n"
        "  --cal-seconds S         a compass calibration takes S seconds (default 20)\n"
        "  --cal-fail              compass calibrations fail\n"
        "  --boot-ms N             a restart keeps the sensor deaf for N ms (default 1000)\n"
        "Sea:\n"
        "  --hs M                  significant wave height, metres (default 1.5)\n"
        "  --tp S                  peak period, seconds (default 8)\n"
        "  --dir D                 mean direction the waves come from, degrees (default 225)\n"
        "  --spread D              directional spread, degrees (default 25)\n"
        "  --gamma G               peak enhancement (default 3.3)\n"
        "  --components N          wave components, 10 to 400 (default 80)\n"
        "  --seed N                random seed (default: from the time)\n"
        "Misbehaviour:\n"
        "  --silent                ignore every command\n"
        "  --delay-ms N            answer after N ms (default 100)\n"
        "  --garbage-every N       random junk bytes after every Nth sentence or frame\n"
        "  --bad-checksum-every N  every Nth live frame with a wrong sum\n"
        "  --split N               write in pieces of N bytes\n"
        "  --split-at A,B,...      cut every sentence and frame at these byte offsets\n"
        "  --split-random SEED     cut into random pieces of 1 to 16 bytes (the same\n"
        "                          SEED, the same cuts)\n"
        "  --pause-ms N            pause between pieces (default 30)\n"
        "  --frames-always         live frames even while the display is off\n"
        "  --no-results            send no unasked results (until SIGUSR2)\n"
        "Replay:\n"
        "  --replay FILE           send the sensor's side of a capture file instead of\n"
        "                          playing a sensor, and check the viewer's side\n"
        "  --speed X               replay X times faster than recorded (default 1)\n"
        "Other:\n"
        "  --verbose               diagnostics on standard error\n"
        "  --frame-log FILE        append a line per live frame written: the time its\n"
        "                          last byte went out (ms since the epoch), the frame\n"
        "                          in hex, and \"bad\" for a wrong sum\n"
        "  --help                  this text\n"
        "  --version               the version\n",
        to);
}

namespace
{

// Accepts decimal text only if strtol uses all of it and the number lies from low to high, both
// included. On failure value keeps what it had.
bool toLong(const std::string &text, long low, long high, long &value)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // With "12x" the end pointer stops at the x, so the text is refused rather than read as 12.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool toInt(const std::string &text, int low, int high, int &value)
{
    long v = 0;
    if (!toLong(text, low, high, v))
        return false;
    // The limits were ints, so a number that passed them fits without loss.
    value = int(v);
    return true;
}

bool toDouble(const std::string &text, double low, double high, double &value)
{
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN would pass both range tests, since its comparisons
    // are false, and so needs the test for finite values.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool toSeed(const std::string &text, std::uint64_t &value)
{
    errno = 0;
    char *end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // For "-1" strtoull reports no error but returns 18446744073709551615, hence the look at the
    // first character. Zero is a valid seed.
    if (text.empty() || text[0] == '-' || errno != 0 || *end != '\0')
        return false;
    value = v;
    return true;
}

// One to 20 printable ASCII characters, with no space at either end. In a sentence of the NMEA
// kind '$' opens it, ',' parts its fields and '*' leads in the checksum, so a user number holding
// one of them would break the sentence up wrongly.
bool validUserId(const std::string &text)
{
    if (text.empty() || text.size() > 20 || text.front() == ' ' || text.back() == ' ')
        return false;
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E || c == ',' || c == '*' || c == '$')
            return false;
    }
    return true;
}

// The name becomes a single entry in the link folder: a slash would lead to another folder, and
// "." and ".." already name folders.
bool validName(const std::string &text)
{
    return !text.empty() && text != "." && text != ".." && text.size() < 200 &&
           text.find('/') == std::string::npos;
}

// The options that take a value.
bool takesValue(const std::string &arg)
{
    // Has to match the chain of branches in parseOptions(). An option with a branch but no entry
    // here is reported as unknown; one with an entry but no branch would be accepted and its value
    // dropped without a word.
    static const char *const withValue[] = {"--name",        "--mode",
                                            "--interval",    "--sd",
                                            "--factory-id",  "--user-id",
                                            "--clock-rate",  "--result-seconds",
                                            "--cal-seconds", "--boot-ms",
                                            "--hs",          "--tp",
                                            "--dir",         "--spread",
                                            "--gamma",       "--components",
                                            "--seed",        "--split-random",
                                            "--delay-ms",    "--garbage-every",
                                            "--frame-log",   "--bad-checksum-every",
                                            "--split",       "--split-at",
                                            "--replay",      "--speed",
                                            "--pause-ms"};
    for (const char *name : withValue)
        if (arg == name)
            return true;
    return false;
}

} // namespace

// Arguments are handled strictly left to right, and a repeated option overrides the earlier one.
// Order also decides between help and errors: "--help --mode 9" gives the help, "--mode 9 --help"
// the error.
ParseResult parseOptions(int argc, char **argv, Options &o, std::string &error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const std::size_t eq = arg.find('=');
        // Cuts at the first '=' only, so "--name=a=b" gives the value "a=b". From here on arg
        // holds the bare option name, which the comparisons and messages below rely on.
        if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }

        // Flags.
        bool *flag = nullptr;
        if (arg == "--help" || arg == "-h")
            return ParseResult::Help;
        if (arg == "--version")
            return ParseResult::Version;
        if (arg == "--no-gps")
            flag = &o.noGps;
        else if (arg == "--cal-fail")
            flag = &o.calFail;
        else if (arg == "--silent")
            flag = &o.silent;
        else if (arg == "--frames-always")
            flag = &o.framesAlways;
        else if (arg == "--no-results")
            flag = &o.noResults;
        else if (arg == "--verbose")
            flag = &o.verbose;
        if (flag != nullptr) {
            // Asks hasValue and not whether the value is empty, so that "--silent=" is refused as
            // well.
            if (hasValue) {
                error = arg + " takes no value";
                return ParseResult::Error;
            }
            *flag = true;
            continue;
        }

        // Options with a value; anything else is unknown wherever it stands.
        if (!takesValue(arg)) {
            error =
                arg.compare(0, 1, "-") == 0 ? "unknown option " + arg : "unknown argument " + arg;
            return ParseResult::Error;
        }
        // Without '=' the next argument is the value, whatever it looks like: "--dir -90" works,
        // but "--name --silent" takes "--silent" as the name. Advancing i keeps it from being read
        // again as an option.
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return ParseResult::Error;
            }
            value = argv[++i];
        }
        // Each branch leaves its verdict in ok, and the single test after the chain reports it.
        // Some branches store the value before that test, which does no harm as long as the caller
        // drops the options on an error.
        bool ok = true;
        if (arg == "--name") {
            ok = validName(value);
            o.name = value;
        } else if (arg == "--mode") {
            ok = toInt(value, 1, 2, o.mode);
        } else if (arg == "--interval") {
            ok = toLong(value, 0, 86400, o.interval);
        } else if (arg == "--sd") {
            if (value == "nosd")
                o.sd = SdState::NoSd;
            else if (value == "sderr")
                o.sd = SdState::SdErr;
            else if (value == "nocfg")
                o.sd = SdState::NoCfg;
            else if (value == "normal")
                o.sd = SdState::Normal;
            else
                ok = false;
        } else if (arg == "--factory-id") {
            // The upper limit is the largest signed 32-bit number, which fits a long everywhere.
            ok = toLong(value, 0, 2147483647L, o.factoryId);
        } else if (arg == "--user-id") {
            ok = validUserId(value);
            o.userId = value;
        } else if (arg == "--clock-rate") {
            ok = toDouble(value, 0.01, 1000, o.clockRate);
        } else if (arg == "--result-seconds") {
            ok = toDouble(value, 1, 86400, o.resultSeconds);
        } else if (arg == "--cal-seconds") {
            ok = toDouble(value, 0, 3600, o.calSeconds);
        } else if (arg == "--boot-ms") {
            ok = toInt(value, 0, 60000, o.bootMs);
        } else if (arg == "--hs") {
            ok = toDouble(value, 0.01, 20, o.hs);
        } else if (arg == "--tp") {
            ok = toDouble(value, 1, 30, o.tp);
        } else if (arg == "--dir") {
            ok = toDouble(value, -360, 720, o.dir);
        } else if (arg == "--spread") {
            ok = toDouble(value, 0, 90, o.spread);
        } else if (arg == "--gamma") {
            ok = toDouble(value, 1, 10, o.gamma);
        } else if (arg == "--components") {
            ok = toInt(value, 10, 400, o.components);
        } else if (arg == "--seed") {
            ok = toSeed(value, o.seed);
            // Marks the seed as chosen, since no seed value is set aside to mean "none": "--seed
            // 0" is used as 0 and not replaced by one from the time.
            o.seedGiven = true;
        } else if (arg == "--split-random") {
            ok = toSeed(value, o.splitSeed);
            o.splitRandom = true;
        } else if (arg == "--delay-ms") {
            ok = toInt(value, 0, 60000, o.delayMs);
        } else if (arg == "--garbage-every") {
            ok = toInt(value, 1, 1000000, o.garbageEvery);
        } else if (arg == "--frame-log") {
            o.frameLog = value;
        } else if (arg == "--bad-checksum-every") {
            ok = toInt(value, 1, 1000000, o.badChecksumEvery);
        } else if (arg == "--split") {
            ok = toInt(value, 1, 1000, o.split);
        } else if (arg == "--split-at") {
            // A second --split-at replaces the first list instead of adding to it.
            o.splitAt.clear();
            std::size_t start = 0;
            while (ok) {
                const std::size_t comma = value.find(',', start);
                int at = 0;
                // For "5,12" the first round takes "5" and moves start to 2; the second finds no
                // comma, and substr cuts the oversized count down to the rest, "12". An empty
                // piece, as in "5,,12" or after a final comma, is refused by toInt() and ends the
                // loop.
                ok = toInt(value.substr(start, comma - start), 1, 1000, at);
                o.splitAt.push_back(at);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if (arg == "--replay") {
            // An empty name is refused because main() takes an empty replay as "play the sensor",
            // so "--replay=" would quietly start the wrong mode.
            ok = !value.empty();
            o.replay = value;
        } else if (arg == "--speed") {
            ok = toDouble(value, 0.01, 1000, o.speed);
        } else if (arg == "--pause-ms") {
            ok = toInt(value, 0, 10000, o.pauseMs);
        }
        // Common end of all value checks. As arg has lost its "=value" part, both spellings give
        // the same message, for example "bad value for --mode: 9".
        if (!ok) {
            error = "bad value for " + arg + ": " + value;
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}
