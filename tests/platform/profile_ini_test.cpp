// The settings files' INI text: how values are found, that a change touches
// the one line of its entry and nothing else, and which entries and values
// the files may hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/profile_ini.h"

namespace {

using pq::iniCanHold;
using pq::iniFindValue;
using pq::iniIsPlainValue;
using pq::iniWithValue;

struct FindCase {
    const char* what;
    std::string text;
    std::optional<std::string> value;  // of PQ210 in [mgInfo]
};

TEST(ProfileIni, FindsTheFirstEntryLooselyAndNothingElse)
{
    const FindCase cases[] = {
        {"plain", "[mgInfo]\nPQ210=ABCD\n", "ABCD"},
        {"case and blanks", "  [ MGINFO ]  \n\t pq210 =  AB CD \r\n", "AB CD"},
        {"no newline at the end", "[mgInfo]\nPQ210=AB", "AB"},
        {"empty value", "[mgInfo]\nPQ210=\n", ""},
        {"value with =", "[mgInfo]\nPQ210=a=b\n", "a=b"},
        {"first match", "[mgInfo]\nPQ210=1\nPQ210=2\n[mgInfo]\nPQ210=3\n", "1"},
        {"a later section of the name", "[mgInfo]\nX=1\n[other]\nPQ210=2\n[mgInfo]\nPQ210=3\n",
         "3"},
        {"byte order mark", "\xEF\xBB\xBF[mgInfo]\nPQ210=AB\n", "AB"},
        {"other section", "[other]\nPQ210=AB\n", std::nullopt},
        {"before any section", "PQ210=AB\n[mgInfo]\n", std::nullopt},
        {"comments", "[mgInfo]\n;PQ210=AB\n#PQ210=CD\n", std::nullopt},
        {"no =", "[mgInfo]\nPQ210\n", std::nullopt},
        {"unclosed section", "[mgInfo\nPQ210=AB\n", std::nullopt},
        {"longer name", "[mgInfo]\nPQ2100=AB\n", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(iniFindValue(c.text, "mgInfo", "PQ210"), c.value) << c.what;
}

struct ChangeCase {
    const char* what;
    std::string before;
    std::string after;  // with PQ210=NEW in [mgInfo]
};

TEST(ProfileIni, AChangeRewritesTheEntrysLineAndKeepsEveryOtherByte)
{
    const ChangeCase cases[] = {
        {"empty file", "", "[mgInfo]\nPQ210=NEW\n"},
        {"replaced where it stands", "[mgInfo]\n  pq210 = OLD \nX=1\n",
         "[mgInfo]\nPQ210=NEW\nX=1\n"},
        {"after the section's last entry, not its blank lines", "[mgInfo]\nX=1\n\n[other]\nY=2\n",
         "[mgInfo]\nX=1\nPQ210=NEW\n\n[other]\nY=2\n"},
        {"into a section with no entries", "[mgInfo]\n[other]\n", "[mgInfo]\nPQ210=NEW\n[other]\n"},
        {"new section at the end, last line ended", "[other]\nY=2",
         "[other]\nY=2\n[mgInfo]\nPQ210=NEW\n"},
        {"in the later section where it is found", "[mgInfo]\nX=1\n[other]\n[MGINFO]\nPQ210=OLD\n",
         "[mgInfo]\nX=1\n[other]\n[MGINFO]\nPQ210=NEW\n"},
        {"comments, foreign keys, bytes that are not UTF-8, CRLF and a byte order mark",
         "\xEF\xBB\xBF; mine\r\n[General]\r\n%U30DD=1\r\nbad\xFF\xFEkey=\xFE\r\n# note\r\n"
         "[mgInfo]\r\nPQ210=OLD\r\n[options]\r\nvolume=80",
         "\xEF\xBB\xBF; mine\r\n[General]\r\n%U30DD=1\r\nbad\xFF\xFEkey=\xFE\r\n# note\r\n"
         "[mgInfo]\r\nPQ210=NEW\n[options]\r\nvolume=80\n"},
        {"a commented-out entry stays a comment", "[mgInfo]\n;PQ210=OLD\n",
         "[mgInfo]\n;PQ210=OLD\nPQ210=NEW\n"},
    };
    for (const ChangeCase& c : cases) {
        const std::string after = iniWithValue(c.before, "mgInfo", "PQ210", "NEW");
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(iniFindValue(after, "mgInfo", "PQ210"), "NEW") << c.what;
        EXPECT_EQ(iniWithValue(after, "mgInfo", "PQ210", "NEW"), after) << c.what;
    }
}

struct EntryCase {
    const char* section;
    const char* name;
    const char* value;
    bool holds;
};

TEST(ProfileIni, OnlyEntriesThatReadBackAsWrittenMayBeWritten)
{
    const EntryCase cases[] = {
        {"mgInfo", "PQ210", "ABCD", true}, {"vertical settings", "PQ210", "", true},
        {"", "a b", "x = y; z", true},     {"mgInfo", "", "v", false},  // no name
        {"mgInfo", "a=b", "v", false},                                  // the name would end at '='
        {"mgInfo", "[x]", "v", false},                                  // would open a section
        {"mgInfo", ";x", "v", false},                                   // would be a comment
        {"mgInfo", "#x", "v", false},                                   // would be a comment
        {"mg]Info", "x", "v", false},    // the section would end at ']'
        {"mgInfo", "x", " v", false},    // blanks are not kept
        {"mgInfo", " x", "v", false},    // blanks are not kept
        {"mgInfo ", "x", "v", false},    // blanks are not kept
        {"mgInfo", "x", "a\nb", false},  // two lines
        {"mgInfo", "x", "a\rb", false},  // a line break to some readers
        {"mg\nInfo", "x", "v", false},   // two lines
    };
    for (const EntryCase& c : cases)
        EXPECT_EQ(iniCanHold(c.section, c.name, c.value), c.holds)
            << "[" << c.section << "] " << c.name << "=" << c.value;
}

TEST(ProfileIni, PlainValuesAreUtf8TextWithoutMarkersOrControls)
{
    const struct {
        std::string value;
        bool plain;
    } cases[] = {
        {"", true},
        {"0123456789ABCDEF", true},
        {"a b=c", true},
        {"ポロッタ", true},
        {"\xF0\x9F\x8D\xBA", true},  // four bytes, U+1F37A
        {"@ByteArray(AB)", false},   // a typed value
        {"a@b", true},
        {"AB, CD", false},  // a list
        {"\"AB\"", false},  // quoted
        {"a\\nb", false},   // an escape
        {"a;b", false},
        {"a#b", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"a\x7F", false},
        {"\xFF", false},              // not UTF-8
        {"\xE3\x83", false},          // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\x82\xA0", false},          // Shift-JIS
    };
    for (const auto& c : cases) EXPECT_EQ(iniIsPlainValue(c.value), c.plain) << c.value;
}

}  // namespace
