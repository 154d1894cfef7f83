#pragma once
// Makes the modes of files bind the calling thread as they bind an engineer's own
// account: root, as the tests run in CI, writes a read-only file regardless. For the
// object's life the thread's effective capabilities lack CAP_DAC_OVERRIDE; they come
// back when it goes. Without root nothing changes. Header only.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TFileModesBind {
 public:
  TFileModesBind() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // this thread
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~TFileModesBind() {
    if (dropped_) (void)syscall(SYS_capset, &header_, saved_);
  }
  TFileModesBind(const TFileModesBind&) = delete;
  TFileModesBind& operator=(const TFileModesBind&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};
