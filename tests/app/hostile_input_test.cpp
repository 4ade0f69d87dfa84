// Hostile input: megabyte entries pasted into the calculators, NULs, and help files that are
// huge, endless, binary or no files at all. Each must end in a readable box or result, at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "platform/qt/editfield.h"
#include "platform/qt/formwindow.h"
#include "support/help_viewer.h"
#include "support/keys.h"
#include "support/memory.h"
#include "support/modal.h"

namespace {

// Plain ASCII, so its 1,048,576 bytes are as many characters: the tests compare this one size with
// std::string bytes and with QString lengths.
const std::string kMegabyte(1 << 20, 'a');
const std::string kEllipsis = "\xE2\x80\xA6";
const std::string kNulSymbol = "\xE2\x90\x80";

// `times` counts pieces, not bytes: a two-byte letter repeated n times gives 2n bytes. The reserve
// keeps a megabyte result from being reallocated as it grows.
std::string Repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The box's text for an entry that is no number. `quoted` goes in as it stands, so the caller must
// already have cut it to kQuotedChars and put the symbol in place of a NUL.
std::string NotValid(const std::string& quoted) {
    return "'" + quoted + "' is not a valid floating point value.";
}

// Compares texts that may be megabytes long, saying where they part rather than printing them.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    // If one text is the beginning of the other, the walk stops at the shorter one's end. substr()
    // at exactly that position gives an empty string rather than throwing, so the message can
    // still be built.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return testing::AssertionFailure()
           << "the text has " << actual.size() << " bytes, " << expected.size()
           << " expected; they part at byte " << at << ": \"" << actual.substr(at, 20)
           << "\" against \"" << expected.substr(at, 20) << "\"";
}

using qtbackend::BoundedEdit;

// The cast is not checked at run time: it relies on the Qt backend having made a BoundedEdit for
// the field, so the form must have its widgets before this is called.
BoundedEdit* LineEditOf(TEdit& field) {
    return static_cast<BoundedEdit*>(qtbackend::WidgetOf(field));
}

// Puts `text` on the clipboard and pastes it with Ctrl+V into `field`, at its cursor.
void Paste(TEdit& field, const std::string& text) {
    // The length is passed along because a NUL may stand inside the text; without it the
    // conversion would stop there and "12\0 3" would arrive as "12".
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    PressKey(LineEditOf(field), Qt::Key_V, Qt::ControlModifier);
}

// Each test gets new forms with the price calculator ready to use. The decimal separator is not
// part of the forms and outlives them, so it is saved and put back by hand.
class CalculatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Form2->I1->Click();
        Form2->Button11->Click();
        Form2->Button4->Click();  // the demand line: the calculators are usable
        saved_ = DecimalSeparator();
        // The comma is what lets the entry "0," with its megabyte of nines read as a number,
        // whatever separator was set before.
        SetDecimalSeparator(',');
    }
    void TearDown() override {
        SetDecimalSeparator(saved_);
        Application->DestroyForms();
    }

  private:
    char saved_ = '.';
};

// One entry and its outcome. An empty `box` is what selects the branch that expects a result, so a
// row fills in either `box` or `result` and leaves the other empty.
struct HostileEntry {
    const char* what;
    std::string pasted;
    std::string box;     // the error box's text, or empty for a result
    std::string result;  // the price calculator's quantity when there is no box
};

