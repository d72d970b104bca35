// Drives the real qrestore.exe as a person would: real mouse and keyboard input on Wine's
// desktop, reading back what the window and its error box show and what the question bank
// files hold afterwards.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/accessible_probe.h"
#include "desktop/running_program.h"
#include "desktop/screen_density.h"
#include "desktop/screenshot.h"
#include "desktop/taskbar.h"
#include "desktop/unix_side.h"
#include "desktop/user_input.h"
#include "desktop/window_probe.h"
#include "gui/window_placement.h"
#include "qrestore_texts.h"
#include "question_bank_files.h"
#include "win32/windows_api.h"

namespace uitest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

// The order matters: pickLevel takes an index into this list, the combo box must show the entries
// in this order, and the stop at a missing file is checked by position. Index 1 is 200, index 3 is
// 500 and index 5 is 2000, so an insertion moves the numbers used in the tests.
const std::array<std::wstring, 15> kLevels{
    L"100",   L"200",   L"300",   L"500",    L"1000",   L"2000",   L"4000",    L"8000",
    L"16000", L"32000", L"64000", L"125000", L"250000", L"500000", L"1000000",
};
// Upper limit for one reaction of the window. Starting the program and finishing a run over full
// files take longer and have limits of their own.
constexpr auto kSoon = 5s;

// The build passes the Unix path.
std::wstring qrestoreExecutable() {
    return windowsPath(QRESTORE_EXE);
}

// Three records kept by a restore (Status 1) around two that it drops (Status 0 and 2).
std::vector<Bytes> sampleRecords(std::uint8_t seed) {
    // The five records take five consecutive seeds, so a restore that kept the wrong record, or
    // changed the order, gives other bytes. The sums are ints cut back to a byte: seed 126 gives
    // 126 to 130, and one near 255 wraps round to 0.
    return {questionRecord(1, seed), questionRecord(0, static_cast<std::uint8_t>(seed + 1)),
            questionRecord(1, static_cast<std::uint8_t>(seed + 2)),
            questionRecord(2, static_cast<std::uint8_t>(seed + 3)),
            questionRecord(1, static_cast<std::uint8_t>(seed + 4))};
}

// Five records of 280 bytes, 1400 bytes in all.
Bytes sampleFile(std::uint8_t seed) {
    return joined(sampleRecords(seed));
}

// What must be on disk after a restore: records 0, 2 and 4 in their old order, 840 of the 1400
// bytes, with the availability flag set.
Bytes sampleFileRestored(std::uint8_t seed) {
    const std::vector<Bytes> records = sampleRecords(seed);
    return joined({restored(records[0]), restored(records[2]), restored(records[4])});
}

