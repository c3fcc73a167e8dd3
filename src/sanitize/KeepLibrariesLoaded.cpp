// Linked only into the sanitizer build. The GL driver (and the libraries it pulls in) is
// unloaded when the window's display closes; LeakSanitizer then finds the driver's still-held
// blocks unreachable and cannot even name the library they came from. Keeping every loaded
// library mapped until exit lets the leak check see the driver's globals, and name it when it
// does leak, so such a report can be suppressed by library instead of hiding all unknown frames.
// Each process opens its window once, so nothing reloads a library and misses a fresh start.

extern "C" int dlclose(void*) {
  return 0;
}
