/*
 * Turns the argument list into an Options value in two passes. The first looks only for a help
 * request, so that help wins over any mistake elsewhere on the line; the second sorts arguments
 * into flags, options with values and positionals, and throws UsageError at the first that does
 * not fit. Checks that need the whole line, such as the command and a clash over standard input,
 * come after the loop. Options with values are table-driven: each entry pairs its spellings with
 * the Options field it fills.
 */
#include "CommandLine.h"

#include "Failures.h"
#include "Settings.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Cli {

std::string_view UsageText() {
    return R"(Usage: quillmere-cli [--raw] [--key-file FILE] [-o FILE] encrypt [INPUT]
       quillmere-cli [--raw] [--key-file FILE] [-o FILE] decrypt [INPUT]
       quillmere-cli --help | --version

Enciphers a text message as the Quillmere window does: DES in ECB mode under an 8-byte key
folded from the key text, written as upper-case hex. The format carries text, not binary
files: a message ends at its first zero byte, so encrypt refuses a message that holds one,
and as text one with a control character (but tab and line breaks), which decrypt would take
for a sign of a wrong key.

Commands:
  encrypt   Read the message from INPUT (standard input when INPUT is absent or -) and
            write its hex cipher text and one line break.
  decrypt   Read hex cipher text and write the message, up to its first zero byte.
            Digits may be upper or lower case; space, tab, CR, LF, VT and FF are ignored
            wherever they stand, and so is a byte-order mark at the very start. Any other
            byte is an error that names its offset (the first input byte is 0). A digit
            count that is no multiple of 16, bytes after the end of the text, and (without
            --raw) deciphered bytes that form no text in code page 936 or hold control
            bytes other than tab, CR and LF are reported as "wrong key or damaged cipher
            text".

Options:
  --key-file FILE    Read the key from FILE (its whole content); - reads it from standard
                     input, when INPUT names the message or cipher text.
  -o, --output FILE  Write to FILE instead of standard output (- is standard output).
                     FILE is replaced only when the run succeeds; a failed run leaves it
                     as it was. A symbolic link is followed and its target replaced; a
                     device or FIFO is refused. In a sticky directory that all may write
                     to (/tmp), another user's link is refused, on every hop, as the
                     kernel's fs.protected_symlinks rule refuses it. A name of standard
                     output (/dev/stdout, /dev/fd/1, a link to them, the file it is) writes
                     to standard output as - does; another /dev/fd/N is refused.
  --raw              Take and give bytes as they are, the key's included: no conversion.
  -h, --help         Show this text and exit.
  --version          Show the version and exit.
  --                 End the options; a following argument is the command or INPUT.
An option's value is the next argument, whatever it begins with.

The key never comes from the command line. It is read from --key-file FILE, else from
the environment variable QUILLMERE_KEY, else from a prompt on the terminal (/dev/tty),
without echo; encrypt asks for it twice. Bytes of value 32 or less are dropped from both
ends of it, as the window trims its key field; a key that is empty then is refused.

Without --raw, message and key must be UTF-8 text (a byte-order mark at the start of the
message or key file is dropped) and are converted to code page 936 (GBK) as Windows
writes it, line breaks as CR LF: a character that code page lacks becomes the look-alike
Windows writes for it where Windows has one (the yen sign as the full-width yen sign,
superscript two as 2), and takes its GB18030 code otherwise. So this tool and the window,
on Linux or on Windows, give the same hex for the same message and key. decrypt converts
back to UTF-8 with LF line breaks. Use --raw for a message or key already in code page 936.

Exit status: 0 on success; 1 when the run fails (input that is not UTF-8 or holds a zero
byte or a control character, an empty key, a wrong key or damaged cipher text, a byte that is no hex digit, an
unreadable file, a read or write error); 2 on a usage error (an unknown option, a missing
command, no key source). On status 1 or 2 the --output file is left as it was; standard
output may hold an incomplete result.
)";
}

std::string_view VersionText() {
    // Static, because the caller gets only a view: the string must outlive the call. It is built
    // on the first call.
    static const std::string text = std::string("quillmere-cli ") + Settings::Version + "\n";
    return text;
}

namespace {

constexpr std::string_view KeyRefusal =
    "the key is never taken from the command line; use --key-file FILE or QUILLMERE_KEY";

// Options that take a value, in the separate or the joined form.
struct ValueOption {
    std::string_view shortName;  // empty when there is none
    std::string_view longName;
    // A pointer to member, so that one loop can test and fill whichever field the matched entry
    // names.
    std::optional<std::string> Options::*field;
};
constexpr ValueOption ValueOptions[] = {
    {"", "--key-file", &Options::keyFile},
    {"-o", "--output", &Options::outputFile},
};

// Options that take no value.
constexpr std::string_view Flags[] = {"--raw", "--version", "--help"};

// Whether argument is a value option in the separate form, whose value is the next argument.
bool TakesTheNextArgument(std::string_view argument) {
    return std::any_of(std::begin(ValueOptions), std::end(ValueOptions),
                       [&](const ValueOption& option) {
                           return argument == option.longName || argument == option.shortName;
                       });
}

// Names that ask for a key on the command line: refused with a hint, never echoed.
bool NamesAKey(std::string_view name) {
    // Compares whole names, so --key-file is not caught by --key. Given the result of OptionName,
    // it also catches joined forms: --key=abc arrives as --key, and -pabc as -p.
    return name == "--key" || name == "--password" || name == "-k" || name == "-p";
}

// The name of an option as an error may show it: a long option up to its '=', a short one as
// its first letter, so that a value joined to it never appears.
std::string OptionName(std::string_view argument) {
    // Without an '=' find returns npos, and substr then keeps the whole argument. So
    // --output=a.txt gives --output, and -oa.txt gives -o.
    if (argument.starts_with("--")) return std::string(argument.substr(0, argument.find('=')));
    return std::string(argument.substr(0, 2));
}

}  // namespace