// Gives each test its own folder and its own running program, with the handles of the form and its
// five controls. Input goes through the real mouse and keyboard, so the helpers wait for the
// effect of one step before the next one is sent.
class QrestoreWindow : public ::testing::Test {
  protected:
    // A fatal failure here or in start() makes googletest skip the test body, so the tests can use
    // the handles without checking them for null.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need DISPLAY";
        start();
    }

    void start() {
        // program_ is empty until this call fills it. The folder becomes the program's working
        // folder, which is where writeLevel puts the files it is to find.
        form_ =
            startForWindow(program_, qrestoreExecutable(), folder_.path(), L"TForm", kTitle, 20s);
        ASSERT_NE(form_, nullptr) << "the restore window did not appear; " << program_->state();
        btnPrzywroc_ = findChild(form_, L"Button", &kRestoreText);
        button1_ = findChild(form_, L"Button", &kRestoreAllText);
        combStawek_ = findChild(form_, L"ComboBox");
        label1_ = findChild(form_, L"Static", &kLabel1Text);
        // Label2 is found by elimination, as the Static that is not Label1, so label1_ has to be
        // set first. With a third Static on the form, the last one listed would win.
        for (HWND child : childWindows(form_)) {
            if (className(child) == L"Static" && child != label1_) label2_ = child;
        }
        ASSERT_NE(btnPrzywroc_, nullptr);
        ASSERT_NE(button1_, nullptr);
        ASSERT_NE(combStawek_, nullptr);
        ASSERT_NE(label1_, nullptr);
        ASSERT_NE(label2_, nullptr);
        // The keyboard tests send Tab, Enter or space as their first input, which reaches the
        // right control only once the focus is there.
        ASSERT_TRUE(waitUntil([&] { return hasFocus(btnPrzywroc_); }, kSoon));
    }

    void writeLevel(const std::wstring& level, const Bytes& bytes) {
        writeBytes(folder_.file(levelFileName(level)), bytes);
    }
    Bytes levelBytes(const std::wstring& level) const {
        return readBytes(folder_.file(levelFileName(level)));
    }
    bool levelExists(const std::wstring& level) const {
        return fileExists(folder_.file(levelFileName(level)));
    }

    // Not the exact opposite of okHidden: a visible label with some other text is neither shown
    // nor hidden, and fails both checks.
    bool okShown() const { return IsWindowVisible(label2_) && windowText(label2_) == L"OK!"; }
    bool okHidden() const { return !IsWindowVisible(label2_); }

    // Looks once and gives null if there is no box, which suits checks that none is open;
    // waitForErrorBox is for a box still to come. The box has the same title as the form, so the
    // dialog class "#32770" tells them apart.
    HWND errorBox() const { return program_->findWindow(L"#32770", kTitle); }
    HWND waitForErrorBox() const { return program_->waitForWindow(L"#32770", kTitle, kSoon); }

    // The rectangle is read at the moment of the click, so a control that has moved or changed its
    // size is still hit in the middle.
    void click(HWND control) { leftClick(centreOf(windowRect(control))); }

    // Opens the list with the mouse and clicks the entry.
    void pickLevel(std::size_t index) {
        const RECT combo = windowRect(combStawek_);
        // Eight pixels in from the right edge lies on the drop-down arrow; a click in the middle
        // of the combo box would land in its text instead.
        leftClick({combo.right - 8, (combo.top + combo.bottom) / 2});
        HWND list = nullptr;
        // The condition also stores the handle, so list is the window that ended the wait.
        ASSERT_TRUE(waitUntil([&] { return (list = openList()) != nullptr; }, kSoon));
        const RECT rows = clientRectOnScreen(list);
        const int row = comboItemHeight(combStawek_);
        // Aims at the middle of the row: with rows 16 pixels high, index 3 is clicked 3 * 16 + 8 =
        // 56 pixels below the list's top. This holds only for a list that shows its rows from the
        // first one, without scrolling.
        leftClick({rows.left + 20, rows.top + static_cast<int>(index) * row + row / 2});
        // The list must be gone before the caller clicks again, or that click could land on the
        // list instead of the button beneath it.
        ASSERT_TRUE(waitUntil([&] { return !comboIsDropped(combStawek_); }, kSoon));
        ASSERT_TRUE(waitUntil([&] { return windowText(combStawek_) == kLevels[index]; }, kSoon));
    }

    // The combo box's open list: a top-level window of its own while it is open.
    HWND openList() const {
        // The list counts as open only while the combo box says it is dropped, so a waiting caller
        // gets null until then.
        return comboIsDropped(combStawek_) ? program_->findWindow(L"ComboLBox", L"") : nullptr;
    }

    // Replaces the combo box's text by typing, as a person would without Ctrl+A.
    void typeLevel(std::string_view text) {
        click(combStawek_);
        ASSERT_TRUE(waitUntil([&] { return hasFocus(combStawek_); }, kSoon));
        // End, then shift+Home, selects the whole text wherever the click left the caret, and
        // Delete removes it.
        pressKey("End");
        pressKey("shift+Home");
        pressKey("Delete");
        typeText(text);
        // Widens char by char, which is right for ASCII only; a letter such as "ó" would become
        // two wrong characters and the wait below would time out.
        const std::wstring typed(text.begin(), text.end());
        // Without this wait a click on a button could come before the last characters, and the
        // restore would run for a shorter level name.
        ASSERT_TRUE(waitUntil([&] { return windowText(combStawek_) == typed; }, kSoon));
    }

    // Relies on the combo box still holding its starting text, "100"; after a pick or typing, the
    // click would restore another level. Level 100 ends up restored from seed 10.
    void restoreLevel100AndSeeOk() {
        writeLevel(L"100", sampleFile(10));
        click(btnPrzywroc_);
        ASSERT_TRUE(waitUntil([&] { return okShown(); }, kSoon));
    }

    // Members are destroyed in reverse order, so program_ goes before folder_. The folder is
    // deleted with its contents, and must not be pulled away from a program still working in it.
    TemporaryFolder folder_;
    std::optional<RunningProgram> program_;
    HWND form_ = nullptr;
    HWND btnPrzywroc_ = nullptr;
    HWND button1_ = nullptr;
    HWND combStawek_ = nullptr;
    HWND label1_ = nullptr;
    HWND label2_ = nullptr;
};

TEST_F(QrestoreWindow, StartsCentredWithLevel100AndTheFocusOnPrzywroc) {
    EXPECT_EQ(GetWindowTextLengthW(form_), static_cast<int>(kTitle.size()));

    const RECT frame = windowRect(form_);
    // The outer frame is centred on the whole virtual screen, not the client area. The expected
    // point comes from centredPosition itself, so this checks that the window is put there, not
    // the formula.
    const gui::Point expected = gui::centredPosition(
        {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)},
        {frame.right - frame.left, frame.bottom - frame.top});
    EXPECT_EQ(frame.left, expected.x);
    EXPECT_EQ(frame.top, expected.y);

    RECT client{};
    GetClientRect(form_, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height of the design
    // at 96 dpi.
    EXPECT_EQ(client.right, 372);
    EXPECT_EQ(client.bottom, 112);

    EXPECT_EQ(windowText(combStawek_), L"100");
    EXPECT_EQ(comboItems(combStawek_), std::vector<std::wstring>(kLevels.begin(), kLevels.end()));
    EXPECT_TRUE(IsWindowVisible(label1_));
    EXPECT_FALSE(IsWindowVisible(label2_));
    EXPECT_TRUE(hasFocus(btnPrzywroc_));
}

