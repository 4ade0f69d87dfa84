// The message boxes as the core makes them, and their answers to every kind of press: the same on
// every backend, so this program runs on Qt's and on the recording one.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_boxes.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "support/modal.h"

namespace {

using Buttons = std::vector<std::string>;

// What a button shows and the letter that presses it, the same on every backend.
TEST(AccessMarks, CaptionsShowWithoutTheirMarkAndGiveTheirLetter) {
    // An ampersand marks the character after it, and an empty letter means that no letter presses
    // the button. The letter keeps its case: "Save &as" gives "a". A last ampersand has nothing to
    // mark, so it is shown.
    const struct {
        std::string caption, shown, letter;
    } cases[] = {
        {"&Yes", "Yes", "Y"},
        {"OK", "OK", ""},
        {"Save &as", "Save as", "a"},
        {"&&Yes", "&Yes", ""},            // a doubled ampersand is one shown, no mark
        {"R&&D &Plan", "R&D Plan", "P"},  // the mark after a doubled one
        {"&Да", "Да", "Д"},               // a two-byte letter whole
        {"Trailing&", "Trailing&", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WithoutAccessMark(c.caption), c.shown);
        EXPECT_EQ(AccessLetter(c.caption), c.letter);
    }
}

// The rule goes by character code, where '.' is 46. Blank (32), '!' (33), the quote (39), ')'
// (41), ',' (44) and '-' (45) lie below it and leave the text alone; '/' (47), digits, '?' and
// letters lie above it and get the stop. The Cyrillic cases guard the comparison: in UTF-8 their
// last byte is 128 or more, which a signed char would turn negative and so place below '.'. An
// empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopUnlessTheLastCharacterIsAFullStopOrBelowIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'12,5x' is not a valid floating point value",
         "'12,5x' is not a valid floating point value."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Exclaims!", "Exclaims!"},
        {"Trailing blank ", "Trailing blank "},
        {"(closed)", "(closed)"},
        {"comma,", "comma,"},
        {"dash-", "dash-"},
        {"quote'", "quote'"},
        {"slash/", "slash/."},  // '/' comes after '.'
        {"digit 7", "digit 7."},
        {"question?", "question?."},
        {"Ошибка", "Ошибка."},  // a Cyrillic last character is above '.'
        {"Значение «5»", "Значение «5»."},
        {"line\r", "line\r"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: \"" << c.message << "\"";
}

TEST_F(MessageBoxes, PlainMessageHasTheTitleNoIconAndOneOkThatIsDefaultAndCancel) {
    // The one button is both default and cancel, so all four ways of ending the box must work.
    // Each gets a fresh box.
    for (const char* press : {"OK", "Enter", "Escape", "Close"}) {
        // Set up before the box opens, because ShowMessage does not return until the box has been
        // answered.
        BoxAnswerer answer(press);
        ShowMessage("Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1");
        ASSERT_EQ(answer.count(), 1) << press;
        const SeenBox& box = answer.box();
        EXPECT_EQ(box.caption, "Quorvel");
        EXPECT_EQ(box.text, "Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1");
        EXPECT_EQ(box.icon, "");
        EXPECT_EQ(box.buttons, Buttons{"OK"});
        EXPECT_EQ(box.defaultButton, "OK");
        EXPECT_EQ(box.cancelButton, "OK");
    }
}

TEST_F(MessageBoxes, PlainMessageCaptionFollowsTheApplicationTitle) {
    // Replaces the title set by the fixture, whose TearDown puts the program's own one back.
    Application->SetTitle("Другой заголовок");
    BoxAnswerer answer;
    ShowMessage("x");
    EXPECT_EQ(answer.box().caption, "Другой заголовок");
}

TEST_F(MessageBoxes, ConfirmationShowsQuestionIconYesDefaultNoCancel) {
    BoxAnswerer answer("Yes");
    EXPECT_EQ(
        MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0),
        mrYes);
    ASSERT_EQ(answer.count(), 1);
    const SeenBox& box = answer.box();
    EXPECT_EQ(box.caption, "Confirm");
    EXPECT_EQ(box.text, "Вы действительно хотите закончить работу?");
    EXPECT_EQ(box.icon, "question");
    EXPECT_EQ(box.buttons, (Buttons{"Yes", "No"}));
    EXPECT_EQ(box.defaultButton, "Yes");
    // With no Cancel button among those asked for, No takes the cancel role.
    EXPECT_EQ(box.cancelButton, "No");
}

TEST_F(MessageBoxes, ConfirmationAnswers) {
    const struct {
        // Steps in one string are separated by commas and go to the same box. "Tab,Enter" moves
        // from Yes to No and presses it. In "F1,Yes" and "Key:x,No" the first step must leave the
        // box open for the second. Escape and Close differ here: Escape presses No, while closing
        // the box gives mrCancel although no Cancel button is shown.
        const char* press;
        int answer;
    } cases[] = {
        {"Yes", mrYes},      {"No", mrNo},        {"Enter", mrYes},  {"Escape", mrNo},
        {"Close", mrCancel}, {"Tab,Enter", mrNo}, {"Key:y", mrYes},  {"Key:n", mrNo},
        {"Alt+Y", mrYes},    {"Alt+N", mrNo},     {"F1,Yes", mrYes}, {"Key:x,No", mrNo},
    };
    for (const auto& c : cases) {
        BoxAnswerer answer(c.press);
        EXPECT_EQ(MessageDlg("?", mtConfirmation, mbYes | mbNo, 0), c.answer) << c.press;
        EXPECT_EQ(answer.count(), 1) << c.press;
    }
}

