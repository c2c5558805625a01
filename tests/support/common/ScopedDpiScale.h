#pragma once
// The process-wide DPI scale for one test: set (with the controls' factor read
// again) on construction, the scale found there given back on destruction.
// Declared ahead of the controls a fixture holds, it is set before they are
// made and given back after they are gone, whatever order the tests run in.

class ScopedDpiScale {
public:
    explicit ScopedDpiScale(double scale = 1.0);
    ~ScopedDpiScale();
    ScopedDpiScale(const ScopedDpiScale&) = delete;
    ScopedDpiScale& operator=(const ScopedDpiScale&) = delete;
    // Another scale for the rest of the test (the controls made from now on).
    void Set(double scale);

private:
    double saved_;
};