TEST_F(QrestoreWindow, HasOneTaskbarButtonWithTheTitleAndIconThatBringsTheWindowBack) {
    std::vector<HWND> buttons;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Refreshed on each poll and kept outside the lambda, so that the failure message and
            // the steps below use the last list read.
            buttons = taskbarWindows(program_->processId());
            return buttons.size() == 1;
        },
        kSoon))
        << buttons.size() << " taskbar buttons";
    EXPECT_EQ(windowText(buttons[0]), kTitle);
    // Wine gives no other program's icons; the layer's own tests check the icon.

    RECT over = windowRect(form_);
    // Grown by 20 pixels on each side, the cover hides the form completely, frame included.
    InflateRect(&over, 20, 20);
    const CoveringWindow cover(over);
    ASSERT_TRUE(waitUntil(
        [&] {
            // The cover belongs to the test's own process, so its messages have to be handled here
            // while waiting; otherwise it could not answer its activation.
            cover.pumpMessages();
            return GetForegroundWindow() == cover.handle();
        },
        kSoon));
    clickTaskbarButton(buttons[0]);
    EXPECT_TRUE(waitUntil(
        [&] {
            // Being in the foreground and being higher in the window order are separate facts, so
            // both are asked. The cover still needs its messages handled while it loses the
            // activation.
            cover.pumpMessages();
            return GetForegroundWindow() == form_ && isAbove(form_, cover.handle());
        },
        kSoon));
    EXPECT_TRUE(isAbove(form_, cover.handle()));
    // The focus is where it was.
    EXPECT_TRUE(waitUntil([&] { return hasFocus(btnPrzywroc_); }, kSoon));
}

// Level 750 has no file, which is the simplest way to get an error box.
TEST_F(QrestoreWindow, TheErrorBoxIsOwnedByTheApplicationsWindowAndAddsNoTaskbarButton) {
    typeLevel("750");
    click(btnPrzywroc_);
    const HWND box = waitForErrorBox();
    ASSERT_NE(box, nullptr);
    const std::vector<HWND> buttons = taskbarWindows(program_->processId());
    // Still one button while the box is open. The window behind it owns both the box and the form,
    // so the two are siblings and the form is not the owner of the box.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(GetWindow(box, GW_OWNER), buttons[0]);
    EXPECT_EQ(GetWindow(form_, GW_OWNER), buttons[0]);
    // Ends the box as its OK button would, without depending on the mouse.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitUntil([&] { return errorBox() == nullptr; }, kSoon));
}

TEST_F(QrestoreWindow, ControlsSitWhereTheLayoutPutsThem) {
    // Positions are in pixels at 96 dpi, relative to the client area. A size of -1 is skipped
    // below, because it follows from the font or the text.
    struct Expected {
        HWND control;
        int left, top, width, height;  // -1: sized by the control itself
    };
    const Expected table[] = {
        {btnPrzywroc_, 192, 48, 105, 25}, {button1_, 192, 80, 105, 25},
        {combStawek_, 32, 48, 145, -1},   {label1_, 32, 16, -1, -1},
        {label2_, 304, 64, -1, -1},
    };
    // Window rectangles come in screen coordinates; subtracting this origin turns them into the
    // layout's coordinates.
    const RECT client = clientRectOnScreen(form_);
    for (const Expected& row : table) {
        const RECT rect = windowRect(row.control);
        SCOPED_TRACE(className(row.control) + L" " + windowText(row.control));
        EXPECT_EQ(rect.left - client.left, row.left);
        EXPECT_EQ(rect.top - client.top, row.top);
        if (row.width >= 0) {
            EXPECT_EQ(rect.right - rect.left, row.width);
        }
        if (row.height >= 0) {
            EXPECT_EQ(rect.bottom - rect.top, row.height);
        }
    }
    // Label1 is two lines high.
    const RECT label1 = windowRect(label1_);
    // A loose lower limit, 24 pixels, which a single line at this font size should not reach; the
    // exact height depends on the font.
    EXPECT_GE(label1.bottom - label1.top, 2 * 12);
}

TEST_F(QrestoreWindow, TheOpenListShowsAllFifteenLevels) {
    const RECT combo = windowRect(combStawek_);
    leftClick({combo.right - 8, (combo.top + combo.bottom) / 2});
    HWND list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = openList()) != nullptr; }, kSoon));
    const RECT rows = clientRectOnScreen(list);
    // With rows 16 pixels high the list needs at least 240 pixels inside its border. pickLevel
    // depends on this, as it computes a row's place without scrolling.
    EXPECT_GE(rows.bottom - rows.top, 15 * comboItemHeight(combStawek_));
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0) << "no scroll bar";
    // Escape closes the list without a choice, so the text must still be the starting one.
    pressKey("Escape");
    EXPECT_TRUE(waitUntil([&] { return !comboIsDropped(combStawek_); }, kSoon));
    EXPECT_EQ(windowText(combStawek_), L"100");
}

