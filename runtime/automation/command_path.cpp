/*
 * Reads a dotted command name into a CommandPath by recursive descent over one string_view, with a
 * single cursor that every helper advances. parse takes elements separated by dots; element reads
 * an identifier, keeps it both lowered and as written, and reads an argument list after an opening
 * parenthesis; argument picks a quoted text, a number, True or False, or an object reference by
 * its first character. Any unreadable character throws AutomationError through fail, so a partial
 * path is never returned.
 */
#include "runtime/automation/command_path.h"

#include "runtime/automation/ascii_chars.h"
#include "runtime/automation/dispatch.h"

#include <cstdlib>

namespace rt::automation {

namespace {

// Only these four ASCII blanks are skipped; any other control character stops a name.
bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class PathParser {
public:
    explicit PathParser(std::string_view text) : text_(text) {}

    // A trailing dot is rejected: after the dot, element needs a letter or underscore, so "a."
    // fails with "a name expected" at position 3.
    CommandPath parse() {
        CommandPath path;
        skipBlanks();
        // A text of blanks only is reported as an empty name, not as a missing one.
        if (atEnd()) {
            fail("an empty name");
        }
        for (;;) {
            path.elements.push_back(element());
            skipBlanks();
            if (atEnd()) {
                break;
            }
            if (peek() != '.') {
                fail("a character that cannot follow a name");
            }
            ++pos_;
            skipBlanks();
        }
        return path;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[pos_])) {
            ++pos_;
        }
    }

    // The position is pos_ + 1, so it counts from 1 and names the character the cursor stopped at,
    // or one past the end when the text ran out.
    [[noreturn]] void fail(const std::string& what) const {
        throw AutomationError("Cannot read the name \"" + std::string(text_) + "\": " + what +
                              " at position " + std::to_string(pos_ + 1));
    }

    // A name starts with a letter or underscore and goes on with letters, digits and underscores;
    // a '#' right after it must be followed by at least one digit, so "Object#12" is read as one
    // identifier while "Object#" fails.
    std::string identifier() {
        if (!isAsciiLetter(peek()) && peek() != '_') {
            fail("a name expected");
        }
        const std::size_t start = pos_;
        while (!atEnd() && (isAsciiLetter(peek()) || isAsciiDigit(peek()) || peek() == '_')) {
            ++pos_;
        }
        if (peek() == '#') {
            ++pos_;
            const std::size_t digits = pos_;
            while (isAsciiDigit(peek())) {
                ++pos_;
            }
            if (pos_ == digits) {
                fail("a reference number expected");
            }
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // Blanks between a name and its parenthesis are allowed, so "Cells (3,2)" has arguments;
    // hasParentheses tells "Select()" apart from "Select".
    PathElement element() {
        PathElement result;
        result.written = identifier();
        result.name = lowerAscii(result.written);
        skipBlanks();
        if (peek() == '(') {
            ++pos_;
            result.hasParentheses = true;
            result.arguments = argumentList();
        }
        return result;
    }

    // An empty pair "()" gives no arguments, but each empty place between commas becomes a Missing
    // value: "(1,,)" gives three arguments, 1, Missing and Missing.
    std::vector<PathArgument> argumentList() {
        std::vector<PathArgument> arguments;
        skipBlanks();
        if (peek() == ')') {
            ++pos_;
            return arguments;
        }
        for (;;) {
            skipBlanks();
            if (peek() == ',' || peek() == ')') {
                // The comma or parenthesis is not consumed here; the checks below take it.
                arguments.push_back(PathArgument{Value(Missing{}), {}});
            } else {
                arguments.push_back(argument());
            }
            skipBlanks();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ')') {
                ++pos_;
                return arguments;
            }
            fail(atEnd() ? "a missing closing parenthesis"
                         : "a character that cannot follow "
                           "an argument");
        }
    }

    // The first character alone decides the kind. A word that is neither True nor False nor an
    // Object#n reference fails, and a reference keeps an empty Value with the word in reference,
    // to be resolved later.
    PathArgument argument() {
        const char c = peek();
        if (c == '"') {
            return PathArgument{Value(quotedText()), {}};
        }
        if (isAsciiDigit(c) || c == '-' || c == '+' || c == '.') {
            return PathArgument{Value(number()), {}};
        }
        if (isAsciiLetter(c)) {
            const std::string word = identifier();
            if (equalsIgnoringCase(word, "true")) {
                return PathArgument{Value(true), {}};
            }
            if (equalsIgnoringCase(word, "false")) {
                return PathArgument{Value(false), {}};
            }
            if (isReferenceName(word)) {
                return PathArgument{Value(), word};
            }
            fail("an unknown word \"" + word + "\" as an argument");
        }
        fail("an argument expected");
    }

    // Inside quotes every byte is kept as it is, commas, parentheses and backslashes included; a
    // doubled quote gives one quote, so "a""b" yields a"b.
    std::string quotedText() {
        ++pos_; // opening quote
        std::string text;
        for (;;) {
            if (atEnd()) {
                fail("a text without its closing double quote");
            }
            const char c = text_[pos_++];
            if (c == '"') {
                if (peek() == '"') {
                    text += '"';
                    ++pos_;
                    continue;
                }
                return text;
            }
            text += c;
        }
    }

    // A sign may be followed by blanks, so "- 5" reads -5; a plus sign is dropped and only a minus
    // is copied into digits. At least one digit is needed before or after the point, so "." and
    // "-" alone fail while ".5" and "5." are read.
    double number() {
        const std::size_t start = pos_;
        if (peek() == '-' || peek() == '+') {
            ++pos_;
        }
        skipBlanks();
        std::string digits;
        // start is where argument saw the sign or first digit, so it lies inside the text.
        if (text_[start] == '-') {
            digits += '-';
        }
        bool any = false;
        while (isAsciiDigit(peek())) {
            digits += text_[pos_++];
            any = true;
        }
        if (peek() == '.') {
            digits += text_[pos_++];
            while (isAsciiDigit(peek())) {
                digits += text_[pos_++];
                any = true;
            }
        }
        if (!any) {
            fail("a number expected");
        }
        // An exponent is never read: "1e5" stops at "e", which argumentList then rejects as a
        // character that cannot follow an argument.
        return std::strtod(digits.c_str(), nullptr);
    }
};

} // namespace

CommandPath parseCommandPath(std::string_view text) {
    return PathParser(text).parse();
}

// The prefix "object#" is compared ignoring case and must be followed by at least one character,
// all of them digits: "Object#12" and "OBJECT#0" qualify, "Object#" and "Object#1a" do not.
bool isReferenceName(std::string_view name) noexcept {
    constexpr std::string_view head = "object#";
    if (name.size() <= head.size() || !equalsIgnoringCase(name.substr(0, head.size()), head)) {
        return false;
    }
    for (const char c : name.substr(head.size())) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace rt::automation
