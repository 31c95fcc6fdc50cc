// The strict loader: what a strict XML reader refuses is refused here too, with a reason
// and, where the file's own bytes are parsed, the byte offset.
#include "xml/XmlText.h"

#include "TempDir.h"
#include "xml/ProjectDocument.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrion {
namespace {

using Kind = Result::Kind;

// One loader case: the bytes given, the kind of result both loaders must report, part of its
// reason and, where the case gives one, the byte offset.
struct Case {
    const char* what;
    std::string bytes;
    Kind kind;
    const char* reason;                  // part of the reason; "" for none
    std::optional<std::uint64_t> offset; // where the reason says it is
};

// Builds a string of exactly `size` bytes, so embedded NULs stay in it; "<a>\0</a>" with size 8
// keeps all 8 bytes, where a plain literal would stop at the NUL.
std::string bytes(const char* text, std::size_t size) {
    return std::string(text, size);
}

// Offsets count from the start of the given bytes: in "<a/><bb/>" the reason points at 5, the name
// after '<' at 4; for the far fault, 200 blanks plus "<a>" plus 100 letters put the bad byte at
// 303. The Unusable cases are well-formed but refused anyway: declared entities and an unknown
// encoding.
const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"element", "<a/>", Kind::Ok, "", {}},
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", Kind::Ok, "", {}},
        {"byte-order mark", "\xEF\xBB\xBF<a/>", Kind::Ok, "", {}},
        {"comment after the root", "<a/>\n<!--SW_VERSION = 1.100-->\n", Kind::Ok, "", {}},
        {"'&' in a comment", "<a><!-- a & b &c; &#1; --></a>", Kind::Ok, "", {}},
        {"'&' in CDATA", "<a><![CDATA[a & b &c;]]></a>", Kind::Ok, "", {}},
        {"'&' in a processing instruction", "<?p a & b?><a/>", Kind::Ok, "", {}},
        {"references",
         "<a x='&quot;&apos;&#x10FFFF;'>&lt;&gt;&amp;&#65;&#x42;&#13;&#9;</a>",
         Kind::Ok,
         "",
         {}},
        {"DOCTYPE without entities",
         "<!DOCTYPE a [<!ELEMENT a ANY>]><a>&amp;</a>",
         Kind::Ok,
         "",
         {}},

        {"nothing", "", Kind::Malformed, "no root element", {}},
        {"only a comment", "<!-- x -->", Kind::Malformed, "no root element", {}},
        {"two roots", "<a/><bb/>", Kind::Malformed, "a second root element <bb>", 5},
        {"text after the root", "<a/>\n x", Kind::Malformed, "text after the root element", 4},
        {"text before the root", "x<a/>", Kind::Malformed, "text before the root element", 0},
        {"CDATA outside the root",
         "<a/><![CDATA[x]]>",
         Kind::Malformed,
         "CDATA section outside",
         {}},
        {"unclosed", "<a><b>", Kind::Malformed, "start-end tags mismatch", {}},
        {"crossed", "<a><b></a></b>", Kind::Malformed, "start-end tags mismatch", 8},
        {"undefined entity", "<a>x&foo;</a>", Kind::Malformed, "undefined entity &foo;", 4},
        {"undefined entity in an attribute", "<a b='&c;'/>", Kind::Malformed,
         "undefined entity &c;", 6},
        {"bare '&'", "<a>fish & chips</a>", Kind::Malformed, "starts no reference", 8},
        {"reference to a control", "<a>&#1;</a>", Kind::Malformed, "&#1; does not name", 3},
        {"reference to NUL in hex", "<a b='&#x0;'/>", Kind::Malformed, "&#x0; does not name", 6},
        {"reference beyond Unicode", "<a>&#x110000;</a>", Kind::Malformed, "does not name", 3},
        {"reference to a surrogate", "<a>&#xD800;</a>", Kind::Malformed, "does not name", 3},
        {"empty reference", "<a>&#;</a>", Kind::Malformed, "does not name", 3},
        {"control character", "<a>x\x01</a>", Kind::Malformed, "U+0001", 4},
        {"NUL", bytes("<a>\0</a>", 8), Kind::Malformed, "U+0000", 3},
        {"U+FFFE", "<a>\xEF\xBF\xBE</a>", Kind::Malformed, "U+FFFE", 3},
        {"lone continuation byte", "<a>\x80</a>", Kind::Malformed, "invalid UTF-8", 3},
        {"cut sequence", "<a>\xC3</a>", Kind::Malformed, "invalid UTF-8", 3},
        {"overlong slash", "<a>\xC0\xAF</a>", Kind::Malformed, "invalid UTF-8", 3},
        {"encoded surrogate", "<a>\xED\xA0\x80</a>", Kind::Malformed, "invalid UTF-8", 3},
        {"invalid UTF-8 far in", std::string(200, ' ') + "<a>" + std::string(100, 'x') + "\xFF</a>",
         Kind::Malformed, "invalid UTF-8", 303},
        {"declaration after blanks",
         " <?xml version=\"1.0\"?><a/>",
         Kind::Malformed,
         "declaration that is not at the start",
         {}},
        {"declaration inside", "<a><?xml version=\"1.0\"?></a>", Kind::Malformed, "", {}},
        {"mark and declaration disagree",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
         Kind::Malformed,
         "byte-order mark",
         {}},
        {"UTF-16 declared, single bytes",
         "<?xml version='1.0' encoding='UTF-16'?><a/>",
         Kind::Malformed,
         "written in single bytes",
         {}},
        {"UTF-16 unpaired surrogate",
         bytes("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18),
         Kind::Malformed,
         "unpaired UTF-16 surrogate",
         {}},
        {"UTF-16 cut short", bytes("\xFF\xFE<\0a\0/\0>", 9), Kind::Malformed, "cut off", {}},
        {"control in UTF-16",
         bytes("\xFF\xFE<\0a\0>\0\x02\0<\0/\0a\0>\0", 18),
         Kind::Malformed,
         "U+0002",
         {}},

        {"entity declared",
         "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>",
         Kind::Unusable,
         "declares entities",
         {}},
        {"billion laughs",
         "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;</l>",
         Kind::Unusable,
         "declares entities",
         {}},
        {"external entity",
         "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
         Kind::Unusable,
         "declares entities",
         {}},
        {"unknown encoding",
         "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><a/>",
         Kind::Unusable,
         "encoding \"EBCDIC-US\"",
         {}},
    };
    // Built on first call; each Case holds a std::string, so the cases built with bytes() keep
    // their NULs.
    return table;
}