TEST_F(QrestoreWindow, Picking500AndClickingPrzywrocRestoresItsFileAndShowsOk) {
    writeLevel(L"500", sampleFile(50));
    // 100 is the starting text, so a program that missed the pick would restore this file, and the
    // check on its bytes would show it.
    writeLevel(L"100", sampleFile(10));

    pickLevel(3);
    EXPECT_TRUE(okHidden());
    click(btnPrzywroc_);

    ASSERT_TRUE(waitUntil([&] { return okShown(); }, kSoon));
    EXPECT_EQ(levelBytes(L"500"), sampleFileRestored(50));
    EXPECT_EQ(levelBytes(L"100"), sampleFile(10)) << "another level was touched";
    EXPECT_EQ(errorBox(), nullptr);
}

// Three ways a user can change the text, which reach the program by different routes: editing,
// choosing from the open list, and stepping through a closed one.
enum class TextChange { TypeAKey, PickAnEntry, ArrowDown };

class QrestoreTextChange : public QrestoreWindow,
                           public ::testing::WithParamInterface<TextChange> {};

TEST_P(QrestoreTextChange, HidesOk) {
    // "OK!" has to be visible first, or the check that it gets hidden would pass without a change
    // having done anything.
    restoreLevel100AndSeeOk();
    switch (GetParam()) {
        case TextChange::TypeAKey:
            click(combStawek_);
            ASSERT_TRUE(waitUntil([&] { return hasFocus(combStawek_); }, kSoon));
            // The click leaves the caret wherever the mouse hit the text. From the end, "0" turns
            // "100" into "1000".
            pressKey("End");
            typeText("0");
            EXPECT_TRUE(waitUntil([&] { return windowText(combStawek_) == L"1000"; }, kSoon));
            break;
        case TextChange::PickAnEntry:
            // Index 2 is 300, which differs from the current 100, so the text does change.
            pickLevel(2);
            break;
        case TextChange::ArrowDown:
            click(combStawek_);
            ASSERT_TRUE(waitUntil([&] { return hasFocus(combStawek_); }, kSoon));
            // With the list closed, Down moves from 100 to the next entry, 200.
            pressKey("Down");
            EXPECT_TRUE(waitUntil([&] { return windowText(combStawek_) == L"200"; }, kSoon));
            break;
    }
    EXPECT_TRUE(waitUntil([&] { return okHidden(); }, kSoon));
}

INSTANTIATE_TEST_SUITE_P(Changes, QrestoreTextChange,
                         ::testing::Values(TextChange::TypeAKey, TextChange::PickAnEntry,
                                           TextChange::ArrowDown),
                         [](const auto& param) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names and wants them unique. The default label gives the lambda a
                             // return value on each path.
                             switch (param.param) {
                                 case TextChange::TypeAKey:
                                     return std::string("TypeAKey");
                                 case TextChange::PickAnEntry:
                                     return std::string("PickAnEntry");
                                 case TextChange::ArrowDown:
                                 default:
                                     return std::string("ArrowDown");
                             }
                         });

TEST_F(QrestoreWindow, AMissingLevelFileShowsTheErrorBoxAndTheWindowStaysUsable) {
    typeLevel("750");
    click(btnPrzywroc_);

    HWND box = waitForErrorBox();
    ASSERT_NE(box, nullptr) << "no error box";
    // 0xFFFF is the control id of the message text in a system message box.
    EXPECT_EQ(windowText(GetDlgItem(box, 0xFFFF)), L"File not found.");
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "one OK button only";
    EXPECT_FALSE(IsWindowEnabled(form_)) << "the window is disabled while the box is open";
    // A failed restore must not leave an empty file behind for a level that had none.
    EXPECT_FALSE(levelExists(L"750"));
    EXPECT_TRUE(okHidden());

    click(GetDlgItem(box, IDOK));
    ASSERT_TRUE(waitUntil([&] { return errorBox() == nullptr; }, kSoon));
    // The form has to be enabled again before it can take the focus, and the focus must return to
    // the button that was clicked.
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(form_) && hasFocus(btnPrzywroc_); }, kSoon));
    EXPECT_EQ(windowText(combStawek_), L"750");

    // Still usable: the same click now restores the level.
    writeLevel(L"750", sampleFile(75));
    click(btnPrzywroc_);
    ASSERT_TRUE(waitUntil([&] { return okShown(); }, kSoon));
    EXPECT_EQ(levelBytes(L"750"), sampleFileRestored(75));
}

TEST_F(QrestoreWindow, AFailureAfterASuccessLeavesOkShown) {
    restoreLevel100AndSeeOk();
    // Deletes the file that was just restored, so the same click now fails. The text is left alone
    // on purpose: changing it would hide "OK!" and spoil the check at the end.
    DeleteFileW(folder_.file(levelFileName(L"100")).c_str());
    click(btnPrzywroc_);
    HWND box = waitForErrorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(GetDlgItem(box, 0xFFFF)), L"File not found.");
    EXPECT_TRUE(okShown());
}

// Every failed restore shows its own box, however many came before it in the window's life
// and whichever way the box before was closed.
enum class BoxClosing { ByMouse, ByEnter };