// Runs each entry through the same path as a user's: pasted with Ctrl+V, then calculated with
// Button3. The result is read from Panel2, the error from the box that the click raises.
TEST_F(CalculatorTest, HostileEntriesEndInAReadableBoxOrTheirResult) {
    const std::vector<HostileEntry> cases = {
        {"a megabyte of letters", kMegabyte, NotValid(std::string(kQuotedChars, 'a') + kEllipsis),
         ""},
        {"a megabyte of zeros", std::string(1 << 20, '0'), "", "110"},
        {"a megabyte of digits", std::string(1 << 20, '7'), "Floating point overflow.", ""},
        {"a megabyte of blanks around a number",
         std::string(1 << 19, ' ') + "30" + std::string(1 << 19, ' '), "", "50"},
        {"a megabyte of nines after the separator", "0," + std::string(1 << 20, '9'), "", "108"},
        {"a NUL inside",
         std::string("12\0"
                     "3",
                     4),
         NotValid("12" + kNulSymbol + "3"), ""},
        {"a NUL at the end", std::string("5\0", 2), NotValid("5" + kNulSymbol), ""},
        {"as many characters as are quoted", std::string(kQuotedChars, 'x'),
         NotValid(std::string(kQuotedChars, 'x')), ""},
        {"one more than is quoted", std::string(kQuotedChars + 1, 'x'),
         NotValid(std::string(kQuotedChars, 'x') + kEllipsis), ""},
        // Cut between characters, never inside one.
        {"two-byte letters", Repeated("я", kQuotedChars + 50),
         NotValid(Repeated("я", kQuotedChars) + kEllipsis), ""},
    };
    TForm2& f = *Form2;
    for (const HostileEntry& c : cases) {
        SCOPED_TRACE(c.what);
        // A paste goes in at the cursor, so the last entry must be gone or the two would run
        // together. The caption is emptied too, or an old result could pass for the new one and
        // the check that an error leaves no result would fail.
        f.Edit1->SetText("");
        f.Panel2->SetCaption("");
        Paste(*f.Edit1, c.pasted);
        // Shows that the field itself cuts nothing, so a shortened quotation in the box comes from
        // the message alone.
        ASSERT_TRUE(SameText(f.Edit1->Text(), c.pasted)) << "the field keeps the whole entry";
        // Must be in place before the click, since the box opens and has to be answered while
        // Click() is still running. A new one for each entry starts the count again.
        BoxAnswerer boxes;
        f.Button3->Click();
        if (c.box.empty()) {
            EXPECT_FALSE(boxes.seen());
            EXPECT_EQ(f.Panel2->Caption(), c.result);
        } else {
            // An ASSERT, because box() below is worth reading only if a box did come up.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.box().text, c.box);
            EXPECT_EQ(boxes.box().icon, "stop");
            EXPECT_EQ(f.Panel2->Caption(), "");
        }
    }
}

TEST_F(CalculatorTest, PastingMegabytesAndClearingGivesTheMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    TForm2& f = *Form2;
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    // Once, so that what stays for good (the clipboard, the font caches) is counted before.
    Paste(*f.Edit1, kMegabyte);
    f.Edit1->SetText("");
    const double before = ResidentMb();
    for (int i = 0; i < 6; ++i)
        Paste(*f.Edit1, kMegabyte);
    // The pastes follow one another without clearing, so the field must now hold all six, about
    // 6.3 million characters.
    ASSERT_EQ(f.Edit1->Text().size(), 6 * kMegabyte.size());
    // Cleared as a user would: everything selected, then Delete.
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    PressKey(edit, Qt::Key_Delete);
    ASSERT_EQ(f.Edit1->Text(), "");
    // As UTF-16 six megabytes of characters take 12 MB, so a single copy left behind, in an undo
    // record for instance, would already break the bound of 8.
    EXPECT_LT(ResidentMb() - before, 8.0) << "MB kept after clearing the field";
}

// The text goes "3", "30", then "130". The first Ctrl+Z takes back the pasted "1", the second both
// typed digits at once, since typing without a break counts as one edit.
TEST_F(CalculatorTest, UndoStillTakesBackOrdinaryEdits) {
    TForm2& f = *Form2;
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    Paste(*f.Edit1, kMegabyte);  // a large paste on the way does not spoil the record
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    PressKey(edit, Qt::Key_Backspace);
    ASSERT_EQ(f.Edit1->Text(), "");
    PressKey(edit, Qt::Key_3, Qt::NoModifier, "3");
    PressKey(edit, Qt::Key_0, Qt::NoModifier, "0");
    // Moves the cursor in front of the "30", so that the paste gives "130" and is an edit apart
    // from the typing.
    PressKey(edit, Qt::Key_Home);
    Paste(*f.Edit1, "1");
    ASSERT_EQ(f.Edit1->Text(), "130");
    edit->SelectAllText();  // as the focus coming from the keyboard does; the record stays
    PressKey(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "30");
    PressKey(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "");
}

