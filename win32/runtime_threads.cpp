// The few POSIX thread calls that the C++ runtime itself makes, on Windows' own locks.
//
// Our toolchain's libstdc++ and libgcc are built for POSIX threads: the per-thread exception
// state (emulated thread-local storage), the pool for exceptions thrown when memory runs out
// and the guards of static locals call pthread_once, the key calls, mutexes and a condition
// variable. winpthreads answers them with a whole thread library, some 26 KB in every
// program; these definitions stand in for it, so the linker takes nothing from it.
//
// The types are winpthreads' own (<pthread.h>): a mutex and a condition variable are one
// pointer-sized word, negative until first use when set up statically (-1 plain, -3
// recursive). That word here holds an SRWLOCK or a CONDITION_VARIABLE, whose own start value
// is 0. A recursive mutex is taken as a plain one: its one user, the guard of static locals,
// holds it only inside the guard calls and never twice (the programs' own code takes no
// locks). Anything else of winpthreads that a program comes to need (a thread, a timed wait,
// std::condition_variable) brings its object file back, and the linker refuses the double
// definitions.
#include <pthread.h>
#include <windows.h>

#include <cerrno>

namespace {

// A statically set-up word (-1, -2 or -3) becomes the start state (0) of the Windows lock on
// first use. An SRWLOCK or CONDITION_VARIABLE is never negative and never goes back, so the
// exchange is right whoever gets there first.
PVOID* lockWord(intptr_t* word) {
    const intptr_t now = __atomic_load_n(word, __ATOMIC_ACQUIRE);
    if (now >= -3 && now <= -1) {
        InterlockedCompareExchangePointer(reinterpret_cast<PVOID*>(word), nullptr,
                                          reinterpret_cast<PVOID>(now));
    }
    return reinterpret_cast<PVOID*>(word);
}

SRWLOCK* lockOf(pthread_mutex_t* mutex) {
    return reinterpret_cast<SRWLOCK*>(lockWord(mutex));
}

CONDITION_VARIABLE* conditionOf(pthread_cond_t* condition) {
    return reinterpret_cast<CONDITION_VARIABLE*>(lockWord(condition));
}

}  // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
    if (attributes != nullptr) {
        return ENOTSUP;  // the runtime asks only for a plain mutex
    }
    *mutex = 0;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*) {
    return 0;  // an SRWLOCK holds nothing to free
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    AcquireSRWLockExclusive(lockOf(mutex));
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    ReleaseSRWLockExclusive(lockOf(mutex));
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    return SleepConditionVariableSRW(conditionOf(condition), lockOf(mutex), INFINITE, 0) ? 0
                                                                                         : EINVAL;
}

int pthread_cond_broadcast(pthread_cond_t* condition) {
    WakeAllConditionVariable(conditionOf(condition));
    return 0;
}

// 0: not run yet, 1: running on some thread, 2: done.
int pthread_once(pthread_once_t* once, void (*function)(void)) {
    if (InterlockedCompareExchange(once, 1, 0) == 0) {
        function();
        InterlockedExchange(once, 2);
        return 0;
    }
    while (InterlockedCompareExchange(once, 2, 2) != 2) {
        SwitchToThread();
    }
    return 0;
}

// A fiber-local slot calls its callback with the slot's value when its thread ends, as a
// key's destructor is called.
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD slot = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destructor));
    if (slot == FLS_OUT_OF_INDEXES) {
        return EAGAIN;
    }
    *key = slot;
    return 0;
}

void* pthread_getspecific(pthread_key_t key) {
    return FlsGetValue(key);
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return FlsSetValue(key, const_cast<void*>(value)) ? 0 : ENOMEM;
}

}  // extern "C"