// Googletest finds this by argument-dependent lookup, so it must stay in the enum's namespace.
// Failure messages then show words instead of raw bytes.
void PrintTo(BoxClosing closing, std::ostream* out) {
    *out << (closing == BoxClosing::ByMouse ? "by mouse" : "by Enter");
}

// Runs the same series of failures once with the mouse and once with Enter, since closing a box by
// another route could leave focus or activation different for the next one.
class QrestoreFailuresInARow : public QrestoreWindow,
                               public ::testing::WithParamInterface<BoxClosing> {
  protected:
    // The box that the last click opened: its text, then closed as the user would.
    std::wstring closeTheBox() {
        HWND box = waitForErrorBox();
        // Returned instead of the message, so the caller's comparison fails and shows that no box
        // came, and the following steps still run.
        if (box == nullptr) return L"(no box)";
        // The text is read first, because the box and its controls are gone once it is closed.
        const std::wstring text = windowText(GetDlgItem(box, 0xFFFF));
        if (GetParam() == BoxClosing::ByMouse) {
            click(GetDlgItem(box, IDOK));
        } else {
            // No click comes first, so Enter works only if the box took the keyboard focus when it
            // opened.
            pressKey("Return");
        }
        // Waits for the form to be enabled as well: a disabled window takes no mouse input, so the
        // next click would be lost.
        EXPECT_TRUE(
            waitUntil([&] { return errorBox() == nullptr && IsWindowEnabled(form_); }, kSoon))
            << "the box did not close";
        return text;
    }
};

TEST_P(QrestoreFailuresInARow, EachShowsItsBoxWithItsOwnText) {
    // Level 500 ends in a partial record; 750 has no file; level 200 is missing from the
    // fifteen, so that "Przywróć wszystkie" restores 100 and stops there.
    Bytes partial = sampleFile(50);
    // Cuts 140 bytes off the 1400, leaving four whole records and half of the fifth. Reading fails
    // after good records have gone by, and the file must still come out unchanged.
    partial.resize(partial.size() - kRecordSize / 2);
    writeLevel(L"500", partial);
    writeLevel(L"100", sampleFile(10));

    pickLevel(3);
    click(btnPrzywroc_);
    EXPECT_EQ(closeTheBox(), L"Read beyond end of file.");

    typeLevel("750");
    click(btnPrzywroc_);
    EXPECT_EQ(closeTheBox(), L"File not found.");

    // The typed text goes into the file name, and the slash makes the open fail in another way
    // than a missing file, with a message of its own.
    typeLevel("bank/100");
    click(btnPrzywroc_);
    EXPECT_EQ(closeTheBox(), L"I/O error 123.");

    // The combo box still holds "bank/100", but this button goes by the list of levels, so the
    // error is again about a missing file.
    click(button1_);
    EXPECT_EQ(closeTheBox(), L"File not found.");
    EXPECT_TRUE(okShown()) << "level 100 was restored before the missing level";

    // Nothing of the failures' levels was touched, and the window still works.
    EXPECT_EQ(levelBytes(L"500"), partial);
    EXPECT_FALSE(levelExists(L"750"));
    // Restored by the run over the levels just now, not by an earlier step, and left as it was by
    // the failures.
    EXPECT_EQ(levelBytes(L"100"), sampleFileRestored(10));
    // One more failure after the run over the levels shows that the single restore still reports
    // its errors. It is the fifth box of this program's life.
    typeLevel("750");
    click(btnPrzywroc_);
    EXPECT_EQ(closeTheBox(), L"File not found.");
}

INSTANTIATE_TEST_SUITE_P(Closing, QrestoreFailuresInARow,
                         ::testing::Values(BoxClosing::ByMouse, BoxClosing::ByEnter),
                         [](const auto& param) {
                             return std::string(param.param == BoxClosing::ByMouse ? "ByMouse"
                                                                                   : "ByEnter");
                         });

// Checks three zones around the gap at 2000: restored before it, absent at it, untouched after it.
TEST_F(QrestoreWindow, RestoreAllStopsAtTheFirstMissingLevel) {
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        // The seeds go up in nines, 0 to 126, and a file uses five in a row, so no two files share
        // a seed and bytes written to the wrong level show.
        if (kLevels[i] != L"2000")
            writeLevel(kLevels[i], sampleFile(static_cast<std::uint8_t>(i * 9)));
    }
    click(button1_);

    HWND box = waitForErrorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(GetDlgItem(box, 0xFFFF)), L"File not found.");
    EXPECT_TRUE(okShown()) << "the levels before the failure were announced";
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        SCOPED_TRACE(kLevels[i]);
        const auto seed = static_cast<std::uint8_t>(i * 9);
        // Indexes 0 to 4 are 100 to 1000 and come before the gap; index 5 is 2000, which must not
        // be created; from 4000 on the files keep their five records.
        if (i < 5) {
            EXPECT_EQ(levelBytes(kLevels[i]), sampleFileRestored(seed));
        } else if (i == 5) {
            EXPECT_FALSE(levelExists(kLevels[i]));
        } else {
            EXPECT_EQ(levelBytes(kLevels[i]), sampleFile(seed));
        }
    }
}

