// The characters of world documents: what the reader hands the XML library
// and what the writer lets it write.

#include "document/XmlCharacters.h"

#include <gmock/gmock.h>

namespace
{
// The UTF-8 bytes of U+FFFD, which the warnings below name as what a refused character reads as.
const std::string replacement = "\xEF\xBF\xBD";

// One row of the table: the input text and the text xmlSafeText must return for it, with name
// giving the test its suffix.
struct TextCase
{
    const char* name;
    std::string text;
    std::string safe;
};

// Makes failure messages show the row by its name rather than by its raw bytes.
void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.name;
}

class XmlSafeTextTest : public testing::TestWithParam<TextCase>
{
};
} // namespace

TEST_P(XmlSafeTextTest, GivesWellFormedUtf8OfXmlCharactersOnly)
{
    const TextCase& row = GetParam();
    EXPECT_EQ(xmlSafeText(row.text), row.safe);
    // Feeding the expected output back in checks that a second pass changes nothing.
    EXPECT_EQ(xmlSafeText(row.safe), row.safe) << "a safe text stays as it is";
}

// Control characters, including the zero byte, and non-characters become the replacement. Bytes
// that do not form valid UTF-8 (a lone byte, an encoded surrogate, an overlong form, a sequence
// cut short) are each kept as the character of that byte value, re-encoded in two bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlSafeTextTest,
    testing::Values(TextCase{"plain", "Centre <&\"> square", "Centre <&\"> square"},
                    TextCase{"tabAndLineBreaks", "a\tb\nc\rd", "a\tb\nc\rd"},
                    TextCase{"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                    TextCase{"controlCharacters", std::string("p\x01q\x1Fr\0s", 7), "p" + replacement + "q" + replacement + "r" + replacement + "s"},
                    TextCase{"latin1Byte", "caf\xE9", "caf\xC3\xA9"},
                    TextCase{"encodedSurrogate", "a\xED\xA0\x80" "b", "a\xC3\xAD\xC2\xA0\xC2\x80" "b"},
                    TextCase{"overlongSlash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                    TextCase{"nonCharacter", "x\xEF\xBF\xBE", "x" + replacement},
                    TextCase{"cutShort", "\xE2\x82", "\xC3\xA2\xC2\x82"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ReadableDocumentText, TurnsReferencesAndBytesIntoWhatXmlReadsAndSaysWhereOnePerLine)
{
    const std::string text = "<a x=\"&#65;&#x9;&lt;&#233;&#x20AC;\"\n"
                             "   y=\"&#xD800;&#1;\xE9\" z='&#xFFFE;'>\n"
                             "<!-- &#1; \xE9 -->&#x1F600;</a>";
    std::vector<std::string> warnings;
    // The references &#65;, &#x9; and &lt; stay as written, while the other references become
    // UTF-8 bytes. The XML comment is left untouched. The four changes on the document's second
    // line give one warning that names the first and counts the rest.
    EXPECT_EQ(readableDocumentText(text, warnings),
              "<a x=\"&#65;&#x9;&lt;\xC3\xA9\xE2\x82\xAC\"\n"
              "   y=\"" + replacement + replacement + "\xC3\xA9\" z='" + replacement + "'>\n"
              "<!-- &#1; \xE9 -->\xF0\x9F\x98\x80</a>");
    EXPECT_THAT(warnings, testing::ElementsAre("Line 2 of the document: the character reference &#xD800; names no "
                                               "character XML 1.0 can hold; it reads as U+FFFD (and 3 more changes "
                                               "on that line)."));
}

TEST(ReadableDocumentText, CountsTheLinesBeyondTheOnesItDescribes)
{
    std::string text;
    for (int line = 0; line < 25; ++line)
        text += "<a b=\"\x01\"/>\n";
    std::vector<std::string> warnings;
    readableDocumentText(text, warnings);
    // Twenty warnings name one line each, and a twenty-first counts the remaining five.
    ASSERT_EQ(warnings.size(), 21u);
    EXPECT_EQ(warnings[0], "Line 1 of the document: a control character XML 1.0 cannot hold reads as U+FFFD.");
    EXPECT_EQ(warnings[20], "5 more lines of the document changed in the same way.");
}