// Both loaders give the same verdict; only the project loader keeps comments.
TEST(XmlLoad, RefusesWhatIsNotWellFormedAndSaysWhereAndWhy) {
    // Every case goes through both loaders, with the same expectations for each.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        const Result r = load_xml(doc, c.bytes);
        // A mutable copy, because the in-place loader is handed a non-const string and c.bytes is
        // const.
        std::string copy = c.bytes;
        pugi::xml_document large;
        const Result inPlace = load_xml_in_place(large, copy);
        for (const Result* result : {&r, &inPlace}) {
            EXPECT_EQ(result->kind(), c.kind) << result->message();
            EXPECT_NE(result->reason().find(c.reason), std::string::npos) << result->reason();
            // The offset is checked only where the case gives one; the reason must contain
            // c.reason, and "" matches any reason.
            if (c.offset) {
                EXPECT_EQ(result->where().offset, c.offset) << result->message();
            }
        }
        // A case that loads must leave a root element reachable in both documents.
        if (c.kind == Kind::Ok) {
            EXPECT_TRUE(first_element(doc));
            EXPECT_TRUE(first_element(large));
        }
    }
}

TEST(XmlLoad, ProjectFilesMayNotRepeatAnAttribute) {
    pugi::xml_document doc;
    // The repeat comes at the third attribute, yet the offset is 4, the name of the element <b>
    // after "<a><".
    const Result r = load_xml(doc, "<a><b x='1' y='2' x='3'/></a>");
    EXPECT_EQ(r.kind(), Kind::Malformed);
    EXPECT_EQ(r.reason(), "not well-formed XML: the attribute x appears twice in <b>");
    EXPECT_EQ(r.where().offset, 4u);

    // Names that share their length and first and last letters are still told apart; an
    // element with more attributes than are kept at hand is checked all the same.
    std::string many;
    // Forty distinct names, a100 to a139; the last case repeats a120, which sits in the middle of
    // the forty.
    for (int i = 0; i < 40; ++i)
        many += " a" + std::to_string(100 + i) + "='1'";
    const struct {
        std::string element;
        const char* repeated; // nullptr: well-formed
    } cases[] = {
        {"<b axb='1' ayb='2' b='3' bb='4'/>", nullptr},
        {"<b axb='1' ayb='2' axb='3'/>", "axb"},
        {"<b" + many + "/>", nullptr},
        {"<b" + many + " a120='2'/>", "a120"},
    };
    for (const auto& c : cases) {
        const Result checked = load_xml(doc, c.element);
        if (!c.repeated) {
            EXPECT_TRUE(checked.ok()) << c.element << ": " << checked.message();
        } else {
            EXPECT_EQ(checked.reason(), std::string("not well-formed XML: the attribute ") +
                                            c.repeated + " appears twice in <b>");
        }
    }
}

