#pragma once
// What a thread keeps for itself, made at its first use. A thread_local
// object lies in the thread's static TLS, which every thread zeroes as it
// starts, whether it ever uses the object or not: large ones there cost each
// of the process's threads their pages. Kept this way a thread that never
// asks holds 8 bytes. Each type T has one object a thread.
#include <memory>

template <class T>
std::unique_ptr<T>& ThreadKeptSlot()
{
    thread_local std::unique_ptr<T> kept;
    return kept;
}

// This thread's T, made now if it has none.
template <class T>
T& ThreadKept()
{
    std::unique_ptr<T>& kept = ThreadKeptSlot<T>();
    if (!kept) [[unlikely]]
        kept = std::make_unique<T>();
    return *kept;
}

// This thread's T, or null before anything made it: for a reader that finds
// nothing in a T not yet made.
template <class T>
T* ThreadKeptIfMade()
{
    return ThreadKeptSlot<T>().get();
}
