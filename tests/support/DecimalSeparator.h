#pragma once
// The decimal separator is global state: a test that changes it restores it
// when the scope ends, also when a fatal assertion leaves the test early.
#include "common/NumberFormat.h"

class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~ScopedDecimalSeparator() { SetDecimalSeparator(saved_); }
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    char saved_;
};
