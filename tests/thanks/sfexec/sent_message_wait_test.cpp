// The launcher's wait answers what other threads send to the waiting thread's windows, and
// nothing else: posted messages stay queued until the wait is over.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "thanks/sent_message_wait.h"

namespace thanks {
namespace {

// Checks waitAnsweringSentMessages with a window that belongs to the test's own thread. In all but
// the last case a second thread sends or posts to that window and then sets an event, while the
// test's thread waits on the event. The window procedure counts what reaches it in two atomics,
// which SetUp clears, and the cases compare those counts with the result of the wait.
constexpr UINT kSent = WM_APP + 1;
constexpr UINT kPosted = WM_APP + 2;

std::atomic<int> sentHandled{0};
std::atomic<int> postedHandled{0};

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSent) {
        ++sentHandled;
        // DefWindowProcW would return 0 for this message, so 42 at the sender proves that the
        // answer came from here.
        return 42;
    }
    if (message == kPosted) {
        ++postedHandled;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class SentMessageWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sentHandled = 0;
        postedHandled = 0;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = countingProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SentMessageWaitTest";
        // TearDown leaves the class registered, so in a later test of the same process this call
        // fails and the window is made from the earlier registration, which names the same
        // procedure.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"SentMessageWaitTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ASSERT_NE(event_, nullptr);
    }
    void TearDown() override {
        if (event_ != nullptr) CloseHandle(event_);
        if (window_ != nullptr) DestroyWindow(window_);
        MSG message{};
        // Empties the thread's queue, so that a leftover message cannot reach the next test.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND window_ = nullptr;
    HANDLE event_ = nullptr;
};

// The other thread sets the event only once its SendMessage has been answered: a wait that
// does not answer never sees the event.
TEST_F(SentMessageWaitTest, AnswersAMessageSentFromAnotherThreadWhileWaiting) {
    std::atomic<LRESULT> answer{0};
    std::thread sender([&] {
        Sleep(100);  // the wait has begun
        answer = SendMessageW(window_, kSent, 0, 0);
        SetEvent(event_);
    });
    const DWORD result = waitAnsweringSentMessages(event_, 10000);
    sender.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(sentHandled.load(), 1);
}

TEST_F(SentMessageWaitTest, AnswersAMessageThatWasSentBeforeTheWaitBegan) {
    std::atomic<bool> sending{false};
    std::thread sender([&] {
        // Set before the call, because SendMessageW returns only once it has been answered; the
        // Sleep below covers the gap between the two.
        sending = true;
        SendMessageW(window_, kSent, 0, 0);
        SetEvent(event_);
    });
    while (!sending) Sleep(1);
    Sleep(100);  // the message is waiting in this thread's queue
    EXPECT_EQ(waitAnsweringSentMessages(event_, 10000), WAIT_OBJECT_0);
    sender.join();
    EXPECT_EQ(sentHandled.load(), 1);
}

TEST_F(SentMessageWaitTest, LeavesPostedMessagesQueuedUntilAfterTheWait) {
    ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
    std::thread sender([&] {
        Sleep(100);
        PostMessageW(window_, kPosted, 0, 0);
        // Makes the wait handle a sent message while posted ones are queued, the moment at which
        // it could take them out too.
        SendMessageW(window_, kSent, 0, 0);
        Sleep(100);
        SetEvent(event_);
    });
    EXPECT_EQ(waitAnsweringSentMessages(event_, 10000), WAIT_OBJECT_0);
    sender.join();
    EXPECT_EQ(sentHandled.load(), 1);
    EXPECT_EQ(postedHandled.load(), 0);
    // PeekMessageW removes posted messages without dispatching them, so they are counted here and
    // not by the procedure: one posted before the wait and one during it make 2.
    MSG message{};
    int queued = 0;
    while (PeekMessageW(&message, window_, kPosted, kPosted, PM_REMOVE)) ++queued;
    EXPECT_EQ(queued, 2);
}

TEST_F(SentMessageWaitTest, TimesOutAndReportsAFailedWaitAsTheSystemDoes) {
    EXPECT_EQ(waitAnsweringSentMessages(event_, 200), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(waitAnsweringSentMessages(nullptr, 200), WAIT_FAILED);
}

}  // namespace
}  // namespace thanks