TEST_F(QrestoreWindow, RestoreAllIgnoresTheTypedTextAndRestoresEveryLevel) {
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        writeLevel(kLevels[i], sampleFile(static_cast<std::uint8_t>(i * 9)));
    }
    // No file fits "abc", so if the text were used the run would end in an error box. The text
    // must also survive the run.
    typeLevel("abc");
    click(button1_);

    ASSERT_TRUE(waitUntil([&] { return okShown(); }, kSoon));
    EXPECT_EQ(errorBox(), nullptr);
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        SCOPED_TRACE(kLevels[i]);
        EXPECT_EQ(levelBytes(kLevels[i]), sampleFileRestored(static_cast<std::uint8_t>(i * 9)));
    }
    EXPECT_EQ(windowText(combStawek_), L"abc");
}

// The window is not repainted while the handler runs: "OK!", set after each level, shows
// once, when the last level is done. The screen is read many times a second while a run goes
// on; a run is repeated until it was read at least once between level 100 and the end.
TEST_F(QrestoreWindow, RestoreAllShowsOkOnlyWhenTheLastLevelIsDone) {
    // Full levels make the run long enough to look at the window while it goes on; one
    // dropped record shows in each file's size when its level is done.
    std::vector<Bytes> records(3500, questionRecord(1, 7));
    // With one record of 3500 dropped, a finished file shrinks from 980,000 to 979,720 bytes, and
    // that difference is what lastLevelDone looks for.
    records[5] = questionRecord(0, 8);
    const Bytes full = joined(records);
    const auto lastLevelDone = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // Asks for the size without opening the file, so that looking does not get in the way of
        // the program's writing. A file that is absent for a moment counts as not done.
        if (!GetFileAttributesExW(folder_.file(levelFileName(kLevels.back())).c_str(),
                                  GetFileExInfoStandard, &data)) {
            return false;
        }
        // The low half of the size is enough, as these files are under a megabyte.
        return data.nFileSizeLow == full.size() - kRecordSize;
    };
    const RECT client = clientRectOnScreen(form_);
    const RECT label2 = windowRect(label2_);
    // Runs on to the client area's right edge, so that red text wider than the label's present
    // rectangle is counted too.
    const RECT okArea{label2.left - 2, label2.top - 2, client.right, label2.bottom + 2};
    const Rgb red{255, 0, 0};

    int looks = 0;
    // Ends after the first run with at least one valid look; twenty runs without one fail the test
    // below instead of passing unnoticed.
    for (int run = 0; run < 20 && looks == 0; ++run) {
        if (run > 0) {
            // An ASSERT inside a helper returns from the helper only; this wrapper makes the test
            // itself stop.
            ASSERT_NO_FATAL_FAILURE(pickLevel(1));  // hides OK! again
            ASSERT_TRUE(waitUntil([&] { return okHidden(); }, kSoon));
        }
        // Level 100 is small, so it is done almost at once and "OK!" is set early, while the
        // fourteen full levels after it keep the handler busy. The files are rewritten for each
        // run, because an already shrunken last file would look finished from the start.
        writeLevel(kLevels[0], sampleFile(1));
        for (std::size_t i = 1; i < kLevels.size(); ++i) writeLevel(kLevels[i], full);
        // Keeps the pointer off the label and gives the window time to finish painting, so that
        // red left from an earlier run is not counted.
        moveMouse({5, 5});
        Sleep(300);
        // Clicked from another thread, so that the looking starts at once: a click returns
        // only after a pause for Wine's desktop, and on a fast disk the whole run can end
        // within it.
        std::future<void> clicked = std::async(std::launch::async, [&] { click(button1_); });
        // Ends the loop if the last level is never finished; the wait for "OK!" after it then
        // decides.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!lastLevelDone() && std::chrono::steady_clock::now() < deadline) {
            // The order of the readings matters: the label first, then the pixels, then the file
            // once more. If the label was set before and the last level is still open afterwards,
            // the pixels were read in between.
            const bool okSet = IsWindowVisible(label2_) != FALSE;
            const int redPixels = countOnScreen(red, okArea);
            // Only what shows after level 100 and before the end counts.
            if (!okSet || lastLevelDone()) continue;
            ++looks;
            EXPECT_EQ(redPixels, 0) << "OK! painted before the last level was done";
        }
        // Waits for the clicking thread, so that the next run does not move the mouse while this
        // click is still under way.
        clicked.get();
        ASSERT_TRUE(waitUntil([&] { return okShown(); }, 20s));
        EXPECT_EQ(errorBox(), nullptr);
    }
    EXPECT_GT(looks, 0) << "each run ended before the window could be looked at";
    // Read again, since the label's rectangle may have changed when it got its text.
    const RECT shown = windowRect(label2_);
    const RECT shownArea{shown.left - 2, shown.top - 2, client.right, shown.bottom + 2};
    Screenshot after = Screenshot::take(folder_.file(L"after.png"));
    // The label counts as visible before its paint reaches the screen, so up to ten more pictures
    // are taken, 100 ms apart.
    for (int attempt = 0; attempt < 10 && after.count(red, shownArea) <= 40; ++attempt) {
        Sleep(100);
        after = Screenshot::take(folder_.file(L"after.png"));
    }
    EXPECT_GT(after.count(red, shownArea), 40) << "OK! is not shown at the end";
}

