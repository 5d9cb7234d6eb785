/*
 * Checks parseCommandPath, which splits an automation call into dot-separated elements, each with
 * an optional argument list. describe flattens the parsed result into one comparable string. Names
 * come back lower case, and each argument is classed as a reference, empty place, truth, number or
 * text. One table lists accepted paths with their expected shapes, another lists texts that must
 * throw AutomationError.
 */
#include "runtime/automation/command_path.h"

#include <gtest/gtest.h>

namespace {

using rt::automation::AutomationError;
using rt::automation::parseCommandPath;

// A readable form of a parsed path: elements joined by "|", arguments in brackets as
// n:number, t:text, b:truth, -:empty place, r:reference.
std::string describe(const rt::automation::CommandPath& path) {
    std::string out;
    for (const auto& element : path.elements) {
        if (!out.empty()) {
            out += '|';
        }
        out += element.name;
        // Only elements written with parentheses get brackets, so "Foo()" shows as foo[] while a
        // bare name shows no list.
        if (!element.hasParentheses) {
            continue;
        }
        out += '[';
        for (std::size_t i = 0; i < element.arguments.size(); ++i) {
            const auto& argument = element.arguments[i];
            if (i > 0) {
                out += ',';
            }
            // A reference is tested first, because an argument like Object#12 carries a reference
            // rather than a value.
            if (argument.isReference()) {
                out += "r:" + argument.reference;
            } else if (argument.value.isMissing()) {
                out += '-';
            } else if (argument.value.isBool()) {
                out += argument.value.toBool() ? "b:1" : "b:0";
            } else if (argument.value.isNumber()) {
                // answerText writes numbers with a comma decimal, so 2.5 shows as n:2,5.
                out += "n:" + argument.value.answerText();
            } else {
                out += "t:" + argument.value.toText();
            }
        }
        out += ']';
    }
    return out;
}

struct PathCase {
    const char* text;
    const char* parsed;
};

class CommandPathReads : public testing::TestWithParam<PathCase> {};

TEST_P(CommandPathReads, AsWritten) {
    EXPECT_EQ(describe(parseCommandPath(GetParam().text)), GetParam().parsed);
}

// Doubled quotes inside a string become one quote, and a comma or parenthesis inside quotes stays
// text. Blanks around names, parentheses and dots are dropped, each empty place between commas
// becomes "-", and False and True become truths.
INSTANTIATE_TEST_SUITE_P(
    Names, CommandPathReads,
    testing::Values(
        PathCase{"Selection.Copy", "selection|copy"},
        PathCase{"Application.Activate", "application|activate"},
        PathCase{"Cells(3,2).Select", "cells[n:3,n:2]|select"},
        PathCase{"Selection.Insert(-4121)", "selection|insert[n:-4121]"},
        PathCase{"Range(\"B8\").Select", "range[t:B8]|select"},
        PathCase{"Workbooks.Open(\"C:\\a \"\"x\"\".xls\")", "workbooks|open[t:C:\\a \"x\".xls]"},
        PathCase{"ActiveSheet.PrintOut(,,2,,,,,)", "activesheet|printout[-,-,n:2,-,-,-,-,-]"},
        PathCase{"Documents.Close", "documents|close"}, PathCase{"Foo()", "foo[]"},
        PathCase{"ActiveDocument.MailMerge.OpenDataSource(\"a.txt\", 0, False, False, True)",
                 "activedocument|mailmerge|opendatasource[t:a.txt,n:0,b:0,b:0,b:1]"},
        PathCase{"ActiveDocument.Fields.Add(Object#12,59,\"IME\")",
                 "activedocument|fields|add[r:Object#12,n:59,t:IME]"},
        PathCase{"Object#7        .Text", "object#7|text"},
        PathCase{"  Sheets ( 2 ) . Name ", "sheets[n:2]|name"},
        PathCase{"CentimetersToPoints(2.5)", "centimeterstopoints[n:2,5]"},
        PathCase{"Selection.TypeText(\"\")", "selection|typetext[t:]"},
        PathCase{"Selection.TypeText(\"a,b)\")", "selection|typetext[t:a,b)]"}));

class CommandPathRefuses : public testing::TestWithParam<const char*> {};

TEST_P(CommandPathRefuses, WithAnAutomationError) {
    EXPECT_THROW(parseCommandPath(GetParam()), AutomationError);
}

// Refused: empty or blank text, an empty element at either side of a dot or between two dots, an
// unclosed string or list, a semicolon separator, a bare word argument, Object# without a number,
// and text after the closing parenthesis.
INSTANTIATE_TEST_SUITE_P(Names, CommandPathRefuses,
                         testing::Values("", "   ", "Selection.", ".Copy", "Range(\"A1\"",
                                         "Range(\"A1).Select", "Cells(1;2)", "Foo(bar)", "Object#",
                                         "A..B", "Range(\"A1\")x"));

} // namespace
