/*
 * Checks the picture mask, first as a plain text check and then as a validator behind line edits.
 * A check sorts typed text into complete, partial or invalid and returns it with letter case
 * changed and skipped literals put in. The table runs many masks through that one call, and later
 * tests cover trailing literals, unreadable masks and real typing. QLineEdit with the mask as
 * validator adds a literal only when a later character needs it, while MaskEdit adds it as soon as
 * the user reaches it.
 */
#include "platform/ui/Edits.h"
#include "platform/ui/PictureMask.h"

#include <QTest>

#include <gtest/gtest.h>

using Match = ui::PictureMask::Match;

namespace {

// One row of the table: a mask, the text typed and what the check should make of it.
struct MaskCase {
    const char *mask;
    const char *typed;
    Match match;
    // Not looked at when the match is Invalid, so those rows leave it empty.
    const char *result; // the text after case changes and filled-in literals
};

class PictureMaskCheck : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PictureMaskCheck, ReadsTypedText)
{
    const MaskCase &c = GetParam();
    const ui::PictureMask mask(QString::fromUtf8(c.mask));
    // Every mask in the table must be readable. Broken ones are tested separately, because they
    // accept all text.
    EXPECT_TRUE(mask.isValid());
    const ui::PictureMask::Result r = mask.check(QString::fromUtf8(c.typed));
    EXPECT_EQ(r.match, c.match);
    if (c.match != Match::Invalid) {
        EXPECT_EQ(r.text, QString::fromUtf8(c.result));
    }
}

// Some rows need tracing. With "###-####", "1234" uses three digits, the dash is put in and "4"
// follows, giving "123-4". With "*&-#", the open repeat takes "abc" and ends at the dash. With
// "*2{ab}", "abA" is one full round and half of the second, so it is partial. With "{#,&&}-#", a
// digit picks the first choice and a letter the second. A semicolon makes the next character a
// literal, so ";#;*##" begins with "#*".
INSTANTIATE_TEST_SUITE_P(
    Masks, PictureMaskCheck,
    ::testing::Values(
        // Character classes and their case changes.
        MaskCase{"###", "123", Match::Complete, "123"},
        MaskCase{"###", "12", Match::Partial, "12"},
        MaskCase{"###", "12a", Match::Invalid, ""},
        MaskCase{"###", "1234", Match::Invalid, ""},
        MaskCase{"###", "", Match::Partial, ""},
        MaskCase{"??", "aB", Match::Complete, "aB"},
        MaskCase{"??", "a1", Match::Invalid, ""},
        MaskCase{"&&", "ab", Match::Complete, "AB"},
        MaskCase{"~~", "AB", Match::Complete, "ab"},
        MaskCase{"&~", "1b", Match::Invalid, ""},
        MaskCase{"@@@", "a1-", Match::Complete, "a1-"},
        MaskCase{"!!!", "a1-", Match::Complete, "A1-"},
        // Literals: typed in any case, skipped over and filled in.
        MaskCase{"BRG-###", "brg-001", Match::Complete, "BRG-001"},
        MaskCase{"###-####", "1234", Match::Partial, "123-4"},
        MaskCase{"###-####", "1234567", Match::Complete, "123-4567"},
        MaskCase{"###-####", "123x", Match::Invalid, ""},
        MaskCase{"(###)", "12", Match::Partial, "(12"},
        MaskCase{";#;*##", "#*12", Match::Complete, "#*12"},
        MaskCase{";#;*##", "12", Match::Complete, "#*12"},
        // Repetition.
        MaskCase{"*10[!]", "", Match::Complete, ""},
        MaskCase{"*10[!]", "kb-01", Match::Complete, "KB-01"},
        MaskCase{"*10[!]", "abcdefghij", Match::Complete, "ABCDEFGHIJ"},
        MaskCase{"*10[!]", "abcdefghijk", Match::Invalid, ""},
        MaskCase{"*3#", "12", Match::Partial, "12"},
        MaskCase{"*3#", "123", Match::Complete, "123"},
        MaskCase{"*#", "", Match::Complete, ""},
        MaskCase{"*#", "98765432109876543210", Match::Complete, "98765432109876543210"},
        MaskCase{"&*#", "a", Match::Complete, "A"},
        MaskCase{"*&-#", "abc-1", Match::Complete, "ABC-1"},
        MaskCase{"*2{ab}", "abA", Match::Partial, "aba"},
        MaskCase{"*2{ab}", "ABAB", Match::Complete, "abab"},
        // Optional parts.
        MaskCase{"###[-##]", "123", Match::Complete, "123"},
        MaskCase{"###[-##]", "1234", Match::Partial, "123-4"},
        MaskCase{"###[-##]", "123-45", Match::Complete, "123-45"},
        MaskCase{"#[#[#]]", "12", Match::Complete, "12"},
        // Alternatives: the typed letters pick one; what follows is filled in.
        MaskCase{"{Y,N}", "y", Match::Complete, "Y"},
        MaskCase{"{Y,N}", "x", Match::Invalid, ""},
        MaskCase{"{Yes,No}", "n", Match::Partial, "N"},
        MaskCase{"{Yes,No}", "no", Match::Complete, "No"},
        MaskCase{"{GD,GR}##", "gr01", Match::Complete, "GR01"},
        MaskCase{"{GD,GR}##", "g", Match::Partial, "G"},
        MaskCase{"{#,&&}-#", "ab-1", Match::Complete, "AB-1"},
        MaskCase{"{#,&&}-#", "7-1", Match::Complete, "7-1"},
        // A comma outside braces is a literal.
        MaskCase{"#,#", "12", Match::Complete, "1,2"}));