Options ParseArguments(std::span<const std::string_view> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") break;
        // Options is still untouched here, and its default command is Help, so returning it is the
        // help request.
        if (arguments[i] == "-h" || arguments[i] == "--help") return options;
        // Steps over the value, so that in "-o -h" the -h is a file name and not a request for
        // help, and in "-o --" the scan goes on past the "--".
        if (TakesTheNextArgument(arguments[i])) ++i;
    }
    std::vector<std::string_view> positionals;
    bool version = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" counts as a positional, since it stands for standard input. After "--" even a
        // name that begins with a dash lands here.
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            positionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::string name = OptionName(argument);
        // Matches the exact spelling only; --raw=1 falls through to the check against Flags below.
        if (argument == "--raw") {
            options.raw = true;
            continue;
        }
        if (argument == "--version") {
            // Only noted, so that the rest of the line is still checked: --version followed by an
            // unknown option is a usage error.
            version = true;
            continue;
        }
        // Must come before the unknown-option error, so that the user is told where a key may come
        // from.
        if (NamesAKey(name)) throw UsageError(std::string(KeyRefusal));
        // The plain --raw and --version were handled above, so for them a match here means a value
        // was joined with '='.
        if (std::find(std::begin(Flags), std::end(Flags), name) != std::end(Flags)) {
            throw UsageError("option '" + name + "' takes no value");
        }
        bool known = false;
        for (const ValueOption& option : ValueOptions) {
            std::optional<std::string> value;
            if (argument == option.longName || argument == option.shortName) {
                // Moves the outer loop's index on to the value, which is therefore never read as
                // an option itself. An option that ends the line has no value to take.
                if (++i == arguments.size()) {
                    throw UsageError(std::string(option.longName) + " needs a file name");
                }
                value = std::string(arguments[i]);
            } else if (name == option.longName && argument.size() > name.size()) {
                // The name stops at the '=', so one more character is skipped: --output=a.txt has
                // a name of 8 characters and its value starts at index 9. A bare --output= yields
                // an empty value, refused below.
                value = std::string(argument.substr(name.size() + 1));
            } else if (!option.shortName.empty() && name == option.shortName) {
                // Everything after the two characters of the short name is the value, an '='
                // included: -o=x names the file "=x".
                value = std::string(argument.substr(2));
            } else {
                continue;
            }
            known = true;
            // A field already filled means a repeat, whichever forms were used: "-o a --output=b"
            // is refused rather than letting the last one win.
            if (options.*option.field) {
                throw UsageError(std::string(option.longName) + " given twice");
            }
            if (value->empty()) {
                throw UsageError(std::string(option.longName) + " needs a file name");
            }
            options.*option.field = std::move(value);
            break;
        }
        if (!known) throw UsageError("unknown option '" + name + "'");
    }
    // Decided before the positionals are looked at, so --version needs no command and ignores any
    // that is given.
    if (version) {
        options.command = Command::Version;
        return options;
    }
    if (positionals.empty()) throw UsageError("no command; expected encrypt or decrypt");
    if (positionals[0] == "encrypt") {
        options.command = Command::Encrypt;
    } else if (positionals[0] == "decrypt") {
        options.command = Command::Decrypt;
    } else {
        throw UsageError("unknown command; expected encrypt or decrypt");
    }
    // The first positional is the command and the second INPUT. A further one is refused without
    // being quoted, as it might be a key.
    if (positionals.size() > 2) {
        throw UsageError("one INPUT at most; the key is never taken from the command line");
    }
    // INPUT given as "-" leaves inputFile empty, just as when it is absent, so later code has one
    // case to test for standard input.
    if (positionals.size() == 2 && positionals[1] != "-") {
        options.inputFile = std::string(positionals[1]);
    }
    // An absent keyFile compares unequal to "-", so this concerns only an explicit "-".
    // "--key-file - encrypt -" is refused, while "--key-file - encrypt msg.txt" passes, because
    // the message then has its own source.
    if (options.keyFile == "-" && !options.inputFile) {
        throw UsageError("--key-file - reads the key from standard input, where the " +
                         std::string(positionals[0] == "encrypt" ? "message" : "cipher text") +
                         " comes from too; name it as INPUT");
    }
    return options;
}

}  // namespace Cli
