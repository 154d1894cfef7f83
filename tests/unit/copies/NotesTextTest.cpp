// The notes text: every memo line followed by '~'.
#include <gtest/gtest.h>

#include "NotesText.h"

// An empty list gives an empty text, and an empty memo line still adds its own '~', so the three
// lines "a", "", "c" give three separators.
TEST(NotesText, EveryLineEndsWithTilde) {
  EXPECT_EQ(NotesFromLines({}), "");
  EXPECT_EQ(NotesFromLines({"first", "second"}), "first~second~");
  EXPECT_EQ(NotesFromLines({"a", "", "c"}), "a~~c~") << "three lines, three '~'";
}

// Only a part that ends in '~' becomes a line, so a trailing part with no '~' is dropped; "a~~"
// gives "a" and one empty line; a 300-character line comes back whole.
TEST(NotesText, LinesBackFromText) {
  EXPECT_TRUE(NotesToLines("").isEmpty());
  EXPECT_EQ(NotesToLines("first~second~"), (QList<AnsiString>{"first", "second"}));
  EXPECT_EQ(NotesToLines("first~second"), (QList<AnsiString>{"first"})) << "no '~', no line";
  EXPECT_EQ(NotesToLines("a~~"), (QList<AnsiString>{"a", ""}));
  const AnsiString longLine(300, 'x');
  EXPECT_EQ(NotesToLines(longLine + "~"), (QList<AnsiString>{longLine}));
}

TEST(NotesText, RoundTrip) {
  const QList<AnsiString> lines{"Panel in plant room", "", "Key with site manager"};
  EXPECT_EQ(NotesToLines(NotesFromLines(lines)), lines);
}