TEST_F(CalculatorTest, LargeSelectionReplacedByTypingOrCutLeavesTheRest) {
    TForm2& f = *Form2;
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    f.Edit1->SetText("12");
    // SetText is not relied on for the cursor's place: End puts it behind the "12", where the
    // paste has to go.
    PressKey(edit, Qt::Key_End);
    Paste(*f.Edit1, kMegabyte);
    ASSERT_TRUE(SameText(f.Edit1->Text(), "12" + kMegabyte));
    // Positions count in the whole text, not in the part laid out: from 2, just after "12", to the
    // very end.
    edit->SelectFull(2, qsizetype(2 + kMegabyte.size()));
    PressKey(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "12");
    // The cut text must reach the clipboard whole, although the widget has only a part of it laid
    // out.
    EXPECT_EQ(QApplication::clipboard()->text().size(), qsizetype(kMegabyte.size()));
    PressKey(edit, Qt::Key_V, Qt::ControlModifier);
    edit->SelectAllText();
    PressKey(edit, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(f.Edit1->Text(), "5");
    // The cursor is given in the whole text too: after one character has replaced everything it
    // stands at 1, with no offset left over from the long text.
    EXPECT_EQ(edit->FullCursor(), 1);
}

TEST_F(CalculatorTest, AMegabyteTextIsLaidOutOnlyAroundTheCursor) {
    TForm2& f = *Form2;
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    // 104,857 pieces make 1,048,570 digits. The digit at position i is i % 10, so an edit landing
    // one place off changes the text and is seen, which a run of equal letters would hide.
    const std::string digits = Repeated("0123456789", kMegabyte.size() / 10);
    Paste(*f.Edit1, digits);
    ASSERT_TRUE(SameText(f.Edit1->Text(), digits));
    EXPECT_LE(edit->text().size(), BoundedEdit::kWindow) << "characters laid out";
    EXPECT_EQ(edit->FullCursor(), qsizetype(digits.size()));

    // Walking left past the window's edge takes the window along.
    PressKey(edit, Qt::Key_End);
    // Three steps more than the window holds, so that the cursor, starting at the end of the text,
    // must leave the part laid out at first.
    const int steps = int(BoundedEdit::kWindow) + 3;
    for (int i = 0; i < steps; ++i)
        PressKey(edit, Qt::Key_Left);
    EXPECT_EQ(edit->FullCursor(), qsizetype(digits.size()) - steps);
    // The window may be larger here than after the paste: moving it along may leave up to
    // kLargeChange characters more.
    EXPECT_LE(edit->text().size(), BoundedEdit::kWindow + BoundedEdit::kLargeChange);
    PressKey(edit, Qt::Key_X, Qt::NoModifier, "x");
    std::string expected = digits;
    // The cursor is `steps` characters from the end, so the "x" belongs at that place in the whole
    // text. The Backspace that follows must take away this "x" and nothing else.
    expected.insert(digits.size() - std::size_t(steps), "x");
    EXPECT_TRUE(SameText(f.Edit1->Text(), expected));
    PressKey(edit, Qt::Key_Backspace);
    EXPECT_TRUE(SameText(f.Edit1->Text(), digits));

    // Home and End reach the ends of the whole text, not of the window.
    PressKey(edit, Qt::Key_Home);
    PressKey(edit, Qt::Key_Minus, Qt::NoModifier, "-");
    PressKey(edit, Qt::Key_End);
    PressKey(edit, Qt::Key_Backspace);
    // Home put the "-" before the first digit and End let Backspace remove the last one, so the
    // length is the same as before.
    EXPECT_TRUE(SameText(f.Edit1->Text(), "-" + digits.substr(0, digits.size() - 1)));

    // A selection from the middle to the end reaches past the window and goes whole.
    PressKey(edit, Qt::Key_Home);
    // Five steps from the start pass the "-" and the digits 0 to 3, so the selection begins at
    // digit 4.
    for (int i = 0; i < 5; ++i)
        PressKey(edit, Qt::Key_Right);
    PressKey(edit, Qt::Key_End, Qt::ShiftModifier);
    PressKey(edit, Qt::Key_Left, Qt::ShiftModifier);  // one character back into the window
    PressKey(edit, Qt::Key_C, Qt::ControlModifier);
    // Of the digits one was deleted at the end, four lie before the selection and one was given
    // back by Shift+Left: 1,048,570 - 1 - 4 - 1 = 1,048,564 copied, starting from index 4.
    EXPECT_TRUE(SameText(QApplication::clipboard()->text().toStdString(),
                         digits.substr(4, digits.size() - 1 - 4 - 1)));
    PressKey(edit, Qt::Key_Delete);
    // What stays is the part before the selection and the single character after it, the last but
    // one of the original digits: "-01238".
    EXPECT_EQ(f.Edit1->Text(), "-0123" + digits.substr(digits.size() - 2, 1));

    // Everything selected and typed over, as with a short text.
    Paste(*f.Edit1, digits);
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    PressKey(edit, Qt::Key_C, Qt::ControlModifier);
    // The paste went into what was left of the text, so the length is compared with the field's
    // own and not with that of `digits`. Both count the same, as the text is ASCII.
    EXPECT_EQ(QApplication::clipboard()->text().size(), f.Edit1->Text().size());
    PressKey(edit, Qt::Key_4, Qt::NoModifier, "4");
    EXPECT_EQ(f.Edit1->Text(), "4");
    // A short text is laid out whole, so the widget's own text and the control's must agree again.
    EXPECT_EQ(edit->text(), "4");
}

// The command of the context menu `field` has opened whose text (shortcut aside) is `text`.
QAction* ContextCommand(QWidget* field, const QString& text) {
    for (QMenu* menu : field->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == text)
                return a;
    // Also the result when the menu has not opened, so callers assert on it before they trigger
    // the command.
    return nullptr;
}

// Sends both events straight to the widget, at its centre. The release names its button but
// reports none as still held, which is the state after letting go.
void Click(QWidget* w, Qt::MouseButton button) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

TEST_F(CalculatorTest, ASelectionPastTheWindowServesTheContextMenuAndEndsWithAClick) {
    TForm2& f = *Form2;
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    Paste(*f.Edit1, kMegabyte);
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    Click(edit, Qt::RightButton);
    // A right press sent to the widget by hand brings no request for the menu with it, as one from
    // the window system would, so the request is sent separately.
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, QPoint(2, 2),
                                edit->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(edit, &menuAsked);
    // Looked up through QLineEdit's own translations, so that the text matches the menu's in any
    // language.
    QAction* copy = ContextCommand(edit, QLineEdit::tr("&Copy"));
    ASSERT_NE(copy, nullptr);
    // The clipboard still holds the same megabyte from the paste; unless it is emptied, a Copy
    // that did nothing would pass.
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().size(), qsizetype(kMegabyte.size()));
    QAction* remove = ContextCommand(edit, QLineEdit::tr("Delete"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    EXPECT_EQ(f.Edit1->Text(), "");
    QAction* paste = ContextCommand(edit, QLineEdit::tr("&Paste"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_TRUE(SameText(f.Edit1->Text(), kMegabyte));
    EXPECT_LE(edit->text().size(), BoundedEdit::kWindow) << "characters laid out";
    for (QMenu* menu : edit->findChildren<QMenu*>())
        menu->close();

    // A left click ends the selection: typing then inserts at the cursor.
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    Click(edit, Qt::LeftButton);
    const auto [anchor, cursor] = edit->FullSelection();
    EXPECT_EQ(anchor, cursor);
    PressKey(edit, Qt::Key_5, Qt::NoModifier, "5");
    // One character more shows that the "5" was inserted. Had the selection outlived the click,
    // the whole text would now be "5".
    EXPECT_EQ(f.Edit1->Text().size(), kMegabyte.size() + 1);
}

TEST_F(CalculatorTest, AMegabyteInTheFieldCostsLittleMoreThanItsOwnSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    TForm2& f = *Form2;
    Paste(*f.Edit1, "1");  // what a first paste sets up for good
    f.Edit1->SetText("");
    // Taken after a first short paste and a cleared field, so that only the long text and its
    // layout are counted.
    const double before = HeapInUseMb();
    Paste(*f.Edit1, kMegabyte);
    ASSERT_EQ(f.Edit1->Text().size(), kMegabyte.size());
    // The text is held as UTF-16 by the field, the clipboard and the field's accessible name,
    // and as UTF-8 by the control: seven bytes a character, and a layout of the window's few
    // thousand characters beside it (laid out whole, the text would take some forty more).
    const double held = HeapInUseMb() - before;
    // The seven bytes a character come to 7 MB, which leaves about 3 MB for the layout of the
    // window.
    EXPECT_LT(held, 10.0) << held << " MB held for a 1 MB text";
}

TEST_F(CalculatorTest, AssistiveTechnologyReadsAndEditsTheWholeOfALongEntry) {
    TForm2& f = *Form2;
    std::string entry;
    for (int i = 0; entry.size() < 10'000; ++i)
        entry += std::to_string(i % 10);
    Paste(*f.Edit1, entry);
    BoundedEdit* edit = LineEditOf(*f.Edit1);
    // Without this the test would prove nothing: with everything laid out, the widget's own text
    // would already give the right answers.
    ASSERT_LT(edit->text().size(), qsizetype(entry.size())) << "only a part is laid out";
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(edit);
    ASSERT_TRUE(acc && acc->textInterface() && acc->editableTextInterface());
    QAccessibleTextInterface* text = acc->textInterface();
    // The expected pieces are cut from this with mid(), which stops at the end of the text: the
    // range from 9,999 to 20,000 must give the one last character.
    const QString whole = QString::fromStdString(entry);
    EXPECT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(acc->text(QAccessible::Value), whole);
    // Any range, the part laid out or not.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{
             {0, 10'000}, {0, 10}, {9'990, 10'000}, {4'000, 6'500}, {9'999, 20'000}})
        EXPECT_EQ(text->text(from, to), whole.mid(from, to - from)) << from << "-" << to;
    EXPECT_EQ(text->cursorPosition(), whole.size());

    // A selection reaching past the part laid out is read and set whole.
    text->setSelection(0, 100, 9'900);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(100, 9'900));
    EXPECT_EQ(edit->FullSelection(), std::make_pair(qsizetype(100), qsizetype(9'900)));

    // Edits through the interface are the user's: the control's text follows.
    acc->editableTextInterface()->replaceText(0, 9'999, "1");
    // All but the last of the 10,000 characters are replaced, so "1" and the final "9" remain:
    // "19". The insertion at 1 then makes it "129".
    EXPECT_EQ(f.Edit1->Text(), "1" + entry.substr(9'999));
    acc->editableTextInterface()->insertText(1, "2");
    EXPECT_EQ(f.Edit1->Text(), "12" + entry.substr(9'999));
    EXPECT_EQ(text->characterCount(), 3);
}

// Help files of the test's own beside the test program, each removed afterwards.
class HostileHelpFile : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "HelpViewer")
                w->close();
        // A closed viewer may only be marked for deletion. Delivering the pending deletions now
        // keeps it from being found by the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Results are not checked at the end: a path is listed before anything is made there, so
        // one that was never made is simply passed over.
        for (const std::string& path : made_)
            if (std::remove(path.c_str()) != 0)
                ::rmdir(path.c_str());
    }
    // The path of a new file beside the test program named after `what`.
    std::string Path(const std::string& what) {
        // The process number keeps two runs of the program from using each other's files. name_ is
        // overwritten by each call, so name() speaks only of the latest path.
        name_ = "hostile_" + std::to_string(::getpid()) + "_" + what + ".hlp";
        const std::string path = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QString::fromStdString(name_))
                                     .toStdString();
        made_.push_back(path);
        return path;
    }
    std::string Write(const std::string& what, const std::string& contents) {
        const std::string path = Path(what);
        // The stream is a temporary and closes at the end of the statement, so everything is on
        // disk before the file is opened as help. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<std::string> made_;
};

// Empty both when no viewer is open and when it shows nothing, so a test for "" cannot tell the
// two apart.
QString ShownHelpText() {
    QWidget* viewer = ShownHelpViewer();
    return viewer ? HelpViewerText(viewer) : QString();
}

TEST_F(HostileHelpFile, ReadingTakesRegularFilesUpToTheLimitAndNeverBlocks) {
    // ftruncate sets the size without writing data, so that even the 300 MB file is made at once
    // and takes hardly any disk where the file system supports holes.
    auto sparse = [&](const char* what, off_t size) {
        const std::string path = Path(what);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    };
    const std::string atLimit = sparse("at-limit", off_t(kMaxHelpFileSize));
    // A single byte over the limit, next to a file of exactly the limit, pins down the bound as
    // inclusive.
    const std::string past = sparse("past-limit", off_t(kMaxHelpFileSize) + 1);
    const std::string huge = sparse("huge", off_t(300) << 20);
    // Nobody writes to this pipe, so an ordinary open for reading would wait for ever; a wrong way
    // of opening shows up as a test that hangs.
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string dir = Path("directory");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    const std::vector<std::pair<std::string, HelpRead>> cases = {
        {atLimit, HelpRead::Ok},
        {past, HelpRead::TooLarge},
        {huge, HelpRead::TooLarge},
        {fifo, HelpRead::Unreadable},
        {dir, HelpRead::Unreadable},
        {"/dev/zero", HelpRead::Unreadable},
        {"/dev/null", HelpRead::Unreadable},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        // A marker that must survive a refusal: the caller's string may be changed only when the
        // result is Ok.
        String contents = "untouched";
        EXPECT_EQ(ReadHelpFile(path, contents), expected);
        if (expected == HelpRead::Ok)
            EXPECT_EQ(contents.size(), kMaxHelpFileSize);
        else
            EXPECT_EQ(contents, "untouched") << "nothing is read";
    }
}

TEST_F(HostileHelpFile, FilesThatAreNoHelpAreReportedForWhatTheyAre) {
    auto sparse = [&](const char* what, off_t size) {
        const std::string path = Path(what);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };
    // What the box says, the file's name put in.
    const std::string tooLarge = "Файл справки %s слишком велик.";
    const std::string unreadable = "Не удалось прочитать файл справки %s.";
    // The files are made one at a time in the loop, not here, because name() gives only the last
    // one. An ASSERT inside a maker leaves just that lambda, and the loop goes on.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { sparse("huge", off_t(300) << 20); }, tooLarge},
        {[&] { ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0); }, unreadable},
        {[&] { ASSERT_EQ(::mkdir(Path("directory").c_str(), 0755), 0); }, unreadable},
        {[&] { ASSERT_EQ(::symlink("/dev/zero", Path("device").c_str()), 0); }, unreadable},
        {[&] {
             const std::string loop = Path("loop");
             // A link that points to itself can be made, but opening it fails, so this case covers
             // a path that cannot even be opened.
             ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
         },
         unreadable},
    };
    for (const auto& [make, says] : cases) {
        make();
        std::string text = says;
        text.replace(text.find("%s"), 2, name());
        SCOPED_TRACE(text);
        BoxAnswerer boxes;
        HelpCall(nullptr, name(), HELP_CONTEXT, 1);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.box().text, text);
        EXPECT_EQ(boxes.box().icon, "warning");
        // The warning comes in place of the viewer, not along with it.
        EXPECT_EQ(ShownHelpText(), "");
    }
}

struct ShownTopic {
    const char* file;
    std::string body;  // after "@topic 1 T\n"
    QString shown;     // the viewer's text
};

TEST_F(HostileHelpFile, LongLinesBinaryAndBadUtf8AreShownReadably) {
    const std::string line(1'000'000, 'x');
    std::string words;
    // size() counts bytes, 11 for each word with its blank, so the loop ends at 90,910 words or
    // 1,000,010 bytes, which are only 545,460 characters.
    while (words.size() < 1'000'000)
        words += "слово ";
    // The byte values 1 to 255 without the two line ends, 253 in all, so that the text stays on a
    // single line.
    std::string binary;
    for (int i = 1; i < 256; ++i)
        if (i != '\n' && i != '\r')
            binary += char(i);

    // A million letters come out as 1000 full lines only while kMaxHelpLineChars is 1000; if the
    // bound or the length of `line` changes, this count must change with it.
    const std::string brokenLine = Repeated(std::string(kMaxHelpLineChars, 'x') + "\n", 1000);
    // In the second row 0xC3 begins a two-byte character that "(" cannot complete: it becomes one
    // replacement mark and the "(" stays. 0xFF can begin nothing and becomes another. The literal
    // is split before "c" because the hex escape would take it in as a digit.
    const std::vector<ShownTopic> cases = {
        {"long-line", line, QString::fromStdString(brokenLine.substr(0, brokenLine.size() - 1))},
        {"bad-utf8",
         "a\xC3(b\xFF"
         "c",
         QString::fromUtf8("a\uFFFD(b\uFFFDc")},
        {"binary", binary, QString::fromUtf8(binary.data(), qsizetype(binary.size()))},
    };
    for (const ShownTopic& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, "@topic 1 T\n" + c.body + "\n");
        BoxAnswerer boxes;
        HelpCall(nullptr, name(), HELP_CONTEXT, 1);
        EXPECT_FALSE(boxes.seen());
        EXPECT_EQ(ShownHelpText(), c.shown);
    }

    // A long line of words breaks after a blank, every line within the bound.
    Write("words", "@topic 1 T\n" + words + "\n");
    HelpCall(nullptr, name(), HELP_CONTEXT, 1);
    const QStringList lines = ShownHelpText().split(u'\n');
    ASSERT_GT(lines.size(), 1);
    // The last line is left out, since it ends where the text does and not at a break.
    for (const QString& l : lines.mid(0, lines.size() - 1)) {
        ASSERT_LE(l.size(), qsizetype(kMaxHelpLineChars));
        ASSERT_TRUE(l.endsWith(u' '));
    }
    // The blank stays at the end of its line, so joining the lines with nothing between them must
    // give the text back without loss.
    EXPECT_EQ(lines.join(QString()), QString::fromStdString(words));
}

struct LongTopic {
    const char* file;
    std::string body;   // after "@topic 1 T\n"
    std::size_t lines;  // the viewer's lines at least
};

TEST_F(HostileHelpFile, ManyShortBlankOrLongLinesOpenWholeInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    // The 64 bytes leave room for the 11 of the topic line and a final newline, so the largest
    // files stay within the limit and are not refused.
    const std::size_t big = kMaxHelpFileSize - 64;
    // The line counts are lower bounds. 262,144 newlines between two words give 262,145 lines; the
    // "ab" lines number 699,050, and the bound is one less.
    const std::vector<LongTopic> cases = {
        {"blank-lines", "начало" + std::string(256 * 1024, '\n') + "конец\n", 256 * 1024 + 1},
        {"short-lines", Repeated("ab\n", 2 * 1024 * 1024 / 3), 2 * 1024 * 1024 / 3 - 1},
        {"one-line", std::string(big, 'x') + "\n", big / kMaxHelpLineChars},
        {"short-lines-at-limit", Repeated("a\n", big / 2), big / 2 - 1},
    };
    for (const LongTopic& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, "@topic 1 T\n" + c.body);
        const double before = HeapInUseMb();
        HelpCall(nullptr, name(), HELP_CONTEXT, 1);
        QCoreApplication::processEvents();
        QWidget* viewer = ShownHelpViewer();
        ASSERT_TRUE(viewer);
        // The memory is read only after the viewer has handled its events and painted, so that
        // what it lays out for the screen is counted.
        viewer->repaint();
        // Taken before the text is fetched for comparison, as that copy would count as well.
        const double held = HeapInUseMb() - before;
        const QString shown = HelpViewerText(viewer);
        // The whole topic, its lines broken within the bound, as the core reads it.
        const std::optional<HelpTopic> topic = FindHelpTopic("@topic 1 T\n" + c.body, 1);
        ASSERT_TRUE(topic);
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(shown == QString::fromStdString(topic->text));
        EXPECT_GE(std::size_t(shown.count(u'\n')) + 1, c.lines);
        EXPECT_GE(qtbackend::MessageTextViewLineCount(HelpTextView(viewer)), c.lines);
        // The file's text as read, as the topic and as UTF-16 on screen, and a few words for
        // each line: laid out whole, a megabyte of short lines took some 270 MB.
        const double fileMb = double(c.body.size()) / (1024.0 * 1024.0);
        // For the quarter megabyte of blank lines this allows about 13 MB, for the two megabytes
        // of short lines about 48.
        EXPECT_LT(held, 20 * fileMb + 8) << held << " MB held for " << fileMb << " MB of help";
        viewer->close();
        // The viewer must really be gone before the next case takes its starting figure, or its
        // release would be subtracted from that case's memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HostileHelpFile, ALongTopicScrollsByKeysAndReadsWholeToAssistiveTechnology) {
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body += "строка " + std::to_string(i) + "\n";
    Write("keys", "@topic 1 T\n" + body);
    HelpCall(nullptr, name(), HELP_CONTEXT, 1);
    QWidget* viewer = ShownHelpViewer();
    ASSERT_TRUE(viewer);
    auto* view = qobject_cast<QAbstractScrollArea*>(HelpTextView(viewer));
    ASSERT_TRUE(view);
    QScrollBar* bar = view->verticalScrollBar();
    // With nothing to scroll, each key would leave the bar at 0 and several of the rows below
    // would pass for no reason.
    ASSERT_GT(bar->maximum(), 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from, to;  // the scroll bar's value before and after; -1: its maximum
    } keys[] = {
        {Qt::Key_Down, Qt::NoModifier, 0, bar->singleStep()},
        {Qt::Key_Up, Qt::NoModifier, bar->singleStep(), 0},
        {Qt::Key_PageDown, Qt::NoModifier, 0, bar->pageStep()},
        {Qt::Key_PageUp, Qt::NoModifier, bar->pageStep(), 0},
        {Qt::Key_End, Qt::ControlModifier, 0, -1},
        {Qt::Key_Home, Qt::ControlModifier, -1, 0},
        {Qt::Key_End, Qt::NoModifier, 0, -1},
        {Qt::Key_Home, Qt::NoModifier, -1, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.mods).toString().toStdString());
        // Each row sets its own starting place, so none depends on the row before.
        bar->setValue(k.from < 0 ? bar->maximum() : k.from);
        PressKey(view, k.key, k.mods);
        EXPECT_EQ(bar->value(), k.to < 0 ? bar->maximum() : k.to);
    }
    // The wheel scrolls too.
    bar->setValue(0);
    // A turn of -120 is one notch towards the user, which scrolls down. No pixel distance is
    // given, so the view has to work from the angle.
    QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);

    // Select all and copy take the whole topic.
    const QString whole = QString::fromStdString(body.substr(0, body.size() - 1));
    // The selection made here is also the one that the accessible interface must count further
    // down.
    PressKey(view, Qt::Key_A, Qt::ControlModifier);
    PressKey(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);

    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(acc && acc->textInterface());
    EXPECT_EQ(acc->text(QAccessible::Name), "Справка");
    EXPECT_TRUE(acc->state().readOnly);
    QAccessibleTextInterface* text = acc->textInterface();
    EXPECT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(text->text(0, text->characterCount()), whole);
    EXPECT_EQ(text->text(whole.size() - 10, whole.size()), whole.right(10));
    EXPECT_EQ(text->selectionCount(), 1);
    // Where a character stands on screen and back.
    text->setCursorPosition(0);
    // Placing the cursor must end the selection left by Ctrl+A.
    EXPECT_EQ(text->selectionCount(), 0);
    // The character asked about is in the first line, so the view must be at the top for it to
    // have a place on screen.
    bar->setValue(0);
    const QRect second = text->characterRect(1);
    ASSERT_FALSE(second.isEmpty());
    // The second character is used rather than the first: an answer of 0 that merely means the
    // start of the text would not pass.
    EXPECT_EQ(text->offsetAtPoint(second.center()), 1);
}

}  // namespace