// Waiting after each Tab shows which step went wrong; the third one closes the circle at the first
// button.
TEST_F(QrestoreWindow, TabRunsPrzywrocThenTheComboBoxThenPrzywrocWszystkie) {
    pressKey("Tab");
    EXPECT_TRUE(waitUntil([&] { return hasFocus(combStawek_); }, kSoon));
    pressKey("Tab");
    EXPECT_TRUE(waitUntil([&] { return hasFocus(button1_); }, kSoon));
    pressKey("Tab");
    EXPECT_TRUE(waitUntil([&] { return hasFocus(btnPrzywroc_); }, kSoon));
}

TEST_F(QrestoreWindow, AssistiveTechnologyNamesTheComboBoxByLabel1sText) {
    // Reads what a screen reader would be given. A combo box has no caption of its own, so its
    // name has to come from the label beside it.
    const std::optional<AccessibleView> combo = accessibleView(combStawek_);
    ASSERT_TRUE(combo.has_value()) << "no accessible object";
    // One line: the label's line break reads as a space.
    EXPECT_EQ(combo->name,
              L"Aby przywrócić wykorzystane pytania wybierz kwote dla której "
              L"chcesz to zrobić i naciśnij \"Przywróć\"");
    // The rest is still the system's own: the buttons keep their captions.
    const std::optional<AccessibleView> button = accessibleView(btnPrzywroc_);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->name, kRestoreText);
}

// The key as xdotool names it.
class QrestoreButtonKey : public QrestoreWindow,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(QrestoreButtonKey, ClicksTheFocusedButton) {
    writeLevel(L"100", sampleFile(10));
    // Sent straight to the button that has the focus at the start, without a click. The starting
    // text, "100", decides which file is restored.
    pressKey(GetParam());
    ASSERT_TRUE(waitUntil([&] { return okShown(); }, kSoon));
    EXPECT_EQ(levelBytes(L"100"), sampleFileRestored(10));
}

INSTANTIATE_TEST_SUITE_P(Keys, QrestoreButtonKey, ::testing::Values("Return", "space"),
                         [](const auto& param) {
                             // The parameter is a C string, so it is turned into a std::string
                             // first; comparing the pointers would not compare the text.
                             return std::string(param.param) == "Return" ? std::string("Enter")
                                                                         : std::string("Space");
                         });

TEST_F(QrestoreWindow, EnterInTheComboBoxClicksNoButton) {
    typeLevel("750");  // a click would report the missing file
    pressKey("Return");
    // Input is handled in order: once Tab has moved the focus, Enter has been handled.
    pressKey("Tab");
    // From the combo box, Tab leads to the second button. A box that must not appear cannot be
    // waited for, so this later event marks the moment to check.
    ASSERT_TRUE(waitUntil([&] { return hasFocus(button1_); }, kSoon));
    EXPECT_EQ(errorBox(), nullptr);
    EXPECT_TRUE(okHidden());
}

TEST_F(QrestoreWindow, EnterOnPrzywrocWszystkieAndTheFocusComesBackAfterTheErrorBox) {
    // No level files: the first level fails.
    pressKey("Tab");
    pressKey("Tab");
    ASSERT_TRUE(waitUntil([&] { return hasFocus(button1_); }, kSoon));
    pressKey("Return");
    HWND box = waitForErrorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(GetDlgItem(box, 0xFFFF)), L"File not found.");
    EXPECT_TRUE(okHidden());
    pressKey("Return");  // the box's OK
    ASSERT_TRUE(waitUntil([&] { return errorBox() == nullptr; }, kSoon));
    // The focus must come back to the button that started the failed run, not to the one that has
    // it at program start.
    EXPECT_TRUE(waitUntil([&] { return hasFocus(button1_); }, kSoon));
}

TEST_F(QrestoreWindow, ClosingTheWindowEndsTheProgram) {
    // The command sent by the title bar's close button, posted so that the test does not wait
    // inside the closing window.
    PostMessageW(form_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program_->waitForExit(kSoon));
    EXPECT_EQ(program_->exitCode(), 0u);
}

TEST_F(QrestoreWindow, ShowsNavyYellowAndRedOk) {
    restoreLevel100AndSeeOk();
    moveMouse({5, 5});  // keep the pointer out of the picture
    Sleep(200);
    const Screenshot shot = Screenshot::take(folder_.file(L"qrestore.png"));

    const RECT client = clientRectOnScreen(form_);
    const Rgb navy{0, 0, 128}, yellow{255, 255, 0}, red{255, 0, 0};
    // Both points lie on bare background: the first is left of the controls, which begin at 32,
    // and the second is above Label1, which begins at 16.
    EXPECT_EQ(shot.at(client.left + 10, client.top + 100), navy);
    EXPECT_EQ(shot.at(client.left + 340, client.top + 8), navy);
    const RECT label1 = windowRect(label1_);
    // The limits for the text colours are low on purpose, as the exact number of pixels depends on
    // the font and its smoothing.
    EXPECT_GT(shot.count(yellow, label1), 100);
    const RECT label2 = windowRect(label2_);
    EXPECT_GT(shot.count(red, label2), 40);
    // Covers the client area from its left edge up to Label2, so red drawn outside the label is
    // caught.
    EXPECT_EQ(shot.count(red, {client.left, client.top, label2.left, client.bottom}), 0);

    // The window alone, for the README.
    if (const auto target = keptScreenshot(L"qrestore.png")) {
        cropPng(folder_.file(L"qrestore.png"), windowRect(form_), *target);
    }
}

