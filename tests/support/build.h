// What kind of build a test runs in: the sanitizer builds run many times
// slower, so tests that push traffic through the monitor scale it down there.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kInstrumentedBuild = true;
#else
constexpr bool kInstrumentedBuild = false;
#endif

// nPlain in the normal build, nInstrumented in a sanitizer build.
constexpr int ForBuild(int nPlain, int nInstrumented) {
  return kInstrumentedBuild ? nInstrumented : nPlain;
}