TEST(XmlLoad, DecodesTheDeclaredEncoding) {
    struct Decoding {
        std::string bytes;
        const char* text;
    };
    // Covers windows-1252 and ISO-8859-1 treating 0x80 differently, spaces around '=' and a
    // standalone attribute, UTF-16 in both byte orders with a byte-order mark, UTF-16 found from
    // its first bytes with no mark, and a four-byte mark.
    const std::vector<Decoding> decodings{
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \xE9 \x81</a>", "€ é \u0081"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\x80 \xE9</a>", "\u0080 é"},
        {"<?xml version=\"1.0\" encoding = \"latin1\" standalone=\"yes\"?><a>\xFC</a>", "ü"},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?><a>x</a>", "x"},
        {bytes("\xFF\xFE<\0a\0>\0\xAC\x20=\xD8\x00\xDE<\0/\0a\0>\0", 22), "€😀"},
        {bytes("\xFE\xFF\0<\0a\0>\0\xE9\0<\0/\0a\0>", 18), "é"},
        {bytes("<\0?\0x\0m\0l\0 \0v\0=\0'\0\x31\0'\0?\0>\0<\0a\0>\0\xE9\0<\0/\0a\0>\0", 42), "é"},
        {bytes("\xFF\xFE\0\0<\0\0\0a\0\0\0>\0\0\0\xE9\0\0\0<\0\0\0/\0\0\0a\0\0\0>\0\0\0", 36), "é"},
    };
    // Every decoding goes through all three loaders, each with its own document and, for the two
    // that take a mutable string, its own copy.
    for (const Decoding& d : decodings) {
        pugi::xml_document doc;
        const Result r = load_xml(doc, d.bytes);
        // ASSERT, because child_value of a missing element would tell nothing about decoding.
        ASSERT_TRUE(r.ok()) << r.message() << " " << d.text;
        EXPECT_STREQ(first_element(doc).child_value(), d.text);
        std::string copy = d.bytes;
        pugi::xml_document large;
        ASSERT_TRUE(load_xml_in_place(large, copy).ok());
        EXPECT_STREQ(first_element(large).child_value(), d.text);
        std::string own = d.bytes;
        pugi::xml_document inOwn;
        ASSERT_TRUE(load_xml_in_own_text(inOwn, own).ok());
        EXPECT_STREQ(first_element(inOwn).child_value(), d.text);
    }
}

