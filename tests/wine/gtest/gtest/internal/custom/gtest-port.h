// GoogleTest's own hook for ports, found before its empty default by the Windows build.
//
// Its Windows branch builds Notification on std::mutex and std::condition_variable, which GCC
// 12's win32 thread model does not have; the rest of that branch (its Mutex, thread-local
// storage and the death tests' handles) is plain Win32 and stays.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

// Lets a thread of GoogleTest's own wait until its starter says go; no test of ours starts one.
class Notification {
  public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification() {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

  private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
