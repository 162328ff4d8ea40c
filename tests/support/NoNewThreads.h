#pragma once
// While it lives, the system makes no new thread: each one asks for a stack larger than any
// address space, so its creation fails as it does when the process runs out of threads.
#include <pthread.h>

#include <cstddef>

namespace GAME::test {

class NoNewThreads {
public:
    NoNewThreads() {
        pthread_getattr_default_np(&mOld);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads() {
        pthread_setattr_default_np(&mOld);
        pthread_attr_destroy(&mOld);
    }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

private:
    pthread_attr_t mOld;
};

}  // namespace GAME::test