TEST(PictureMask, FillsTrailingLiteralsOnlyWhenAsked)
{
    const ui::PictureMask mask(QStringLiteral("###-{A,B}X"));
    EXPECT_EQ(mask.check(QStringLiteral("123")).text, QStringLiteral("123"));
    // Filling stops after the dash, because A or B is still the user's choice.
    EXPECT_EQ(mask.check(QStringLiteral("123"), true).text, QStringLiteral("123-"));
    // Typing "a" settles the choice, so the X that must follow is added and the text is complete
    // at once.
    EXPECT_EQ(mask.check(QStringLiteral("123-a"), true).text, QStringLiteral("123-AX"));
    EXPECT_EQ(mask.check(QStringLiteral("123-a"), true).match, Match::Complete);
    // Nothing is filled where the text may end or where a choice is open.
    const ui::PictureMask optional(QStringLiteral("##[-#]"));
    // "12" is already a complete text, so adding the dash would force the optional part on the
    // user and make it partial.
    EXPECT_EQ(optional.check(QStringLiteral("12"), true).text, QStringLiteral("12"));
}

TEST(PictureMask, MasksThatCannotBeReadMeanNoMask)
{
    // These have brackets left open or closed without a start, or a repeat or semicolon with
    // nothing after it, among others.
    for (const char *text : {"[##", "##]", "{a,b", "a}", "*", "#;", "*[", "*999#", "{,"}) {
        ui::PictureMask mask(QString::fromUtf8(text));
        EXPECT_FALSE(mask.isValid()) << text;
        EXPECT_FALSE(mask.hasMask()) << text;
        QString anything = QStringLiteral("anything at all");
        int pos = 3;
        // An unreadable mask lets everything through unchanged, so a mistake in a mask does not
        // lock the user out of a field.
        EXPECT_EQ(mask.validate(anything, pos), QValidator::Acceptable) << text;
        EXPECT_EQ(anything, QStringLiteral("anything at all"));
    }
    ui::PictureMask empty;
    // An empty mask is valid, unlike the broken ones, but it restricts nothing either.
    EXPECT_TRUE(empty.isValid());
    EXPECT_FALSE(empty.hasMask());
    EXPECT_TRUE(empty.isComplete(QStringLiteral("x")));
}

TEST(PictureMask, ValidatesALineEditAsTheUserTypes)
{
    QLineEdit edit;
    ui::PictureMask mask(QStringLiteral("&&-###"));
    // The edit does not take ownership of its validator, so the mask is a local that has to live
    // as long as the edit is used.
    edit.setValidator(&mask);
    // Sent one character at a time, so each goes through the validator with the text so far, and a
    // refused one leaves that text as it was.
    QTest::keyClicks(&edit, QStringLiteral("ab1x23"));
    // "1" needs the dash first; "x" fits nowhere and is refused.
    EXPECT_EQ(edit.text(), QStringLiteral("AB-123"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Removing a character gives a partial text, which the validator must allow or the user could
    // never correct anything.
    EXPECT_EQ(edit.text(), QStringLiteral("AB-12"));
    EXPECT_FALSE(edit.hasAcceptableInput());
    // The cursor stays after the typed character when a literal is put in before it.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("cd4"));
    EXPECT_EQ(edit.text(), QStringLiteral("CD-4"));
    // Typing "4" after "CD" adds two characters, so the cursor has to move from 2 to 4. At 3 the
    // next digit would land before the 4.
    EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST(MaskEdit, FillsLiteralsAsTheUserReachesThem)
{
    ui::MaskEdit edit;
    edit.setPictureMask(QStringLiteral("&&-###"));
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // The dash appears without a third key press, but the text still lacks its three digits and is
    // not complete.
    EXPECT_EQ(edit.text(), QStringLiteral("AB-"));
    EXPECT_FALSE(edit.isComplete());
    // Deleting back over the literal works; it comes back when typing goes on.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // A deletion must not trigger the filling, or the dash would return at once and the user could
    // never get back past it.
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));
    QTest::keyClicks(&edit, QStringLiteral("123"));
    EXPECT_EQ(edit.text(), QStringLiteral("AB-123"));
    EXPECT_TRUE(edit.isComplete());

    // The ledger's code mask with upper-case input, then no mask at all.
    edit.clear();
    edit.setPictureMask(QStringLiteral("*10[!]"));
    QTest::keyClicks(&edit, QStringLiteral("kas-kecil-01"));
    // Ten characters fit, "KAS-KECIL-". The remaining "0" and "1" are refused and the text before
    // them is kept.
    EXPECT_EQ(edit.text(), QStringLiteral("KAS-KECIL-"));
    // Removes the ten-character limit. Capitals now come from setUpperCaseInput() alone, which
    // leaves spaces and digits as they are.
    edit.setPictureMask(QString());
    edit.clear();
    edit.setUpperCaseInput(true);
    QTest::keyClicks(&edit, QStringLiteral("baut 10mm"));
    EXPECT_EQ(edit.text(), QStringLiteral("BAUT 10MM"));
    // Without a mask there is nothing left to fill in, so a form that checks isComplete() before
    // saving is not held up.
    EXPECT_TRUE(edit.isComplete());
}

} // namespace