// A project file is parsed inside the text it was read into: its names and values must stay
// readable when the document is moved, small files included, and a second read replaces
// the first.
TEST(XmlLoad, AProjectDocumentReadFromAFileKeepsItsTextWhenMoved) {
    const TempDir dir;
    ProjectDocument read;
    read_project_document(dir.write("small.xml", "<a b='x'/>"), read);
    ASSERT_TRUE(read.problem.ok()) << read.problem.message();
    // The moved-to document must still read the attribute, so the text it was parsed in goes with
    // it.
    ProjectDocument moved = std::move(read);
    EXPECT_STREQ(moved.root().attribute("b").value(), "x");
    // Reading again into the same document replaces the first file; the Latin-1 byte must come
    // back as é.
    read_project_document(
        dir.write("latin.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><c d='\xE9'>t</c>"),
        moved);
    ASSERT_TRUE(moved.problem.ok()) << moved.problem.message();
    EXPECT_STREQ(moved.root().attribute("d").value(), "é");
    // A repeated attribute makes the third read fail; the problem names the file and the root is
    // empty, so nothing of the earlier read is left.
    read_project_document(dir.write("bad.xml", "<c d='1' d='2'/>"), moved);
    EXPECT_FALSE(moved.problem.ok());
    EXPECT_NE(moved.problem.message().find("bad.xml"), std::string::npos);
    EXPECT_FALSE(moved.root());
}

TEST(XmlLoad, LongPlainTextIsCheckedToTheEnd) {
    // The scan takes plain text in blocks: a fault just behind a block boundary, or in the
    // last few bytes that fill no block, is still found.
    for (std::size_t at : {60, 63, 64, 65, 127, 128, 1000}) {
        // "<a>" is three bytes, so after at-3 letters the control byte lands exactly at offset
        // `at`; for at = 64 that is 3 + 61. The values sit just before, on and after multiples of
        // 64.
        std::string text = "<a>" + std::string(at - 3, 'x') + "\x01" + "</a>";
        pugi::xml_document doc;
        const Result r = load_xml(doc, text);
        EXPECT_EQ(r.where().offset, at) << r.message();
    }
}

TEST(XmlText, BlankTextBesideACommentIsKept) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        load_xml(doc, "<r><a> <!--c--> x</a><b>  <!--c--></b><c>  </c><d><!--c--></d></r>"));
    const pugi::xml_node r = first_element(doc);
    // The blank before the comment and " x" after it are joined: " " + " x" gives "  x".
    EXPECT_EQ(child_text(r, "a"), "  x");
    EXPECT_EQ(child_text(r, "b"), "  ");
    EXPECT_EQ(child_text(r, "c"), "  ");
    // An element holding only a comment gives an empty text, not the comment.
    EXPECT_EQ(child_text(r, "d"), "");
}

// Whatever goes into a written file, a strict reader loads it back: invalid UTF-8 shows as
// U+FFFD, characters XML cannot hold are dropped, everything else survives.
TEST(XmlText, WrittenTextAlwaysLoadsBack) {
    struct Written {
        std::string given;
        std::string read;
    };
    // NUL, 0x01 and 0x1F are dropped while 0x7F stays; in the invalid row 0xFF gives one U+FFFD,
    // 0xC3 cut short by '(' another, and the three bytes of the encoded surrogate three more.
    const std::vector<Written> texts{
        {"plain <&> \"quoted\" 'single' ]]>", "plain <&> \"quoted\" 'single' ]]>"},
        {"tab\tline\nend", "tab\tline\nend"},
        {bytes("a\0b\x01\x1F\x7F", 6), "ab\x7F"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},
        {"\xFF\xC3(\xED\xA0\x80", "\uFFFD\uFFFD(\uFFFD\uFFFD\uFFFD"},
        {"€😀\u0085", "€😀\u0085"},
    };
    for (const Written& t : texts) {
        pugi::xml_document out;
        pugi::xml_node root = out.append_child("r");
        // The same text is written as element text and as an attribute value, so both ways of
        // escaping are checked.
        append_text(root, "t", t.given);
        append_attribute_text(root.append_child("e"), "v", t.given);
        pugi::xml_document in;
        const std::string written = xml_bytes(out);
        // The written bytes must pass the strict loader; on failure they are printed.
        ASSERT_TRUE(load_xml(in, written).ok()) << written;
        EXPECT_EQ(child_text(first_element(in), "t"), t.read);
        EXPECT_EQ(first_element(in).child("e").attribute("v").value(), t.read);
    }
}

} // namespace
} // namespace kestrion