// The window at a screen density: the 96-dpi layout grown by one factor, near the density's,
// with nothing cut.
class QrestoreDensity : public ::testing::TestWithParam<int> {};

TEST_P(QrestoreDensity, LooksLikeTheDesignScaledWithNothingCut) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need DISPLAY";
    const int dpi = GetParam();
    // Set before the program starts, so that it meets this density from its first window on. That
    // is why these tests do not use QrestoreWindow, whose SetUp starts the program. Declared
    // first, it also outlives the program.
    const ScreenDensity density(dpi);
    TemporaryFolder folder;
    RunningProgram program(qrestoreExecutable(), folder.path());
    const HWND form = program.waitForWindow(L"TForm", kTitle, 20s);
    ASSERT_NE(form, nullptr);
    const HWND label1 = findChild(form, L"Static", &kLabel1Text);
    const HWND button1 = findChild(form, L"Button", &kRestoreAllText);
    const HWND combo = findChild(form, L"ComboBox");
    ASSERT_NE(label1, nullptr);
    ASSERT_NE(button1, nullptr);
    ASSERT_NE(combo, nullptr);
    moveMouse({5, 5});
    Sleep(300);

    // One factor for the client area and the controls' edges.
    RECT client{};
    GetClientRect(form, &client);
    // The factor is taken from the real client width against the design's 372. At 144 dpi it
    // should be near 1.5, which makes the width about 558 and the height about 168.
    const DesignScale scaled(form, 372);
    EXPECT_NEAR(scaled.factor, dpi / 96.0, 0.15);
    // Measured against the window's own factor, not the density's, so 2 pixels are enough for
    // rounding and uneven growth shows.
    EXPECT_NEAR(client.bottom, scaled(112), 2);
    const RECT button = boundsInParent(button1);
    EXPECT_NEAR(button.left, scaled(192), 2);
    EXPECT_NEAR(button.top, scaled(80), 2);
    EXPECT_NEAR(button.right - button.left, scaled(105), 2);
    const RECT comboBounds = boundsInParent(combo);
    EXPECT_NEAR(comboBounds.left, scaled(32), 2);
    EXPECT_NEAR(comboBounds.right - comboBounds.left, scaled(145), 2);

    const Screenshot shot = Screenshot::take(folder.file(L"screen.png"));
    const Rgb yellow{255, 255, 0}, black{0, 0, 0};
    // The label, sized to its text, lies inside the window, and its text ends before its
    // last column: it is drawn no wider than measured.
    const RECT label = windowRect(label1);
    const RECT clientOnScreen = clientRectOnScreen(form);
    EXPECT_LE(label.right, clientOnScreen.right);
    EXPECT_GT(shot.count(yellow, label), 100);
    // A strip one pixel wide, as a rectangle's right edge is exclusive. Yellow in it would mean
    // that the text may go on beyond the label.
    EXPECT_EQ(shot.count(yellow, {label.right - 1, label.top, label.right, label.bottom}), 0)
        << "Label1's text reaches its last column: cut";
    // "Przywróć wszystkie" keeps clear of the button's sides.
    const RECT face = windowRect(button1);
    // Leaves out the button's borders, which could hold black pixels of their own and be taken for
    // the caption.
    const RECT inner{face.left + 3, face.top + 4, face.right - 3, face.bottom - 4};
    EXPECT_GT(shot.count(black, inner), 20);
    // Black in the first or last inner column would mean a caption as wide as the space it has,
    // with its ends probably lost.
    EXPECT_EQ(shot.count(black, {inner.left, inner.top, inner.left + 1, inner.bottom}), 0);
    EXPECT_EQ(shot.count(black, {inner.right - 1, inner.top, inner.right, inner.bottom}), 0)
        << "the caption of Przywróć wszystkie reaches the button's sides: cut";

    // The README's picture is the one after a restore (ShowsNavyYellowAndRedOk).
    if (const auto target = keptScreenshot(L"qrestore-" + std::to_wstring(dpi) + L"dpi.png")) {
        cropPng(folder.file(L"screen.png"), windowRect(form), *target);
    }
}

// Scales of 1, 1.25, 1.5 and 2; the uneven ones are where rounding is most likely to cut a text.
INSTANTIATE_TEST_SUITE_P(Dpi, QrestoreDensity, ::testing::Values(96, 120, 144, 192),
                         [](const auto& param) { return std::to_string(param.param); });

}  // namespace
}  // namespace uitest