TEST_F(MessageBoxes, ButtonsStandYesNoOkCancelWhateverIsAsked) {
    const struct {
        // A set of flags, so the order they are written in carries nothing; the box has an order
        // of its own. An empty set still gets an OK button, since a box needs a way out.
        TMsgDlgButtons asked;
        Buttons shown;
        const char* defaultButton;
        // Empty when no button has the cancel role. That happens for Yes alone, where Escape still
        // closes the box and the answer is mrCancel.
        const char* cancelButton;
        int escapeAnswer;
    } cases[] = {
        {mbCancel | mbOK | mbNo | mbYes, {"Yes", "No", "OK", "Cancel"}, "Yes", "Cancel", mrCancel},
        {mbCancel | mbOK, {"OK", "Cancel"}, "OK", "Cancel", mrCancel},
        {mbNo | mbYes | mbCancel, {"Yes", "No", "Cancel"}, "Yes", "Cancel", mrCancel},
        {mbOK, {"OK"}, "OK", "OK", mrOK},
        {mbYes, {"Yes"}, "Yes", "", mrCancel},
        {0, {"OK"}, "OK", "OK", mrOK},
    };
    for (const auto& c : cases) {
        // Escape tests the cancel role by its effect, next to the recorded name of the button.
        BoxAnswerer answer("Escape");
        EXPECT_EQ(MessageDlg("text", mtInformation, c.asked, 0), c.escapeAnswer) << c.asked;
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().buttons, c.shown) << c.asked;
        EXPECT_EQ(answer.box().defaultButton, c.defaultButton) << c.asked;
        EXPECT_EQ(answer.box().cancelButton, c.cancelButton) << c.asked;
    }
}

TEST_F(MessageBoxes, EachButtonAnswersItsResult) {
    const struct {
        const char* press;
        int answer;
    } cases[] = {{"Yes", mrYes}, {"No", mrNo}, {"OK", mrOK}, {"Cancel", mrCancel}};
    for (const auto& c : cases) {
        BoxAnswerer answer(c.press);
        // All four buttons are present each time, so the answer shows that the press picked the
        // right one.
        EXPECT_EQ(MessageDlg("text", mtWarning, mbYes | mbNo | mbOK | mbCancel, 0), c.answer);
    }
}

TEST_F(MessageBoxes, CaptionAndIconFollowTheType) {
    const struct {
        TMsgDlgType type;
        const char* caption;
        const char* icon;
    } cases[] = {
        {mtWarning, "Warning", "warning"},
        {mtError, "Error", "stop"},
        {mtInformation, "Information", "information"},
        {mtConfirmation, "Confirm", "question"},
        {mtCustom, "", ""},
    };
    for (const auto& c : cases) {
        // No steps are given, and the answerer still ends the box. The way it is ended does not
        // matter here, as the result is ignored.
        BoxAnswerer answer;
        MessageDlg("text", c.type, mbOK, 0);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().caption, c.caption);
        EXPECT_EQ(answer.box().icon, c.icon);
    }
}

TEST_F(MessageBoxes, ErrorBoxHasTheTitleStopIconAndTheMessageWithItsFullStop) {
    BoxAnswerer answer("Escape");
    // The message ends in a letter, so the full stop is added on the way into the box.
    ShowErrorBox("'abc' is not a valid floating point value");
    ASSERT_EQ(answer.count(), 1);
    const SeenBox& box = answer.box();
    EXPECT_EQ(box.caption, "Quorvel");
    EXPECT_EQ(box.text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(box.icon, "stop");
    EXPECT_EQ(box.buttons, Buttons{"OK"});
    EXPECT_EQ(box.defaultButton, "OK");
    EXPECT_EQ(box.cancelButton, "OK");
}

TEST_F(MessageBoxes, BoxesOpenedOneAfterAnotherAreAllAnswered) {
    // Separate strings are for separate boxes, used in the order the boxes open; commas inside one
    // string would be steps within a single box.
    BoxAnswerer answer{"OK", "Escape", "No"};
    ShowMessage("first");
    ShowErrorBox("second");
    const int third = MessageDlg("third", mtConfirmation, mbYes | mbNo, 0);
    EXPECT_EQ(third, mrNo);
    ASSERT_EQ(answer.count(), 3);
    EXPECT_EQ(answer.all()[0].text, "first");
    // The error box alone has gained a full stop; the other two texts are as passed.
    EXPECT_EQ(answer.all()[1].text, "second.");
    EXPECT_EQ(answer.all()[2].text, "third");
}

// OK has no access mark, so no letter presses it: the box stays open, which fails the test, and
// is then closed as its close box would close it.
TEST_F(MessageBoxes, ABoxTheStepsLeaveOpenFailsTheTest) {
    // Starts at a value no button gives, so the check at the end proves that MessageDlg returned
    // an answer. The non-fatal form of the macro may use local variables like this one; gtest's
    // fatal form may not.
    int answer = mrNone;
    // The answerer lives inside the braces so that its failure is raised, at the latest by its
    // destructor, while the macro is still collecting failures.
    EXPECT_NONFATAL_FAILURE(
        {
            BoxAnswerer steps("Key:O");
            answer = MessageDlg("text", mtWarning, mbOK | mbCancel, 0);
        },
        "stayed open after \"Key:O\"");
    // The answer of a closed box, not mrOK: the letter did not press OK.
    EXPECT_EQ(answer, mrCancel);
}

TEST_F(MessageBoxes, TheRecordedTextKeepsTheProgramsLineBreaks) {
    BoxAnswerer answer;
    ShowMessage("first line\rsecond line");
    // The carriage return comes back as it was passed, neither turned into a line feed nor
    // dropped.
    EXPECT_EQ(answer.box().text, "first line\rsecond line");
}

}  // namespace
